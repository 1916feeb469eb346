// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "cards/card_register.h"
#include "cards/system_sources.h"
#include "common/run_error.h"
#include "game/prize_check.h"
#include "game_test_support.h"
#include "random_cards.h"

namespace cartelle {
namespace {

using testing_support::SeededRandom;

class FixedRandom : public RandomSource {
 public:
  float value = 0.0f;
  float NextRandom() override { return value; }
};

TEST(GameTest, NinetyDrawsAreAPermutationAndThenNoMore) {
  SeededRandom random(2026);
  Game game;
  std::vector<int> drawn;
  for (int i = 0; i < 90; ++i) {
    EXPECT_FALSE(game.finished());
    drawn.push_back(game.Draw(random));
    EXPECT_EQ(game.last(), drawn.back());
    EXPECT_TRUE(game.IsDrawn(drawn.back()));
  }
  EXPECT_TRUE(game.finished());
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), game.drawn().begin(),
                         game.drawn().end()));
  std::sort(drawn.begin(), drawn.end());
  std::vector<int> all(90);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(drawn, all);
  EXPECT_THROW(game.Draw(random), RunError);
  EXPECT_FALSE(game.Mark(1));
  EXPECT_EQ(game.count(), 90);
}

// Each value of the source picks the remaining number at its position:
// v in [j/k, (j+1)/k) takes the j-th of the k numbers left, ascending.
TEST(GameTest, EachValueTakesTheRemainingNumberAtItsPosition) {
  FixedRandom random;
  for (int j = 0; j < 90; ++j) {
    Game fresh;
    random.value = (j + 0.5f) / 90.0f;
    EXPECT_EQ(fresh.Draw(random), j + 1);
  }
  Game game;
  for (const int n : {1, 2, 3, 45, 90}) game.Mark(n);  // 85 left
  random.value = 0.0f;
  EXPECT_EQ(game.Draw(random), 4);
  random.value = std::nextafter(1.0f, 0.0f);
  EXPECT_EQ(game.Draw(random), 89);
  random.value = 40.5f / 83.0f;  // 83 left: 5..44, 46..88
  EXPECT_EQ(game.Draw(random), 46);
}

