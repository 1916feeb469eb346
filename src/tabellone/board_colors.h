// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QColor>

// The board's colours, shared by the board, the last-number display and the
// card being checked, so that a drawn number looks the same everywhere. A
// dark ground with light filled cells keeps the drawn numbers readable on a
// washed-out projector.
namespace cartelle::board_colors {

inline const QColor kBackground{0x1b, 0x26, 0x33};
inline const QColor kCell{0x2c, 0x3a, 0x4a};
// An undrawn number reads at 5.4:1 against its cell, above the 4.5:1 that
// legible text needs; a drawn one at 7.6:1, in a cell that stands out from
// the ground. The board's test measures them on the painted board.
inline const QColor kCellText{0xa5, 0xb3, 0xc1};
inline const QColor kDrawn{0xf4, 0xf1, 0xe8};
inline const QColor kDrawnText{0x96, 0x18, 0x18};
inline const QColor kLast{0xff, 0xb3, 0x00};
inline const QColor kLastText{0x10, 0x10, 0x10};
inline const QColor kLastRing{0xff, 0xff, 0xff};

}  // namespace cartelle::board_colors
