// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdio>
#include <string_view>

namespace cartelle::fuzz {

// Writes `text` to standard error in double quotes, every byte outside
// printable ASCII as \xNN, so that a failing input can be read and retyped.
inline void PrintQuoted(std::string_view text) {
  std::fputc('"', stderr);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", byte);
    }
  }
  std::fputc('"', stderr);
}

}  // namespace cartelle::fuzz
