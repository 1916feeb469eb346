// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/number_card.h"

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {

// Walks a card's cells through At, skipping the 0 of empty ones, to list a row's numbers, name the
// first card rule broken, or copy the card into a grid as texts.
std::array<int, NumberCard::kNumbersPerRow> NumberCard::RowNumbers(
    int row) const {
  std::array<int, kNumbersPerRow> numbers{};
  int found = 0;
  // The test on found keeps a sixth number from being written past the array's end.
  for (int column = 0; column < kColumns && found < kNumbersPerRow; ++column) {
    const int number = At(row, column);
    if (number != 0) numbers[found++] = number;
  }
  return numbers;
}

void NumberCard::ThrowBadNumber(int number) {
  throw RunError(
      Message("Numero {} fuori dalla cartella: i numeri vanno da 1 a 90",
              std::to_string(number)));
}

std::string CardFault(const NumberCard& card) {
  // Indexed by the number itself, which Set keeps to at most 90.
  bool seen[91] = {};
  for (int row = 0; row < NumberCard::kRows; ++row) {
    int count = 0;
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      const int number = card.At(row, column);
      if (number == 0) continue;
      ++count;
      if (ColumnOf(number) != column) {
        return Message(
            "il {} sta nella colonna {}, non in quella della sua decina",
            std::to_string(number), std::to_string(column + 1));
      }
      // With its column already checked, a repeat can only sit in another row of the same column.
      if (seen[number]) {
        return Message("il {} compare due volte", std::to_string(number));
      }
      seen[number] = true;
    }
    if (count != NumberCard::kNumbersPerRow) {
      return Message("la riga {} ha {} numeri invece di 5",
                     std::to_string(row + 1), std::to_string(count));
    }
  }
  return "";
}

void ToCardGrid(const NumberCard& card, CardGrid& grid) {
  // Empty cells are not written below, so without this they would keep an earlier card's texts.
  grid.ClearCard();
  for (int row = 0; row < NumberCard::kRows; ++row) {
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      const int number = card.At(row, column);
      if (number != 0) grid.SetCellText(row, column, NumberText(number));
    }
  }
}

}  // namespace cartelle
