// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string_view>

#include "common/run_error.h"

namespace cartelle {

// Reads a field's text as the decimal number it begins with: blanks before it
// are skipped, then an optional sign, digits with an optional "." fraction and
// an optional exponent ("1e3"). The point is always ".", whatever the locale.
// Reading stops at the first character that cannot continue the number, so
// "2,5" reads as 2. A text that does not begin with a number ("", "abc",
// "inf", "nan", "0x10" after its 0) reads as what its prefix gives, 0 when
// there is none. A number too large for a double reads as plus or minus
// infinity, which every later conversion reports as too large.
double ReadFieldNumber(std::string_view text);

// Rounds to the nearest 32-bit signed integer, halves to the even neighbour
// (170.5 -> 170, 405.5 -> 406, -2.5 -> -2). A value that is not finite or
// lies outside the 32-bit range throws RunError with `too_large` as its
// message, which says in the user's words which value is too large and what
// to type instead; `field` names the run value it came from.
int32_t ToInt32(double value, std::string_view too_large,
                Field field = Field::kNone);

}  // namespace cartelle
