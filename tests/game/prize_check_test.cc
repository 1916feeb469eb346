// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "cards/series_generator.h"
#include "common/run_error.h"
#include "game_test_support.h"
#include "prize_reference.h"

namespace cartelle {
namespace {

using testing_support::CardOf;

using testing_support::SeededRandom;

}  // namespace

void PrintTo(const PrizeWin& win, std::ostream* out) {
  *out << PrizeName(win.prize) << " at draw " << win.draw << " (" << win.number
       << ") by";
  for (const uint32_t serial : win.serials) *out << ' ' << serial;
}

namespace {

// Random games: serie of cards with shuffled serials, drawn to a random
// length, so that some prizes are reached and some not, with ties whenever
// several cards reach a prize at one draw; some sell only part of the cards,
// some play the tombolino, half play bingo 90.
TEST(CheckPrizesTest, AgreesWithACountDrawByDraw) {
  SeededRandom random(11);
  SeriesGenerator generator(random);
  std::mt19937 engine(12);
  int ties = 0;
  int games_without_tombola = 0;
  int tombolini = 0;
  int partly_sold = 0;
  std::array<int, kPrizeKinds> won{};
  std::array<int, kPrizeKinds> shared{};
  for (int game = 0; game < 1200; ++game) {
    const int serie = 1 + game % 5;
    std::vector<uint32_t> serials(6 * serie);
    std::iota(serials.begin(), serials.end(), 1u);
    std::shuffle(serials.begin(), serials.end(), engine);
    std::vector<RegisterEntry> cards;
    for (int s = 0; s < serie; ++s) {
      const Series series = generator.Next();
      for (int i = 0; i < 6; ++i) {
        cards.push_back(
            {serials[cards.size()], static_cast<uint32_t>(s + 1), series[i]});
      }
    }
    std::vector<int> drawn(90);
    std::iota(drawn.begin(), drawn.end(), 1);
    std::shuffle(drawn.begin(), drawn.end(), engine);
    drawn.resize(std::uniform_int_distribution<size_t>(0, 90)(engine));
    GameRules rules;
    if (game % 3 != 0) rules.sold = RandomSold(engine, 6 * serie);
    rules.tombolino = game % 4 == 0;
    if (game % 2 == 1) rules.game = RuleSetId::kBingo90;

    const std::vector<PrizeWin> wins = CheckPrizes(cards, drawn, rules);
    ASSERT_EQ(wins, ReferencePrizes(cards, drawn, rules)) << "game " << game;
    for (const PrizeWin& win : wins) {
      ties += win.serials.size() > 1;
      tombolini += win.prize == Prize::kTombolino;
      ++won[static_cast<int>(win.prize)];
      shared[static_cast<int>(win.prize)] += win.serials.size() > 1;
    }
    games_without_tombola +=
        rules.game == RuleSetId::kTombola &&
        std::none_of(wins.begin(), wins.end(), [](const PrizeWin& win) {
          return win.prize == Prize::kTombola;
        });
    partly_sold += !rules.sold.all();
  }
  // Bingo's prizes were each won, and shared, many times.
  for (const Prize prize :
       {Prize::kOneLine, Prize::kTwoLines, Prize::kFullHouse}) {
    EXPECT_GT(won[static_cast<int>(prize)], 80) << PrizeName(prize);
    EXPECT_GT(shared[static_cast<int>(prize)], 2) << PrizeName(prize);
  }
  // The games covered what they are meant to.
  EXPECT_GT(ties, 20);
  EXPECT_GT(games_without_tombola, 20);
  EXPECT_GT(tombolini, 8);
  EXPECT_GT(partly_sold, 50);
}

// A hand-made game: cards 7 and 3 (listed in that order) reach the ambo at
// the same draw and are given ascending; card 5 reaches the terno first
// though not the ambo; no prize beyond is reached and none is listed.
TEST(CheckPrizesTest, TiesComeAscendingAndPrizesInTheirOrder) {
  const NumberCard a =
      CardOf({{{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}}});
  const NumberCard b =
      CardOf({{{1, 10, 23, 33, 43}, {4, 14, 24, 34, 44}, {5, 15, 25, 35, 45}}});
  const NumberCard c =
      CardOf({{{50, 60, 70, 80, 6}, {51, 61, 71, 81, 7}, {52, 62, 72, 82, 8}}});
  const std::vector<RegisterEntry> cards = {{7, 0, a}, {3, 0, b}, {5, 0, c}};
  // 1 and 10 stand in the first row of both a and b, which reach the ambo
  // together at draw 3. Card c gets 50, 60 in one row at draws 2 and 4 (an
  // ambo, too late) and 70 at draw 5: the terno, which nobody else has.
  const std::vector<int> drawn = {1, 50, 10, 60, 70, 2};
  const std::vector<PrizeWin> expected = {
      {Prize::kAmbo, 3, 10, {3, 7}},
      {Prize::kTerno, 5, 70, {5}},
  };
  EXPECT_EQ(CheckPrizes(cards, drawn), expected);
  EXPECT_TRUE(CheckPrizes(cards, std::vector<int>{}).empty());
  EXPECT_TRUE(CheckPrizes(std::vector<RegisterEntry>{}, drawn).empty());
}

TEST(CheckPrizesTest, BadDrawsAreErrors) {
  const std::vector<RegisterEntry> cards;
  for (const std::vector<int>& drawn :
       {std::vector<int>{0}, {91}, {-5}, {4, 8, 4}}) {
    EXPECT_THROW(CheckPrizes(cards, drawn), RunError);
  }
}

// Cards 7 and 3 are the same card, and full at draw 15; card 5 fills at
// draw 30. Each row prize goes to 3 and 7 on the way.
class TombolinoTest : public ::testing::Test {
 protected:
  const NumberCard twin_ =
      CardOf({{{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}}});
  const NumberCard late_ =
      CardOf({{{4, 13, 23, 33, 43}, {5, 14, 24, 34, 44}, {6, 15, 25, 35, 45}}});
  const std::vector<RegisterEntry> cards_ = {
      {7, 0, twin_}, {3, 0, twin_}, {5, 0, late_}};
  const std::vector<int> drawn_ = {1, 10, 20, 30, 40, 2, 11, 21, 31, 41,
                                   3, 12, 22, 32, 42, 4, 13, 23, 33, 43,
                                   5, 14, 24, 34, 44, 6, 15, 25, 35, 45};
};

TEST_F(TombolinoTest, ATieAtTheTombolaStaysTombolaAndOnlySoldCardsCompete) {
  const auto ending = [&](const GameRules& rules) {
    std::vector<PrizeWin> wins = CheckPrizes(cards_, drawn_, rules);
    wins.erase(wins.begin(), wins.begin() + 4);  // the row prizes
    return wins;
  };
  using Wins = std::vector<PrizeWin>;
  EXPECT_EQ(ending({}), (Wins{{Prize::kTombola, 15, 42, {3, 7}}}));
  EXPECT_EQ(ending({SoldCards(), true}),
            (Wins{{Prize::kTombola, 15, 42, {3, 7}},
                  {Prize::kTombolino, 30, 45, {5}}}));
  EXPECT_EQ(
      ending({ParseSoldCards("5, 7").sold, true}),
      (Wins{{Prize::kTombola, 15, 42, {7}}, {Prize::kTombolino, 30, 45, {5}}}));
  EXPECT_EQ(ending({ParseSoldCards("3-4 7").sold, true}),
            (Wins{{Prize::kTombola, 15, 42, {3, 7}}}));
  // Only card 5 sold: it takes the tombola, and there is no second one.
  const Wins alone =
      CheckPrizes(cards_, drawn_, {ParseSoldCards("5").sold, true});
  ASSERT_EQ(alone.size(), 5u);
  EXPECT_EQ(alone[0], (PrizeWin{Prize::kAmbo, 17, 13, {5}}));
  EXPECT_EQ(alone[4], (PrizeWin{Prize::kTombola, 30, 45, {5}}));
}

TEST_F(TombolinoTest, ThePrizeInPlayIsTheFirstNotYetWon) {
  struct Case {
    bool tombolino;
    int draws;
    std::optional<Prize> in_play;
  };
  const Case cases[] = {
      {false, -1, Prize::kAmbo},     {false, 0, Prize::kAmbo},
      {false, 1, Prize::kAmbo},      {false, 2, Prize::kTerno},
      {false, 5, Prize::kTombola},   {false, 14, Prize::kTombola},
      {false, 15, std::nullopt},     {true, 15, Prize::kTombolino},
      {true, 29, Prize::kTombolino}, {true, 30, std::nullopt},
  };
  for (const Case& c : cases) {
    const GameRules rules{SoldCards(), c.tombolino};
    EXPECT_EQ(PrizeInPlay(CheckPrizes(cards_, drawn_, rules), rules, c.draws),
              c.in_play)
        << c.draws;
  }
}

TEST(PrizeTest, NamesAndNeeds) {
  struct Case {
    Prize prize;
    const char* name;
    const char* with_article;
    PrizeNeed need;
  };
  const Case cases[] = {
      {Prize::kAmbo, "ambo", "l'ambo", {1, 2}},
      {Prize::kTerno, "terno", "il terno", {1, 3}},
      {Prize::kQuaterna, "quaterna", "la quaterna", {1, 4}},
      {Prize::kCinquina, "cinquina", "la cinquina", {1, 5}},
      {Prize::kTombola, "tombola", "la tombola", {3, 5}},
      {Prize::kTombolino, "tombolino", "il tombolino", {3, 5}},
      {Prize::kOneLine, "one-line", "una linea", {1, 5}},
      {Prize::kTwoLines, "two-lines", "due linee", {2, 5}},
      {Prize::kFullHouse, "full-house", "la cartella piena", {3, 5}},
  };
  ASSERT_EQ(std::size(cases), std::size(kPrizes));
  for (const Case& c : cases) {
    EXPECT_STREQ(PrizeName(c.prize), c.name);
    EXPECT_STREQ(PrizeWithArticle(c.prize), c.with_article);
    EXPECT_EQ(PrizeNamed(c.name), c.prize);
    EXPECT_EQ(PrizeNeedOf(c.prize), c.need) << c.name;
  }
  // Bingo's prizes go by their Italian names too.
  EXPECT_EQ(PrizeNamed("linea"), Prize::kOneLine);
  EXPECT_EQ(PrizeNamed("due-linee"), Prize::kTwoLines);
  EXPECT_EQ(PrizeNamed("cartella-piena"), Prize::kFullHouse);
  // As a person types them.
  EXPECT_EQ(PrizeNamed("Tombola"), Prize::kTombola);
  EXPECT_EQ(PrizeNamed("Full house"), Prize::kFullHouse);
  EXPECT_EQ(PrizeNamed("due linee"), Prize::kTwoLines);
  EXPECT_EQ(PrizeNamed("one_line"), Prize::kOneLine);
  EXPECT_EQ(PrizeNamed("full  house"), std::nullopt);
  EXPECT_EQ(PrizeNamed("tombola "), std::nullopt);
  EXPECT_EQ(PrizeNamed(""), std::nullopt);
  EXPECT_EQ(PrizesOf({}).size(), 5u);
  EXPECT_EQ(PrizesOf({SoldCards(), true}).back(), Prize::kTombolino);
  const GameRules bingo{SoldCards(), true, RuleSetId::kBingo90};
  EXPECT_EQ(std::vector<Prize>(PrizesOf(bingo).begin(), PrizesOf(bingo).end()),
            (std::vector<Prize>{Prize::kOneLine, Prize::kTwoLines,
                                Prize::kFullHouse}));
}

// What the core counts on in every rule set: each prize needs at least what
// the one before it does, the shares make the whole pot, and the names read
// back.
TEST(RuleSetTest, EveryGameIsWellFormed) {
  for (const RuleSetId id : kRuleSets) {
    const RuleSet& rules = RuleSetOf(id);
    EXPECT_EQ(RuleSetNamed(rules.name), id);
    for (size_t p = 1; p < rules.prizes.size(); ++p) {
      const PrizeNeed before = PrizeNeedOf(rules.prizes[p - 1]);
      const PrizeNeed need = PrizeNeedOf(rules.prizes[p]);
      EXPECT_TRUE(need.rows >= before.rows && need.numbers >= before.numbers &&
                  need != before)
          << rules.name << " " << PrizeName(rules.prizes[p]);
    }
    if (rules.later) {
      EXPECT_EQ(PrizeNeedOf(*rules.later), PrizeNeedOf(rules.prizes.back()));
      EXPECT_EQ(rules.prizes_with_later.back(), *rules.later);
    }
    EXPECT_EQ(rules.shares.size(), rules.prizes.size());
    EXPECT_EQ(rules.shares_with_later.size(), rules.prizes_with_later.size());
    EXPECT_EQ(std::accumulate(rules.shares.begin(), rules.shares.end(), 0),
              100);
    EXPECT_EQ(std::accumulate(rules.shares_with_later.begin(),
                              rules.shares_with_later.end(), 0),
              100);
  }
  EXPECT_EQ(RuleSetNamed("bingo"), std::nullopt);
  EXPECT_STREQ(RuleSetOf(RuleSetId::kBingo90).calls_file, "bingo-calls.tsv");
}

}  // namespace
}  // namespace cartelle
