// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/board_sheet_layout.h"

#include <algorithm>
#include <cmath>

#include "printing/card_paging.h"

namespace cartelle {
namespace board_sheet {

// The integer division counts the block gaps to the left of the column: column 4 starts at 120 +
// 720 = 840, column 5 at 120 + 900 + 60 = 1080.
int32_t BoardCellLeft(int column) {
  return kBoardLeft + kCell * column + kBlockGap * (column / kBlockColumns);
}

// Works as BoardCellLeft does, downwards: row 2 starts at 400 + 360 = 760, row 3 at 400 + 540 + 60
// = 1000.
int32_t BoardCellTop(int row) {
  return kBoardTop + kCell * row + kBlockGap * (row / kBlockRows);
}

PagePlace BoardPlace(const Paper& paper) {
  // The tighter of the two ratios wins, and 1.0 caps it so that larger paper never enlarges the
  // board. Paper of 1480 by 2100 gives about 0.705 from its width, against 0.707 from its height.
  const double scale =
      std::min({1.0, static_cast<double>(paper.width) / kSheetWidth,
                static_cast<double>(paper.height) / kSheetHeight});
  if (scale == 1.0 && paper.width == kSheetWidth) return {};
  // Half the room the scaled sheet leaves over, rounded to a whole unit: on 1480 by 2100 paper
  // that is 0 at the sides and 3 at the top.
  const auto margin = [scale](int32_t room, int32_t sheet) {
    return static_cast<int32_t>(std::lround((room - scale * sheet) / 2.0));
  };
  return {margin(paper.width, kSheetWidth), margin(paper.height, kSheetHeight),
          scale};
}

}  // namespace board_sheet

namespace {

using namespace board_sheet;

// Counts along the rows from 1: row 2, column 4 is 10 * 2 + 4 + 1 = 25. Both pages number their
// cells through this, which keeps their order the same.
int NumberAt(int row, int column) { return kColumns * row + column + 1; }

void DrawBoardPage(PrintComponent& printer, const PagePlace& at,
                   const std::string& header) {
  if (!header.empty()) {
    printer.SelectFont(kHeaderFace, at.Length(kHeaderSize), 0, 0);
    printer.SetTextAlign(PrintComponent::kAlignCenter);
    printer.DrawText(at.X(kSheetWidth / 2), at.Y(kHeaderTop), header);
  }

  // Selected again here because a header, when there is one, has left its own face and size
  // behind.
  printer.SelectFont(kNumberFace, at.Length(kNumberSize), 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignCenter);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // The text is centred on the x it is given, hence the middle of the cell, while y is the top
      // of the digits.
      printer.DrawText(at.X(BoardCellLeft(c) + kCell / 2),
                       at.Y(BoardCellTop(r) + kBoardNumberTop),
                       std::to_string(NumberAt(r, c)));
    }
  }

  // The frames are drawn over numbers already on the page, so the fill must be hollow or it would
  // cover them.
  printer.SetFill(PrintComponent::kHollowFill, 0);
  printer.SetPen(0, at.Length(kCellPen), 0);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      printer.DrawRectangle(at.X(BoardCellLeft(c)), at.Y(BoardCellTop(r)),
                            at.X(BoardCellLeft(c) + kCell),
                            at.Y(BoardCellTop(r) + kCell));
    }
  }
  // Block outlines come after the cell frames so that the thicker pen lies on top. No gap falls
  // inside a block, so its width is simply its columns times the cell size.
  printer.SetPen(0, at.Length(kBlockPen), 0);
  for (int r = 0; r < kRows; r += kBlockRows) {
    for (int c = 0; c < kColumns; c += kBlockColumns) {
      printer.DrawRectangle(at.X(BoardCellLeft(c)), at.Y(BoardCellTop(r)),
                            at.X(BoardCellLeft(c) + kBlockColumns * kCell),
                            at.Y(BoardCellTop(r) + kBlockRows * kCell));
    }
  }
}

// Tokens touch one another, so a plain multiple of kToken places them, without the gaps that the
// board's cells have.
void DrawTokenPage(PrintComponent& printer, const PagePlace& at) {
  printer.SelectFont(kNumberFace, at.Length(kNumberSize), 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignCenter);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      printer.DrawText(at.X(kTokenLeft + kToken * c + kToken / 2),
                       at.Y(kTokenTop + kToken * r + kTokenNumberTop),
                       std::to_string(NumberAt(r, c)));
    }
  }

  // Lines run edge to edge of the sheet of tokens, so one cut along each
  // frees a whole row or column.
  printer.SetPen(0, at.Length(kCutLinePen), 0);
  const int32_t left = at.X(kTokenLeft);
  const int32_t top = at.Y(kTokenTop);
  const int32_t right = at.X(kTokenLeft + kToken * kColumns);
  const int32_t bottom = at.Y(kTokenTop + kToken * kRows);
  // One line more than there are rows, and below one more than there are columns, so that the
  // outer edges get a cut line too.
  for (int r = 0; r <= kRows; ++r) {
    const int32_t y = at.Y(kTokenTop + kToken * r);
    printer.DrawLine(left, y, right, y);
  }
  for (int c = 0; c <= kColumns; ++c) {
    const int32_t x = at.X(kTokenLeft + kToken * c);
    printer.DrawLine(x, top, x, bottom);
  }
}

}  // namespace

// Units and paper are set before anything is drawn, and one PagePlace serves both pages, so board
// and tokens share scale and margins.
void PrintBoard(PrintComponent& printer, const std::string& header,
                const Paper& paper) {
  printer.BeginJob();
  printer.SetUnits(PrintComponent::kPageUnits);
  SetJobPaper(printer, paper);
  const PagePlace at = BoardPlace(paper);
  DrawBoardPage(printer, at, header);
  // Writing the page counter back plus 1 begins the second page, as PlaceCard does between sheets
  // of cards.
  printer.SetPageNumber(printer.PageNumber() + 1);
  DrawTokenPage(printer, at);
  printer.EndJob();
}

}  // namespace cartelle
