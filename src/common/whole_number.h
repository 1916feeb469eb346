// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cartelle {

// The one reading of a whole number that a file or an option of the programs
// holds (a serial, a count, a drawn number): decimal digits only, with no
// sign, blank, point or exponent. The window's fields are read otherwise, as
// decimal numbers (common/field_reading.h).

// The largest `max` the readers below take: far above any count or serial,
// and low enough that a value never wraps around while it is read.
inline constexpr uint64_t kMaxWholeNumber = 1'000'000'000'000'000'000;

// Reads the digits at `at` in `text` and moves `at` past all of them;
// nullopt, with `at` unmoved, when there is no digit there. A number above
// `max` (at most kMaxWholeNumber) reads as max + 1, so that the caller can
// refuse it as too large.
std::optional<uint64_t> ReadWholeNumber(std::string_view text, size_t& at,
                                        uint64_t max);

// The number that `text` is, digits and nothing else, when it is from `min`
// to `max` (at most kMaxWholeNumber); nullopt for any other text.
std::optional<uint64_t> WholeNumber(std::string_view text, uint64_t min,
                                    uint64_t max);

}  // namespace cartelle
