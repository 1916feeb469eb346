// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cartelle {

// The one UTF-8 decoder of the programs, for outside text that is shown
// (ShownValue) or kept (the saved game's strings).

// Decodes the character at the start of `text` into `code`: its length in
// bytes, 1 to 4, or 0 when the bytes there are not one well-formed UTF-8
// character (a stray or missing continuation byte, a sequence cut short, an
// overlong form, a surrogate, a value past U+10FFFF) or `text` is empty.
size_t DecodeUtf8(std::string_view text, char32_t& code);

// Appends `code`, a Unicode scalar value, encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace cartelle
