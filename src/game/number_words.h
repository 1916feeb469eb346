// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <string_view>

#include "common/language.h"

namespace cartelle {

// The Italian words for `number`, 1 to 90, as a caller says them: "uno",
// "diciassette", "ventuno", "ventitré", "quarantotto", "novanta". Throws
// std::out_of_range outside 1 to 90. UTF-8.
std::string NumberWords(int number);

// What the caller's voice says for a draw: the number in words, then, when
// `smorfia_name` is not empty, a pause and the name ("quarantasette, il
// morto").
std::string DrawCall(int number, std::string_view smorfia_name);

// The same in English, as a bingo caller says them: "one", "seventeen",
// "twenty-two", "ninety"; and the call first, as it is written, then the
// number: "Two little ducks, twenty-two". Italian as above.
std::string NumberWords(int number, Language language);
std::string DrawCall(int number, std::string_view call, Language language);

}  // namespace cartelle
