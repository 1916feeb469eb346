// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cartelle {
namespace {

TEST(CardCodeTest, PrintsFortyBitsAsTwoGroupsOfFour) {
  EXPECT_EQ(CardCodeText(0), "0000-0000");
  EXPECT_EQ(CardCodeText((uint64_t{1} << 40) - 1), "ZZZZ-ZZZZ");
  EXPECT_EQ(CardCodeText(uint64_t{31} << 35 | 1), "Z000-0001");
  EXPECT_EQ(CardCodeText(*ReadCardCode("K7F2-QX9M")), "K7F2-QX9M");
}

// What a caller types from a card, and what is no code at all.
TEST(CardCodeTest, ReadsACodeAsCrockfordsBase32ReadsIt) {
  const uint64_t code = *ReadCardCode("K7F2-QX9M");
  struct Case {
    const char* text;
    std::optional<uint64_t> code;
  };
  const Case cases[] = {
      {"k7f2-qx9m", code},
      {"K7F2QX9M", code},
      {"k7F2qX9m", code},
      {"0000-0001", 1},
      {"OooO-oOoI", 1},
      {"oooo-oool", 1},
      {"1111-1111", *ReadCardCode("iIlL-IiLl")},
      {"K7F2-QX9", std::nullopt},
      {"K7F2-QX9MM", std::nullopt},
      {"K7F2--QX9M", std::nullopt},
      {"K7F-2QX9M", std::nullopt},
      {"K7F2-QX9U", std::nullopt},  // U is not a digit
      {"K7F2 QX9M", std::nullopt},
      {"", std::nullopt},
      {"K7F2-QX9\xC3\xA9", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadCardCode(c.text), c.code) << c.text;
  }
}

// Codes are fresh on every card and kept for the run's copies.
TEST(CardCodeTest, ARunKeepsItsCodesAndDrawsNewOnesFromTheKernel) {
  CardCodes codes;
  std::set<uint64_t> seen;
  for (int64_t k = 1; k <= 200; ++k) {
    const uint64_t code = codes.For(k);
    EXPECT_LT(code, uint64_t{1} << 40);
    seen.insert(code);
  }
  EXPECT_EQ(seen.size(), 200u);
  const uint64_t first = codes.For(1);
  EXPECT_EQ(codes.For(1), first);
  codes.Clear();
  EXPECT_NE(codes.For(1), first);
}

}  // namespace
}  // namespace cartelle
