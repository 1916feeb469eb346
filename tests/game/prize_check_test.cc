// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>
#include <random>
#include <vector>

#include "cards/series_generator.h"
#include "common/run_error.h"
#include "game_test_support.h"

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

// The winners the slow way: after each draw, count every row's and every
// card's drawn numbers, and note each prize the first time a card has it.
std::vector<PrizeWin> BruteForce(const std::vector<RegisterEntry>& cards,
                                 const std::vector<int>& drawn) {
  std::vector<PrizeWin> wins;
  std::vector<bool> won(5, false);
  for (size_t d = 1; d <= drawn.size(); ++d) {
    const std::span<const int> so_far(drawn.data(), d);
    std::array<std::vector<uint32_t>, 5> now;
    for (const RegisterEntry& entry : cards) {
      int best_row = 0;
      int on_card = 0;
      for (int row = 0; row < 3; ++row) {
        const int hits = RowHits(entry.card, row, so_far);
        best_row = std::max(best_row, hits);
        on_card += hits;
      }
      for (int p = 0; p < 4; ++p) {
        if (best_row >= p + 2) now[p].push_back(entry.serial);
      }
      if (on_card == 15) now[4].push_back(entry.serial);
    }
    for (int p = 0; p < 5; ++p) {
      if (won[p] || now[p].empty()) continue;
      won[p] = true;
      std::sort(now[p].begin(), now[p].end());
      wins.push_back({kPrizes[p], static_cast<int>(d), drawn[d - 1], now[p]});
    }
  }
  std::sort(wins.begin(), wins.end(), [](const PrizeWin& a, const PrizeWin& b) {
    return a.prize < b.prize;
  });
  return wins;
}

// Random games: serie of cards with shuffled serials, drawn to a random
// length, so that some prizes are reached and some not, with ties whenever
// several cards reach a prize at one draw.
TEST(CheckPrizesTest, AgreesWithACountDrawByDraw) {
  SeededRandom random(11);
  SeriesGenerator generator(random);
  std::mt19937 engine(12);
  int ties = 0;
  int games_without_tombola = 0;
  for (int game = 0; game < 200; ++game) {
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

    const std::vector<PrizeWin> wins = CheckPrizes(cards, drawn);
    ASSERT_EQ(wins, BruteForce(cards, drawn)) << "game " << game;
    for (const PrizeWin& win : wins) ties += win.serials.size() > 1;
    games_without_tombola +=
        wins.empty() || wins.back().prize != Prize::kTombola;
  }
  // The games covered what they are meant to.
  EXPECT_GT(ties, 20);
  EXPECT_GT(games_without_tombola, 20);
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

TEST(PrizeTest, NamesAndSizes) {
  const char* names[] = {"ambo", "terno", "quaterna", "cinquina", "tombola"};
  const int sizes[] = {2, 3, 4, 5, 15};
  for (int p = 0; p < 5; ++p) {
    EXPECT_STREQ(PrizeName(kPrizes[p]), names[p]);
    EXPECT_EQ(NumbersFor(kPrizes[p]), sizes[p]);
  }
}

}  // namespace
}  // namespace cartelle
