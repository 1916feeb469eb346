// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_grid.h"

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {

// Empties the grid, reports addresses outside it, and gives a number's text and column.
void CardGrid::ClearCard() {
  for (std::string& cell : cells_) cell.clear();
}

void CardGrid::ThrowNoSuchCell(int row, int column) {
  throw RunError(
      Message("Cella inesistente nella cartella: riga {}, colonna {}",
              std::to_string(row), std::to_string(column)));
}

std::string NumberText(int number) { return " " + std::to_string(number); }

// 90 / 10 would give 9, past the last column, so 90 joins the eighties in column 8.
int ColumnOf(int number) { return number >= 80 ? 8 : number / 10; }

}  // namespace cartelle
