// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/number_card.h"

#include "common/run_error.h"

namespace cartelle {

// The parts of a number card that go beyond one cell: reading a row, checking the card rules and
// copying to a text grid. All three read through At and skip cells holding 0. CardFault returns
// its finding as text and stops at the first fault, going down the rows and left to right.
std::array<int, NumberCard::kNumbersPerRow> NumberCard::RowNumbers(
    int row) const {
  std::array<int, kNumbersPerRow> numbers{};
  int found = 0;
  for (int column = 0; column < kColumns && found < kNumbersPerRow; ++column) {
    const int number = At(row, column);
    if (number != 0) numbers[found++] = number;
  }
  return numbers;
}

void NumberCard::ThrowBadNumber(int number) {
  throw RunError("Numero " + std::to_string(number) +
                 " fuori dalla cartella: i numeri vanno da 1 a 90");
}

std::string CardFault(const NumberCard& card) {
  // Indexed by the number itself, so 90 needs a 91st slot; Set lets nothing larger into a card.
  bool seen[91] = {};
  for (int row = 0; row < NumberCard::kRows; ++row) {
    int count = 0;
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      const int number = card.At(row, column);
      if (number == 0) continue;
      ++count;
      if (ColumnOf(number) != column) {
        return "il " + std::to_string(number) + " sta nella colonna " +
               std::to_string(column + 1) + ", non in quella della sua decina";
      }
      if (seen[number]) {
        return "il " + std::to_string(number) + " compare due volte";
      }
      seen[number] = true;
    }
    // Tested once the row is read, so a misplaced or repeated number in the row is reported before
    // a wrong count.
    if (count != NumberCard::kNumbersPerRow) {
      return "la riga " + std::to_string(row + 1) + " ha " +
             std::to_string(count) + " numeri invece di 5";
    }
  }
  return "";
}

void ToCardGrid(const NumberCard& card, CardGrid& grid) {
  grid.ClearCard();
  for (int row = 0; row < NumberCard::kRows; ++row) {
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      const int number = card.At(row, column);
      if (number != 0) grid.SetCellText(row, column, NumberText(number));
    }
  }
}

}  // namespace cartelle
