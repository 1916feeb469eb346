// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/pot.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/message.h"
#include "prize_reference.h"
#include "random_cards.h"

namespace cartelle {

void PrintTo(const PrizeAmount& amount, std::ostream* out) {
  *out << PrizeName(amount.prize) << " " << amount.amount;
}

}  // namespace cartelle

namespace cartelle {
namespace {

// Three cards share a prize of 100,00 €: 33,34 € to the lowest serial,
// which the list and its verdict say, 33,33 € to the others.
TEST(PotTest, ASharedPrizeSplitsInCentsTheRemainderToTheLowestSerial) {
  const PrizeWin win{Prize::kCinquina, 9, 88, {12, 40, 41}};
  EXPECT_EQ(WinnerAmounts(win, 10000), (std::vector<Cents>{3334, 3333, 3333}));
  EXPECT_EQ(PayoutText(win, 10000),
            "33,33 € ciascuna, 0,01 € di resto alla cartella 12");
  EXPECT_EQ(TakesPhrase(win, 10000, 12), ": 33,34 € con il resto di 0,01 €");
  EXPECT_EQ(TakesPhrase(win, 10000, 40), ": 33,33 €");
  const PrizeWin pair{Prize::kAmbo, 3, 2, {5, 9}};
  EXPECT_EQ(PayoutText(pair, 1000), "5,00 € ciascuna");
  const PrizeWin alone{Prize::kTombola, 61, 7, {5}};
  EXPECT_EQ(PayoutText(alone, 3000), "30,00 €");
  EXPECT_EQ(TakesPhrase(alone, 3000, 5), ": 30,00 €");
}

TEST(PotTest, ThePotIsThePriceTimesTheCardsOrTheStrips) {
  EXPECT_EQ(PotTotal({150, false, {}}, 40), 6000);
  // A strip begun is a strip sold.
  EXPECT_EQ(PotTotal({900, true, {}}, 12), 1800);
  EXPECT_EQ(PotTotal({900, true, {}}, 13), 2700);
  EXPECT_EQ(PotTotal({}, 90), 0);
}

// The game's default shares, shares the operator gives in percent or in
// euro, and the cents that rounding down leaves, which go to the last prize
// that takes a share.
TEST(PotTest, EachPrizeTakesItsShare) {
  const GameRules tombola;
  EXPECT_EQ(PrizeAmounts({}, tombola, 10001),
            (std::vector<PrizeAmount>{{Prize::kAmbo, 1000},
                                      {Prize::kTerno, 1500},
                                      {Prize::kQuaterna, 2000},
                                      {Prize::kCinquina, 2500},
                                      {Prize::kTombola, 3001}}));
  const GameRules bingo{SoldCards(), false, RuleSetId::kBingo90};
  EXPECT_EQ(PrizeAmounts({}, bingo, 20000),
            (std::vector<PrizeAmount>{{Prize::kOneLine, 4000},
                                      {Prize::kTwoLines, 6000},
                                      {Prize::kFullHouse, 10000}}));
  const SharesReading given = ParseShares(
      "linea=12,5%, full-house = 50.00, due-linee=40%", bingo.set());
  ASSERT_EQ(given.error, "");
  EXPECT_EQ(SharesText(given.shares),
            "one-line=12.5%, two-lines=40%, full-house=50.00");
  // 12.5 % and 40 % of 100,07 € are 12,50 € and 40,02 € rounded down, and
  // 52.5 % is 52,53 €: the cent over goes to two lines.
  EXPECT_EQ(PrizeAmounts({100, false, given.shares}, bingo, 10007),
            (std::vector<PrizeAmount>{{Prize::kOneLine, 1250},
                                      {Prize::kTwoLines, 4003},
                                      {Prize::kFullHouse, 5000}}));
  // The tombolino's share while it is played, and none while it is not.
  const SharesReading later =
      ParseShares("tombola=20%, tombolino=10%", tombola.set());
  ASSERT_EQ(later.error, "");
  EXPECT_EQ(AmountOf(PrizeAmounts({1, false, later.shares}, {SoldCards(), true},
                                  1000),
                     Prize::kTombolino),
            100);
  EXPECT_EQ(PrizeAmounts({1, false, later.shares}, tombola, 1000).size(), 5u);
}

TEST(PotTest, ReadsAmountsAndSharesOrSaysWhatIsWrong) {
  const std::pair<const char*, std::optional<Cents>> amounts[] = {
      {"12", 1200},       {" 1,5 ", 150},
      {"0.05", 5},        {"1000000", 100000000},
      {"1000000,01", {}}, {"1,505", {}},
      {"1.", {}},         {"", {}},
      {"-1", {}},         {"1e3", {}},
      {"1.000,00", {}},
  };
  for (const auto& [text, cents] : amounts) {
    EXPECT_EQ(ReadAmount(text), cents) << text;
  }
  const RuleSet& tombola = RuleSetOf(RuleSetId::kTombola);
  const std::pair<const char*, const char*> bad[] = {
      {"ambo=10%, ambo=5%", "l'ambo ha già la sua quota"},
      {"one-line=10%", "\"one-line\" non è un premio di questa partita"},
      {"ambo=60%, tombola=41%", "le percentuali fanno più del 100%"},
      {"ambo=dieci",
       "la quota \"ambo=dieci\" non è una percentuale (10%) né "
       "un importo (50,00)"},
      {"ambo", "la quota \"ambo\" non è una percentuale"},
      {"ambo=101%", "la quota \"ambo=101%\""},
  };
  for (const auto& [text, error] : bad) {
    EXPECT_EQ(ParseShares(text, tombola).error.rfind(error, 0), 0u)
        << text << ": " << ParseShares(text, tombola).error;
  }
  EXPECT_TRUE(ParseShares(" ", tombola).shares.empty());
}

// Under English the prize list writes amounts as a British reader does, and
// a fault of the shares names the prize by its English name.
TEST(PotTest, TheSplitAndTheSharesFaultsSpeakEnglish) {
  struct English {
    English() { SetMessageLanguage(Language::kEnglish); }
    ~English() { SetMessageLanguage(Language::kItalian); }
  } english;
  const PrizeWin shared{Prize::kOneLine, 9, 88, {12, 40, 41}};
  EXPECT_EQ(PayoutText(shared, 10000),
            "€33.33 each, €0.01 left over to ticket 12");
  EXPECT_EQ(PayoutText({Prize::kAmbo, 3, 2, {5, 9}}, 1000), "€5.00 each");
  EXPECT_EQ(PayoutText({Prize::kFullHouse, 61, 7, {5}}, 3000), "€30.00");
  const RuleSet& bingo = RuleSetOf(RuleSetId::kBingo90);
  EXPECT_EQ(ParseShares("one-line=10%, linea=5%", bingo).error,
            "one line already has its share");
  EXPECT_EQ(ParseShares("ambo=10%", bingo).error,
            "\"ambo\" is not a prize of this game");
  EXPECT_EQ(ParseShares("full-house=two", bingo).error,
            "the share \"full-house=two\" is neither a percentage (10%) nor an "
            "amount (50.00)");
}

// Random games by either rules, with random prices, cards sold and default
// shares: the prizes share out the whole pot, and each prize won is shared
// out whole among its winners, the lowest serial taking the cents left.
TEST(PotTest, SharesAddUpToThePotInEveryRandomGame) {
  std::mt19937 engine(46);
  int split_with_remainder = 0;
  for (int game = 0; game < 300; ++game) {
    const std::vector<RegisterEntry> cards =
        RandomCards(engine, 6 + game % 8 * 6);
    GameRules rules{RandomSold(engine, cards.back().serial), game % 4 == 0,
                    game % 2 == 1 ? RuleSetId::kBingo90 : RuleSetId::kTombola};
    std::vector<int> drawn(90);
    std::iota(drawn.begin(), drawn.end(), 1);
    std::shuffle(drawn.begin(), drawn.end(), engine);
    drawn.resize(engine() % 91);
    const PotRules pot{
        static_cast<Cents>(1 + engine() % 1000), engine() % 2 == 0, {}};
    int64_t sold = 0;
    for (const RegisterEntry& entry : cards) {
      sold += rules.sold.Contains(entry.serial);
    }
    const Cents total = PotTotal(pot, sold);
    const std::vector<PrizeAmount> amounts = PrizeAmounts(pot, rules, total);
    Cents sum = 0;
    for (const PrizeAmount& amount : amounts) sum += amount.amount;
    ASSERT_EQ(sum, total) << "game " << game;
    for (const PrizeWin& win : ReferencePrizes(cards, drawn, rules)) {
      const Cents amount = AmountOf(amounts, win.prize);
      const std::vector<Cents> each = WinnerAmounts(win, amount);
      ASSERT_EQ(std::accumulate(each.begin(), each.end(), Cents{0}), amount);
      ASSERT_LE(each.front() - each.back(),
                static_cast<Cents>(win.serials.size()) - 1);
      split_with_remainder += each.front() != each.back();
    }
  }
  EXPECT_GT(split_with_remainder, 10);
}

}  // namespace
}  // namespace cartelle
