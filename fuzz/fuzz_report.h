// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdio>
#include <cstdlib>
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

// Stops the run when a property of the input `text` does not hold: abort()
// makes libFuzzer save the input and report it as a crash.
inline void Require(bool holds, const char* what, std::string_view text) {
  if (holds) return;
  std::fprintf(stderr, "Broken: %s; text (%zu bytes): ", what, text.size());
  PrintQuoted(text);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace cartelle::fuzz