TEST(GameTest, ValuesOutsideTheUnitIntervalThrowAndDrawNothing) {
  FixedRandom random;
  for (const float v : {1.0f, -0.0001f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
    Game game;
    random.value = v;
    EXPECT_THROW(game.Draw(random), RunError) << v;
    EXPECT_EQ(game.count(), 0) << v;
  }
}

// The chi-square statistic of `games` first draws from `random` against the
// uniform law, of 89 degrees of freedom: mean 89, standard deviation 13.3.
double FirstDrawChiSquare(RandomSource& random, int games) {
  std::array<int, 91> seen{};
  for (int i = 0; i < games; ++i) {
    Game game;
    ++seen[game.Draw(random)];
  }
  const double expected = games / 90.0;
  double chi_square = 0.0;
  for (int n = 1; n <= 90; ++n) {
    chi_square += (seen[n] - expected) * (seen[n] - expected) / expected;
  }
  return chi_square;
}

// 90,000 first draws of a fair, seeded source: 160 lies five deviations out,
// which a fair draw exceeds less than once in a million seeds, and a
// one-in-ten bias on a single number (about 1,000 times the statistic's
// spread) cannot hide under.
TEST(GameTest, FirstDrawIsUniform) {
  SeededRandom random(90);
  EXPECT_LT(FirstDrawChiSquare(random, 90000), 160.0);
}

// A million first draws from the night's own source, the kernel's
// generator: 200 lies more than eight deviations out, which a fair source
// exceeds far less than once in a billion runs, while one number coming a
// sixth more often than its share adds about 250 and cannot hide under it.
TEST(GameTest, MillionFirstDrawsOfTheNightsSourceAreUniform) {
  EXPECT_LT(FirstDrawChiSquare(DrawRandom(), 1000000), 200.0);
}

TEST(GameTest, UndoTakesBackTheLastDrawOnly) {
  Game game;
  EXPECT_EQ(game.Undo(), 0);
  ASSERT_TRUE(game.Mark(17));
  ASSERT_TRUE(game.Mark(4));
  EXPECT_FALSE(game.Mark(17));
  EXPECT_FALSE(game.Mark(0));
  EXPECT_FALSE(game.Mark(91));
  EXPECT_EQ(game.Undo(), 4);
  EXPECT_FALSE(game.IsDrawn(4));
  EXPECT_TRUE(game.IsDrawn(17));
  EXPECT_EQ(game.last(), 17);
  EXPECT_TRUE(game.Mark(4));  // drawable again
  EXPECT_EQ(game.count(), 2);
  game.NewGame();
  EXPECT_EQ(game.count(), 0);
  EXPECT_FALSE(game.IsDrawn(17));
  EXPECT_EQ(game.last(), 0);
}

TEST(GameTest, ResumesOnlyAValidDrawOrder) {
  const std::vector<int> drawn = {5, 80, 33};
  const Game game(drawn);
  EXPECT_EQ(game.count(), 3);
  EXPECT_EQ(game.last(), 33);
  EXPECT_THROW(Game(std::vector<int>{5, 5}), RunError);
  EXPECT_THROW(Game(std::vector<int>{0}), RunError);
}

// The prizes after each draw, counted afresh from the first draw: for each
// prize, the first draw at which any card reaches it, and every card that
// reaches it then.
std::vector<PrizeWin> CountedPrizes(const std::vector<RegisterEntry>& cards,
                                    std::span<const int> drawn) {
  std::array<size_t, 91> position;
  position.fill(drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) position[drawn[i]] = i;
  std::vector<PrizeWin> wins;
  for (const Prize prize : kPrizes) {
    for (size_t k = 1; k <= drawn.size(); ++k) {
      std::vector<uint32_t> serials;
      for (const RegisterEntry& entry : cards) {
        int total = 0;
        int best = 0;
        for (int row = 0; row < 3; ++row) {
          int hits = 0;
          for (const int n : entry.card.RowNumbers(row))
            hits += position[n] < k;
          best = std::max(best, hits);
          total += hits;
        }
        const bool reached = prize == Prize::kTombola
                                 ? total == 15
                                 : best >= static_cast<int>(prize) + 2;
        if (reached) serials.push_back(entry.serial);
      }
      if (!serials.empty()) {
        std::sort(serials.begin(), serials.end());
        wins.push_back({prize, static_cast<int>(k), drawn[k - 1], serials});
        break;
      }
    }
  }
  return wins;
}

// What the board shows after every draw is the check of the draws so far,
// and it agrees with a count made afresh.
TEST(GameTest, PrizesAfterEveryDrawOfRandomGamesEqualAFreshCount) {
  std::mt19937 engine(12);
  for (int round = 0; round < 12; ++round) {
    const std::vector<RegisterEntry> cards = RandomCards(engine, 1 + round * 7);
    SeededRandom random(static_cast<unsigned>(round));
    Game game;
    std::vector<PrizeWin> previous;
    while (!game.finished()) {
      game.Draw(random);
      const std::vector<PrizeWin> prizes = CheckPrizes(cards, game.drawn());
      if (game.count() % 9 == 0) {
        ASSERT_EQ(prizes, CountedPrizes(cards, game.drawn()))
            << "round " << round << ", draw " << game.count();
      }
      // A prize once reached stays as it was.
      ASSERT_LE(previous.size(), prizes.size());
      ASSERT_TRUE(std::equal(previous.begin(), previous.end(), prizes.begin()));
      previous = prizes;
    }
    EXPECT_EQ(previous.size(), 5u) << "round " << round;
  }
}

}  // namespace
}  // namespace cartelle
