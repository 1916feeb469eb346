// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace cartelle {
namespace {

// Every form of ill-formed UTF-8 reads as no character, and the bounds of
// each length read as themselves; what is encoded decodes back.
TEST(Utf8Test, DecodesWellFormedCharactersAndNothingElse) {
  const struct {
    std::string bytes;
    size_t length;  // 0: not one character
    char32_t code;
  } cases[] = {
      {"a", 1, U'a'},
      {std::string(1, '\0'), 1, 0},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xEF\xBF\xBD", 3, 0xFFFD},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF4\x8F\xBF\xBF"
       "x",
       4, 0x10FFFF},
      {"à più", 2, U'à'},
      {"", 0, 0},
      {"\x80", 0, 0},                  // a continuation byte alone
      {"\xC3", 0, 0},                  // cut short
      {"\xC3(", 0, 0},                 // missing continuation
      {"\xC0\xAF", 0, 0},              // overlong '/'
      {"\xE0\x80\xAF", 0, 0},          // overlong, three bytes
      {"\xF0\x80\x80\xAF", 0, 0},      // overlong, four bytes
      {"\xED\xA0\x80", 0, 0},          // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", 0, 0},      // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0, 0},  // a five-byte form
      {"\xFF", 0, 0},
  };
  for (const auto& c : cases) {
    char32_t code = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, code), c.length)
        << testing::PrintToString(c.bytes);
    if (c.length != 0) {
      EXPECT_EQ(code, c.code) << testing::PrintToString(c.bytes);
      std::string encoded;
      AppendUtf8(encoded, code);
      EXPECT_EQ(encoded, c.bytes.substr(0, c.length));
    }
  }
}

}  // namespace
}  // namespace cartelle
