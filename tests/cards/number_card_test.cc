// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/number_card.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cards/card_grid.h"
#include "common/run_error.h"
#include "game/game_test_support.h"

namespace cartelle {
namespace {

using testing_support::CardOf;

// The tests share this valid card and change only copies of it, so each starts from the same
// numbers. They check access by cell, the reading of rows, the conversion to grid text and the
// rules that CardFault applies. Throughout, 0 stands for an empty cell.
const NumberCard kSample =
    CardOf({{{3, 21, 45, 60, 81}, {14, 33, 47, 72, 88}, {9, 19, 38, 59, 90}}});

TEST(NumberCardTest, HoldsNumbersByCellAndReadsRowsLeftToRight) {
  NumberCard card;
  EXPECT_EQ(card.At(2, 8), 0);
  EXPECT_EQ(card.RowNumbers(1), (std::array<int, 5>{}));
  EXPECT_EQ(kSample.At(0, 0), 3);
  EXPECT_EQ(kSample.At(0, 1), 0);
  EXPECT_EQ(kSample.At(2, 8), 90);
  EXPECT_EQ(kSample.RowNumbers(1), (std::array<int, 5>{14, 33, 47, 72, 88}));
  NumberCard changed = kSample;
  EXPECT_EQ(changed, kSample);
  changed.Set(0, 0, 0);
  EXPECT_NE(changed, kSample);
  // RowNumbers closes the gap left by the emptied cell: the remaining four move to the front and a
  // 0 fills the end.
  EXPECT_EQ(changed.RowNumbers(0), (std::array<int, 5>{21, 45, 60, 81, 0}));
}

TEST(NumberCardTest, AddressOrNumberOutsideTheCardIsAnError) {
  NumberCard card;
  for (const auto& [r, c] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 9}}) {
    EXPECT_THROW(card.At(r, c), RunError) << r << "," << c;
    EXPECT_THROW(card.Set(r, c, 1), RunError) << r << "," << c;
  }
  EXPECT_THROW(card.Set(0, 0, 91), RunError);
  EXPECT_THROW(card.Set(0, 0, -1), RunError);
  // The refused calls must leave the card as it was, still empty.
  EXPECT_EQ(card, NumberCard());
}

TEST(NumberCardTest, ToCardGridWritesTheNumberTextsAndClearsTheRest) {
  CardGrid grid;
  for (int r = 0; r < 3; ++r) {
    // Old text in every cell shows that the conversion also empties the cells without a number.
    for (int c = 0; c < 9; ++c) grid.SetCellText(r, c, "stale");
  }
  ToCardGrid(kSample, grid);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 9; ++c) {
      const int n = kSample.At(r, c);
      EXPECT_EQ(grid.CellText(r, c), n == 0 ? "" : NumberText(n))
          << r << "," << c;
    }
  }
}

TEST(CardFaultTest, NamesTheFirstBrokenRule) {
  EXPECT_EQ(CardFault(kSample), "");

  // Each copy breaks one rule and keeps the others, so the expected fault is clear. For example,
  // 19 replaces 14 in the second row: the row still has five numbers and 19 is in its own column,
  // but the third row already holds it. The messages count rows and columns from 1.
  NumberCard short_row = kSample;
  short_row.Set(1, 1, 0);
  NumberCard long_row = kSample;
  long_row.Set(2, 2, 25);
  NumberCard wrong_column = kSample;
  wrong_column.Set(0, 0, 0);
  wrong_column.Set(0, 1, 3);
  NumberCard twice = kSample;
  twice.Set(1, 0, 0);
  twice.Set(1, 1, 19);
  struct Case {
    const NumberCard& card;
    const char* fault;
  };
  const Case cases[] = {
      {short_row, "la riga 2 ha 4 numeri invece di 5"},
      {long_row, "la riga 3 ha 6 numeri invece di 5"},
      {wrong_column,
       "il 3 sta nella colonna 2, non in quella della sua decina"},
      {twice, "il 19 compare due volte"},
  };
  for (const Case& c : cases) EXPECT_EQ(CardFault(c.card), c.fault);
}

}  // namespace
}  // namespace cartelle
