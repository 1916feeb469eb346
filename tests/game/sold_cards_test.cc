// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/sold_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cartelle {
namespace {

using Ranges = std::vector<SoldCards::Range>;

// Each text must give merged ranges in ascending order, a normal written form, and that form must
// read back as an equal value.
TEST(SoldCardsTest, ReadsRangesAndSerialsInAnyOrderMerged) {
  struct Case {
    std::string text;
    Ranges ranges;
    std::string written;
  };
  // Ranges that touch or overlap become one: in "5-9, 1-4, 7, 10" the 5 follows the 4, the 7 lies
  // inside and the 10 follows the 9, which gives 1-10. "1-2,4-5" stays as two, because 3 is not in
  // it.
  const Case cases[] = {
      {"1-60, 73, 80-85", {{1, 60}, {73, 73}, {80, 85}}, "1-60, 73, 80-85"},
      {"", {}, ""},
      {" , ,\t\n", {}, ""},
      {"80-85 73,1 - 60", {{1, 60}, {73, 73}, {80, 85}}, "1-60, 73, 80-85"},
      {"5-9, 1-4, 7, 10", {{1, 10}}, "1-10"},
      {"3,3,3", {{3, 3}}, "3"},
      {"1-2,4-5", {{1, 2}, {4, 5}}, "1-2, 4-5"},
      {"12-12", {{12, 12}}, "12"},
      {"2147483640-2147483647",
       {{2147483640u, 2147483647u}},
       "2147483640-2147483647"},
  };
  for (const Case& c : cases) {
    const SoldCardsReading reading = ParseSoldCards(c.text);
    ASSERT_EQ(reading.error, "") << c.text;
    EXPECT_EQ(reading.sold.ranges(), c.ranges) << c.text;
    EXPECT_EQ(reading.sold.Text(), c.written) << c.text;
    // A list without ranges stands for all the cards, not for none.
    EXPECT_EQ(reading.sold.all(), c.ranges.empty()) << c.text;
    EXPECT_EQ(ParseSoldCards(reading.sold.Text()).sold, reading.sold);
  }
}

TEST(SoldCardsTest, RefusesWhatIsNoSerialNamingIt) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The shorter expectations are parts of the message. 4294967296 is 2 to the 32nd, which would
  // wrap to 0 in 32 bits and be refused for the wrong reason; the twenty nines do not fit in 64
  // bits either.
  const Case cases[] = {
      {"1-60, 85-80",
       "le cartelle vendute \"85-80\": l'intervallo è al contrario (si "
       "scrive dal più basso)."},
      {"0", "le cartelle vendute \"0\": le cartelle si contano da 1."},
      {"0-4", "le cartelle vendute \"0-4\": le cartelle si contano da 1."},
      {"2147483648",
       "le cartelle vendute \"2147483648\": il numero più alto di una "
       "cartella è 2147483647."},
      {"4294967296", "il numero più alto"},
      {"1-99999999999999999999", "il numero più alto"},
      {"12a", "\"12a\" non sono un numero di cartella né un intervallo"},
      {"1-", "\"1-\" non sono"},
      {"-5", "\"-5\" non sono"},
      {"1-2-3", "\"1-2-3\" non sono"},
      {"1;2", "\"1;2\" non sono"},
      {"7, 1..9", "\"1..9\" non sono"},
  };
  for (const Case& c : cases) {
    const SoldCardsReading reading = ParseSoldCards(c.text);
    EXPECT_NE(reading.error.find(c.error), std::string::npos)
        << c.text << ": " << reading.error;
    // A refused text leaves the list without ranges, which reads as all the cards. A caller must
    // therefore look at `error` before it uses `sold`.
    EXPECT_TRUE(reading.sold.all()) << c.text;
  }
}

TEST(SoldCardsTest, ContainsExactlyTheSerialsOfItsRanges) {
  const SoldCards sold = ParseSoldCards("1-60, 73, 80-85").sold;
  for (uint32_t serial = 0; serial < 100; ++serial) {
    const bool in = (serial >= 1 && serial <= 60) || serial == 73 ||
                    (serial >= 80 && serial <= 85);
    EXPECT_EQ(sold.Contains(serial), in) << serial;
  }
  // A list without ranges has no upper bound: even the largest 32-bit value is contained.
  EXPECT_TRUE(SoldCards().Contains(4294967295u));
}

TEST(SoldCardsTest, NamesTheFirstSerialTheRegisterLacks) {
  std::vector<RegisterEntry> cards;
  // The register holds 1 to 5 and 9, out of order, so the answer cannot depend on the order of its
  // entries.
  for (const uint32_t serial : {5u, 3u, 1u, 2u, 4u, 9u}) {
    cards.push_back({serial, 0, {}});
  }
  struct Case {
    std::string text;
    std::string fault;
  };
  // Only the lowest missing serial is named: "1-5, 7-9" lacks 7 and 8 and reports 7, and "9-12"
  // finds 9 and reports 10.
  const Case cases[] = {
      {"", ""},
      {"1-5, 9", ""},
      {"2, 4-5", ""},
      {"1-6", "la cartella 6 non è nel registro"},
      {"1-5, 7-9", "la cartella 7 non è nel registro"},
      {"9-12", "la cartella 10 non è nel registro"},
      {"0-1", ""},  // refused when read; here no range at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSoldCards(c.text).sold.MissingFrom(cards), c.fault)
        << c.text;
  }
}

}  // namespace
}  // namespace cartelle
