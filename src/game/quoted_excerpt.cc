// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/quoted_excerpt.h"

namespace cartelle {

// Copies at most 40 bytes between double quotes, with '?' for bytes below 0x20 and for 0x7f; the
// unsigned cast keeps UTF-8 bytes from 0x80 up unchanged.
std::string QuotedExcerpt(std::string_view text) {
  constexpr size_t kMaxBytes = 40;
  std::string quoted(1, '"');
  for (const char c : text.substr(0, kMaxBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    quoted.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
  }
  if (text.size() > kMaxBytes) quoted += "...";
  quoted.push_back('"');
  return quoted;
}

}  // namespace cartelle
