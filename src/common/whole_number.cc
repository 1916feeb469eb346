// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/whole_number.h"

#include <algorithm>

namespace cartelle {

// Parses unsigned decimal numbers, either as a run of digits inside a longer text, leaving `at`
// just past it, or as a whole text that must lie within bounds. The first function caps large
// values instead of failing; the second turns them into nullopt.
std::optional<uint64_t> ReadWholeNumber(std::string_view text, size_t& at,
                                        uint64_t max) {
  const size_t begin = at;
  uint64_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Capped one above the limit, so too large a number stays recognisable however many digits
    // follow: with `max` 90, "1234" goes 1, 12, 91, 91.
    value = std::min(value * 10 + static_cast<uint64_t>(text[at] - '0'),
                     std::min(max, kMaxWholeNumber) + 1);
    ++at;
  }
  if (at == begin) return std::nullopt;
  return value;
}

std::optional<uint64_t> WholeNumber(std::string_view text, uint64_t min,
                                    uint64_t max) {
  size_t at = 0;
  const std::optional<uint64_t> value = ReadWholeNumber(text, at, max);
  // Signs, spaces or trailing characters leave `at` short of the end.
  if (!value || at != text.size() || *value < min || *value > max) {
    return std::nullopt;
  }
  return value;
}

}  // namespace cartelle
