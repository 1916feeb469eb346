// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "random_cards.h"

#include <algorithm>
#include <array>

namespace cartelle {

// Fills cards cell by cell from the caller's engine, so an engine in the same state gives the same
// cards again.
std::vector<RegisterEntry> RandomCards(std::mt19937& engine, int count) {
  std::vector<RegisterEntry> cards;
  for (int serial = 1; serial <= count; ++serial) {
    RegisterEntry entry;
    entry.serial = static_cast<uint32_t>(serial * 3);
    std::array<bool, 91> used{};
    for (int row = 0; row < 3; ++row) {
      std::array<int, 9> columns = {0, 1, 2, 3, 4, 5, 6, 7, 8};
      std::shuffle(columns.begin(), columns.end(), engine);
      for (int i = 0; i < 5; ++i) {
        const int column = columns[i];
        // Column 0 holds 1 to 9 and column 8 holds 80 to 90; the others hold ten numbers each.
        const int low = column == 0 ? 1 : column * 10;
        const int high = column == 8 ? 90 : column * 10 + 9;
        int number;
        // A card puts at most three numbers in a column of nine or more, so a free one is left.
        do {
          number = std::uniform_int_distribution<int>(low, high)(engine);
        } while (used[number]);
        used[number] = true;
        entry.card.Set(row, column, number);
      }
    }
    cards.push_back(entry);
  }
  return cards;
}

}  // namespace cartelle
