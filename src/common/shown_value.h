// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cartelle {

// A value from outside (an argument, a path, a queue name) as a message may
// echo it: characters that do not print are written as escapes ("\n",
// "\x1b", "\u202e") so that none reaches the terminal as a command, bytes
// that are not UTF-8 as "\xNN", and a value longer than `max_characters`
// is cut there and ends in "…".
std::string ShownValue(std::string_view value, size_t max_characters = 80);

}  // namespace cartelle
