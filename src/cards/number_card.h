// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cards/card_grid.h"

namespace cartelle {

// A card as numbers: 3 rows (0 top to 2 bottom) by 9 columns (0 left to 8
// right), each cell 0 (empty) or a number from 1 to 90. The serie, the
// register and the winners check work on this value; it becomes a CardGrid of
// texts only to be drawn.
class NumberCard {
 public:
  static constexpr int kRows = CardGrid::kRows;
  static constexpr int kColumns = CardGrid::kColumns;
  static constexpr int kNumbersPerRow = 5;

  // The number in cell (row, column), 0 when empty. An address outside the
  // card throws RunError.
  int At(int row, int column) const {
    return cells_[CardGrid::CellIndex(row, column)];
  }

  // Puts `number` (0 to empty the cell, else 1 to 90) into cell (row,
  // column). An address or a number out of range throws RunError.
  void Set(int row, int column, int number) {
    if (number < 0 || number > 90) ThrowBadNumber(number);
    cells_[CardGrid::CellIndex(row, column)] = static_cast<uint8_t>(number);
  }

  // The numbers of `row`, left to right. A row of a valid card holds exactly
  // five; a row with fewer leaves the rest 0, one with more keeps its first
  // five.
  std::array<int, kNumbersPerRow> RowNumbers(int row) const;

  bool operator==(const NumberCard&) const = default;

 private:
  [[noreturn]] static void ThrowBadNumber(int number);

  std::array<uint8_t, kRows * kColumns> cells_{};
};

// Why `card` breaks the card rules, as a phrase of the messages' language
// ("la riga 2 ha 4 numeri"), or "" when it keeps them: five numbers in each
// row, each in its decade's column, no number twice. Columns need not ascend:
// the classic generator's cards do not.
std::string CardFault(const NumberCard& card);

// Clears `grid` and writes NumberText(n) into each cell of `card` that holds
// a number n, so that DrawCard draws it like any other card.
void ToCardGrid(const NumberCard& card, CardGrid& grid);

}  // namespace cartelle
