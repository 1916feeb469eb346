// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/shown_value.h"

#include <cstdint>
#include <cstdio>

namespace cartelle {
namespace {

// Decodes one UTF-8 character at the start of `text`; returns its length, or
// 0 when the bytes there are not well-formed UTF-8.
size_t DecodeUtf8(std::string_view text, char32_t& code) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char first = byte(0);
  size_t length = 0;
  char32_t min = 0;
  if (first < 0x80) {
    code = first;
    return 1;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2, code = first & 0x1F, min = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, code = first & 0x0F, min = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, code = first & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Characters that move the cursor, change the terminal or reorder the text
// around them instead of printing.
bool Prints(char32_t code) {
  if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
  if (code == 0x200E || code == 0x200F || code == 0x2028 || code == 0x2029 ||
      code == 0xFEFF) {
    return false;
  }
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
    if (characters == max_characters) return shown + "…";
    char32_t code = 0;
    const size_t length = DecodeUtf8(value, code);
    if (length == 0) {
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

}  // namespace cartelle
