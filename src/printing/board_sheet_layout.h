// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>

#include "cards/board_shape.h"
#include "printing/print_component.h"
#include "printing/sheet_layout.h"

namespace cartelle {

// Geometry of the caller's board (tabellone), in page units (tenths of a
// millimetre) from the page's top left corner. Page 1 holds the board: the
// numbers 1 to 90 in nine rows of ten, row r holding 10r+1 to 10r+10, parted
// by wider gaps into the six blocks of three rows by five that a tombola
// board has always had. Page 2 holds the same 90 numbers as square tokens,
// in the same order, with cut lines between them, to cut out for the bag.
namespace board_sheet {

using board_shape::kBlockColumns;
using board_shape::kBlockRows;
using board_shape::kColumns;
using board_shape::kRows;

// The sheet the board is drawn for, A4 portrait; another paper gets the
// board scaled to fit it and centred.
inline constexpr int32_t kSheetWidth = 2100;
inline constexpr int32_t kSheetHeight = 2970;

inline constexpr char kHeaderFace[] = "Tahoma";
inline constexpr int32_t kHeaderSize = 200;  // tenths of a point
inline constexpr int32_t kHeaderTop = 200;   // centred on the page's width

inline constexpr int32_t kBoardLeft = 120;
inline constexpr int32_t kBoardTop = 400;
inline constexpr int32_t kCell = 180;     // a board cell's width and height
inline constexpr int32_t kBlockGap = 60;  // the extra space between blocks
inline constexpr int32_t kCellPen = 4;
inline constexpr int32_t kBlockPen = 10;

inline constexpr int32_t kTokenLeft = 100;
inline constexpr int32_t kTokenTop = 300;
inline constexpr int32_t kToken = 190;  // a token's width and height
inline constexpr int32_t kCutLinePen = 2;

// Board numbers and tokens: the cards' default face, large enough to be read
// across a hall, and small enough that two digits (each half the size wide
// in that face, a little more in a wider one) leave 3 mm of their cell free
// on either side. A number's top stands this far below its cell's top,
// which puts the digits of the default face in the middle of the cell.
inline constexpr char kNumberFace[] = "Times New Roman";
inline constexpr int32_t kNumberSize = 340;  // tenths of a point
inline constexpr int32_t kBoardNumberTop = 23;
inline constexpr int32_t kTokenNumberTop = 28;

// The left and top edges of the board cell at (row, column), 0-based: the
// gaps fall after the fifth column and after every third row.
int32_t BoardCellLeft(int column);
int32_t BoardCellTop(int row);

// Where the board's sheet goes on `paper`: scaled down, never up, to fit
// it, and centred.
PagePlace BoardPlace(const Paper& paper);

}  // namespace board_sheet

// Prints the caller's board as one job of two pages on `paper`: the board,
// with `header` centred above it ("" for none), then the tokens.
void PrintBoard(PrintComponent& printer, const std::string& header,
                const Paper& paper = ClassicLayout().paper);

}  // namespace cartelle
