// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <string>

namespace cartelle {

// The card being made: 27 cell texts in 3 rows (0 top to 2 bottom) by 9
// columns (0 left to 8 right). A cell is empty ("") or holds the NumberText
// of one number from 1 to 90. It holds one card at a time: the next card's
// ClearCard erases the previous one, so after a run it still holds the last.
class CardGrid {
 public:
  static constexpr int kRows = 3;
  static constexpr int kColumns = 9;

  // Makes all 27 cells empty.
  void ClearCard();

  // The text of cell (row, column); "" for an empty cell. An address outside
  // the card throws RunError.
  const std::string& CellText(int row, int column) const {
    return cells_[CellIndex(row, column)];
  }

  // Replaces the text of cell (row, column).
  void SetCellText(int row, int column, const std::string& text) {
    cells_[CellIndex(row, column)] = text;
  }

  // The place of cell (row, column) among the 27, row after row, for any
  // card kept cell by cell. An address outside the card throws RunError. The
  // generator reads cells hundreds of times per card, so the check stays
  // inline and only the throw is out of line.
  static int CellIndex(int row, int column) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
      ThrowNoSuchCell(row, column);
    }
    return row * kColumns + column;
  }

 private:
  [[noreturn]] static void ThrowNoSuchCell(int row, int column);

  std::array<std::string, kRows * kColumns> cells_;
};

// The one text form of a card number, used to store, compare and print it: a
// space followed by the decimal digits (" 7", " 42", " 90"). The space stands
// where a minus sign would go.
std::string NumberText(int number);

// The column whose decade holds `number` (1 to 90): 1-9 -> 0, 10c to 10c+9 ->
// c for c from 1 to 7, 80-90 -> 8.
int ColumnOf(int number);

}  // namespace cartelle
