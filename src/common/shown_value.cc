// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/shown_value.h"

#include <cstdint>
#include <cstdio>

#include "common/utf8.h"

namespace cartelle {
namespace {

// Characters that move the cursor, change the terminal or reorder the text
// around them instead of printing.
bool Prints(char32_t code) {
  // The first range holds the C0 controls, ESC (0x1B) among them; the second holds DEL and the C1
  // controls, which some terminals obey as they do ESC sequences.
  if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
  if (code == 0x200E || code == 0x200F || code == 0x2028 || code == 0x2029 ||
      code == 0xFEFF) {
    return false;
  }
  // Bidirectional embeddings, overrides and isolates: one left open could reorder the rest of the
  // message, not just the value.
  if ((code >= 0x202A && code <= 0x202E) ||
      (code >= 0x2066 && code <= 0x2069)) {
    return false;
  }
  return true;
}

std::string Escape(char32_t code, bool byte) {
  switch (code) {
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    default:
      break;
  }
  char text[16];
  if (byte || code < 0x80) {
    std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(code));
  } else {
    std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(code));
  }
  return text;
}

}  // namespace

std::string ShownValue(std::string_view value, size_t max_characters) {
  std::string shown;
  size_t characters = 0;
  while (!value.empty()) {
    // Tested before decoding, so a value of exactly `max_characters` gets no ellipsis. An escape
    // counts as one character, so the result can be longer than the limit.
    if (characters == max_characters) return shown + "…";
    char32_t code = 0;
    const size_t length = DecodeUtf8(value, code);
    if (length == 0) {
      // The cast keeps a byte above 0x7F from being sign-extended where char is signed. Only one
      // byte is dropped, so a valid character right after a bad byte is still decoded.
      shown += Escape(static_cast<unsigned char>(value[0]), true);
      value.remove_prefix(1);
    } else {
      if (Prints(code)) {
        shown.append(value.substr(0, length));
      } else {
        shown += Escape(code, false);
      }
      value.remove_prefix(length);
    }
    ++characters;
  }
  return shown;
}

std::string QuotedValue(std::string_view value, size_t max_characters) {
  return '"' + ShownValue(value, max_characters) + '"';
}

}  // namespace cartelle
