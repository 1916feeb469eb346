// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "common/run_error.h"

namespace cartelle {
namespace {

// These tests pin down how a card stores text by row and column, and how a number becomes its cell
// text and its column. A cell starts as the empty string, gives back the text last set, and is
// empty again after ClearCard. An address off the card throws RunError for reading and writing
// alike.
TEST(CardGridTest, StartsEmptyAndClearCardEmptiesEveryCell) {
  CardGrid grid;
  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      EXPECT_EQ(grid.CellText(r, c), "") << r << "," << c;
      grid.SetCellText(r, c, NumberText(1 + r * 9 + c));
    }
  }
  grid.ClearCard();
  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      EXPECT_EQ(grid.CellText(r, c), "") << r << "," << c;
    }
  }
}

TEST(CardGridTest, EveryCellHoldsItsOwnText) {
  CardGrid grid;
  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      grid.SetCellText(r, c, std::to_string(r) + "/" + std::to_string(c));
    }
  }
  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      EXPECT_EQ(grid.CellText(r, c),
                std::to_string(r) + "/" + std::to_string(c));
    }
  }
  // Setting an empty string empties that one cell; its right-hand neighbour must keep its text.
  grid.SetCellText(1, 4, "");
  EXPECT_EQ(grid.CellText(1, 4), "");
  EXPECT_EQ(grid.CellText(1, 5), "1/5");
}

TEST(CardGridTest, AddressOutsideTheCardIsAnError) {
  CardGrid grid;
  // Row and column need separate checks: {0, 9} as a flat index would be 0 * 9 + 9 = 9, which is
  // row 1, column 0.
  for (const auto& [r, c] :
       {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 9}, {2, 9}}) {
    EXPECT_THROW(grid.CellText(r, c), RunError) << r << "," << c;
    EXPECT_THROW(grid.SetCellText(r, c, " 1"), RunError) << r << "," << c;
  }
}

TEST(NumberTextTest, SpaceThenDigits) {
  const std::pair<int, const char*> cases[] = {
      {1, " 1"}, {7, " 7"}, {9, " 9"}, {10, " 10"}, {42, " 42"}, {90, " 90"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(NumberText(number), text);
}

// The column is the number divided by ten, except that 90 joins the eighties: 89 and 90 both give
// 8.
TEST(ColumnOfTest, DecadeBoundaries) {
  const std::pair<int, int> cases[] = {{1, 0},  {9, 0},  {10, 1}, {19, 1},
                                       {20, 2}, {45, 4}, {69, 6}, {70, 7},
                                       {79, 7}, {80, 8}, {89, 8}, {90, 8}};
  for (const auto& [number, column] : cases) {
    EXPECT_EQ(ColumnOf(number), column) << number;
  }
}

}  // namespace
}  // namespace cartelle
