// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/language.h"

namespace cartelle {

// The language the core's messages are given in. A program sets it once at
// its start, from its locale (ProcessLanguage); until then, and in the
// tests of the core, the messages are Italian.
void SetMessageLanguage(Language language);
Language MessageLanguage();

// One message of the programs, from its Italian text, the reference and the
// key of its translations (as a gettext msgid is). Under English it is the
// English text of the catalogue in common/english/, and the Italian one when
// the catalogue lacks it. In either text "{}" stands for the next of `args`
// and "{N}" for the Nth (from 1), so that a language may put the values in
// another order.
std::string MessageText(std::string_view italian,
                        std::initializer_list<std::string_view> args);

// Message("Registro {}, riga {}: {}.", name, std::to_string(line), reason):
// the values are anything a string_view is made from.
template <typename... Values>
std::string Message(std::string_view italian, const Values&... values) {
  return MessageText(italian, {std::string_view(values)...});
}

}  // namespace cartelle
