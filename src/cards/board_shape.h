// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

namespace cartelle::board_shape {

// A tombola board holds the numbers 1 to 90 in nine rows of ten, row r
// holding 10r+1 to 10r+10, parted into six blocks of three rows by five. The
// printed board and the one on screen both follow it, so that a caller who
// knows one finds the numbers in the same places on the other.
inline constexpr int kRows = 9;
inline constexpr int kColumns = 10;
inline constexpr int kBlockRows = 3;
inline constexpr int kBlockColumns = 5;

}  // namespace cartelle::board_shape
