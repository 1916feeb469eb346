// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <string_view>

namespace cartelle {

// The Italian words for `number`, 1 to 90, as a caller says them: "uno",
// "diciassette", "ventuno", "ventitré", "quarantotto", "novanta". Throws
// std::out_of_range outside 1 to 90. UTF-8.
std::string NumberWords(int number);

// What the caller's voice says for a draw: the number in words, then, when
// `smorfia_name` is not empty, a pause and the name ("quarantasette, il
// morto").
std::string DrawCall(int number, std::string_view smorfia_name);

}  // namespace cartelle
