#include "cards/card_grid.h"

#include "common/run_error.h"

namespace cartelle {

void CardGrid::ClearCard() {
  for (std::string& cell : cells_) cell.clear();
}

const std::string& CardGrid::CellText(int row, int column) const {
  return cells_[Index(row, column)];
}

void CardGrid::SetCellText(int row, int column, std::string text) {
  cells_[Index(row, column)] = std::move(text);
}

int CardGrid::Index(int row, int column) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
    throw RunError("Cella inesistente nella cartella: riga " +
                   std::to_string(row) + ", colonna " + std::to_string(column));
  }
  return row * kColumns + column;
}

std::string NumberText(int number) { return " " + std::to_string(number); }

int ColumnOf(int number) { return number >= 80 ? 8 : number / 10; }

}  // namespace cartelle
