// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <string_view>

namespace cartelle {

// A piece of a file or of typed text as an error message quotes it: in
// double quotes, cut after 40 bytes with "...", and with every control
// character shown as "?", so that a stray binary neither floods the message
// nor reaches a terminal as a command.
std::string QuotedExcerpt(std::string_view text);

}  // namespace cartelle
