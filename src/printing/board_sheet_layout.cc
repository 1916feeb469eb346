// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/board_sheet_layout.h"

namespace cartelle {
namespace board_sheet {

int32_t BoardCellLeft(int column) {
  return kBoardLeft + kCell * column + kBlockGap * (column / kBlockColumns);
}

int32_t BoardCellTop(int row) {
  return kBoardTop + kCell * row + kBlockGap * (row / kBlockRows);
}

}  // namespace board_sheet

namespace {

using namespace board_sheet;

int NumberAt(int row, int column) { return kColumns * row + column + 1; }

void DrawBoardPage(PrintComponent& printer, const std::string& header) {
  if (!header.empty()) {
    printer.SelectFont(kHeaderFace, kHeaderSize, 0, 0);
    printer.SetTextAlign(PrintComponent::kAlignCenter);
    printer.DrawText(kPageWidth / 2, kHeaderTop, header);
  }

  printer.SelectFont(kNumberFace, kNumberSize, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignCenter);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      printer.DrawText(BoardCellLeft(c) + kCell / 2,
                       BoardCellTop(r) + kBoardNumberTop,
                       std::to_string(NumberAt(r, c)));
    }
  }

  printer.SetFill(PrintComponent::kHollowFill, 0);
  printer.SetPen(0, kCellPen, 0);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      printer.DrawRectangle(BoardCellLeft(c), BoardCellTop(r),
                            BoardCellLeft(c) + kCell, BoardCellTop(r) + kCell);
    }
  }
  printer.SetPen(0, kBlockPen, 0);
  for (int r = 0; r < kRows; r += kBlockRows) {
    for (int c = 0; c < kColumns; c += kBlockColumns) {
      printer.DrawRectangle(BoardCellLeft(c), BoardCellTop(r),
                            BoardCellLeft(c) + kBlockColumns * kCell,
                            BoardCellTop(r) + kBlockRows * kCell);
    }
  }
}

void DrawTokenPage(PrintComponent& printer) {
  printer.SelectFont(kNumberFace, kNumberSize, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignCenter);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      printer.DrawText(kTokenLeft + kToken * c + kToken / 2,
                       kTokenTop + kToken * r + kTokenNumberTop,
                       std::to_string(NumberAt(r, c)));
    }
  }

  // Lines run edge to edge of the sheet of tokens, so one cut along each
  // frees a whole row or column.
  printer.SetPen(0, kCutLinePen, 0);
  const int32_t right = kTokenLeft + kToken * kColumns;
  const int32_t bottom = kTokenTop + kToken * kRows;
  for (int r = 0; r <= kRows; ++r) {
    const int32_t y = kTokenTop + kToken * r;
    printer.DrawLine(kTokenLeft, y, right, y);
  }
  for (int c = 0; c <= kColumns; ++c) {
    const int32_t x = kTokenLeft + kToken * c;
    printer.DrawLine(x, kTokenTop, x, bottom);
  }
}

}  // namespace

void PrintBoard(PrintComponent& printer, const std::string& header) {
  printer.BeginJob();
  printer.SetUnits(PrintComponent::kPageUnits);
  DrawBoardPage(printer, header);
  printer.SetPageNumber(printer.PageNumber() + 1);
  DrawTokenPage(printer);
  printer.EndJob();
}

}  // namespace cartelle
