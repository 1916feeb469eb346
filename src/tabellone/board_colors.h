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
inline const QColor kCellText{0x7d, 0x8c, 0x9c};
inline const QColor kDrawn{0xf4, 0xf1, 0xe8};
inline const QColor kDrawnText{0xb0, 0x1e, 0x1e};
inline const QColor kLast{0xff, 0xb3, 0x00};
inline const QColor kLastText{0x10, 0x10, 0x10};
inline const QColor kLastRing{0xff, 0xff, 0xff};

}  // namespace cartelle::board_colors
