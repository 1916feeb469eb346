// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/drawn_numbers.h"

#include <array>
#include <optional>
#include <string>

#include "common/message.h"
#include "common/shown_value.h"
#include "common/whole_number.h"

namespace cartelle {
namespace {

// Turns typed text into a list of draws, one token at a time. Separators are skipped, a run of
// other characters makes one token, and a token joins the list only once it has proved to be a
// whole number from 1 to 90 not seen before. The first bad token ends the reading.
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' ||
         c == '\v' || c == '\f';
}

}  // namespace

DrawnNumbers ParseDrawnNumbers(std::string_view text) {
  DrawnNumbers result;
  std::array<bool, 91> seen{};
  size_t i = 0;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    const size_t begin = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    const std::string_view token = text.substr(begin, i - begin);
    const std::string quoted = QuotedValue(token, 40);
    size_t digits = 0;
    const std::optional<uint64_t> read = ReadWholeNumber(token, digits, 90);
    if (!read || digits != token.size()) {
      result.error = Message("il numero estratto {} non è un numero.", quoted);
      return result;
    }
    const int number = static_cast<int>(*read);
    if (number < 1 || number > 90) {
      result.error = Message("il numero estratto {} è fuori da 1-90.", quoted);
      return result;
    }
    if (seen[number]) {
      result.error =
          Message("il {} è estratto due volte.", std::to_string(number));
      // Numbers read before the bad token stay in the result, so a caller must look at the error
      // first: "5 7 5" leaves 5 and 7.
      return result;
    }
    seen[number] = true;
    result.numbers.push_back(number);
  }
  return result;
}

}  // namespace cartelle
