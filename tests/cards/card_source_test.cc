// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "game/game_test_support.h"

namespace cartelle {
namespace {

using testing_support::SeededRandom;

// A clock that stands still, so that two generators on equal random sources
// make the same cards.
class StillClock : public Clock {
 public:
  float ClockSeconds() override { return 0.25f; }
};

// Equal seeds and a fixed clock make both generators produce the same cards. One goes through
// ClassicCards and back to text, the other fills a grid directly, so a difference comes from the
// conversion or from a different use of the random source.
TEST(ClassicCards, AreTheClassicGeneratorsCardsAsNumbers) {
  SeededRandom random_a(7);
  SeededRandom random_b(7);
  StillClock clock;
  const CardGenerator generator_a(random_a, clock);
  const CardGenerator generator_b(random_b, clock);
  ClassicCards cards(generator_a);
  // Twenty cards in a row also show that the sources stay in step: one extra read on either side
  // would shift the cards after it.
  for (int i = 0; i < 20; ++i) {
    CardGrid filled;
    generator_b.FillCard(filled);
    CardGrid converted;
    ToCardGrid(cards.Next(), converted);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 9; ++c) {
        ASSERT_EQ(converted.CellText(r, c), filled.CellText(r, c))
            << "card " << i << " cell " << r << "," << c;
      }
    }
  }
}

TEST(SeriesCards, HandsOutEachSerieCardByCard) {
  SeededRandom random(11);
  SeriesGenerator generator(random);
  SeriesCards cards(generator);
  EXPECT_TRUE(cards.InSeries());
  for (int serie = 0; serie < 3; ++serie) {
    // The multiset keeps repeats, and copying it to a set drops them. Six cards of 15 numbers make
    // 90, so 90 distinct values mean that no number occurs twice in the serie.
    std::multiset<int> numbers;
    for (int k = 0; k < 6; ++k) {
      const NumberCard card = cards.Next();
      for (int r = 0; r < 3; ++r) {
        for (const int n : card.RowNumbers(r)) numbers.insert(n);
      }
    }
    EXPECT_EQ(numbers.size(), 90u);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 90u)
        << "serie " << serie << " holds a number twice";
  }
}

// Kept cards come back in their order, as a serie or not as they were.
TEST(KeptCards, ListTheCardsThatPassedAndHandThemOutAgain) {
  SeededRandom random(13);
  SeriesGenerator generator(random);
  SeriesCards series(generator);
  KeptCards kept(series);
  std::vector<NumberCard> handed;
  // Next passes on the card from the wrapped source and records it, so the kept list must equal
  // what was handed out.
  for (int i = 0; i < 6; ++i) handed.push_back(kept.Next());
  EXPECT_EQ(kept.cards(), handed);
  EXPECT_TRUE(kept.InSeries());
  ListedCards again(kept.cards(), kept.InSeries());
  for (const NumberCard& card : handed) EXPECT_EQ(again.Next(), card);
  EXPECT_TRUE(again.InSeries());
  // Past its end the list gives an empty card and does not throw.
  EXPECT_EQ(again.Next(), NumberCard()) << "past the list";
}

}  // namespace
}  // namespace cartelle
