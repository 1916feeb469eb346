// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/smorfia.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/whole_number.h"

namespace cartelle {

namespace {

// Turns the text of a names file into a table of ninety names, and words the messages for a file
// that cannot be used. Parse walks the text once, row by row: it has LineNumber check the number,
// checks the name itself, and stops at the first fault with a RunError. Only after the last row
// does it look for numbers that never came, so Parse returns a full table or none at all.
[[noreturn]] void Fail(size_t line, std::string_view text,
                       const std::string& why) {
  throw RunError(
      Message("riga {} {}: {}", std::to_string(line), QuotedValue(text), why));
}

// The number before the tab: one or two digits, 1 to 90, no leading zero.
int LineNumber(size_t line, std::string_view text, std::string_view digits) {
  // The bound is 99 rather than 90 so that 91 to 99 get past this step and earn their own message
  // below.
  const std::optional<uint64_t> number = WholeNumber(digits, 1, 99);
  // "07" is refused here although its value is in range; the first digit is looked at only once a
  // number was found.
  if (!number || digits.front() == '0') {
    Fail(line, text, Message("atteso un numero da 1 a 90 prima del tab"));
  }
  if (*number > Smorfia::kNumbers) Fail(line, text, Message("numero oltre 90"));
  return static_cast<int>(*number);
}

}  // namespace

Smorfia Smorfia::Parse(std::string_view text) {
  Smorfia smorfia;
  std::array<size_t, kNumbers> given_on{};  // the line of each number, 0 none
  size_t line = 0;
  // A final line end leaves nothing behind it and adds no row, while a blank line in the middle is
  // a row without a tab and fails.
  while (!text.empty()) {
    ++line;
    const size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);

    const size_t tab = row.find('\t');
    if (tab == std::string_view::npos) {
      Fail(line, row, Message("atteso numero, tab e nome"));
    }
    const int number = LineNumber(line, row, row.substr(0, tab));
    const std::string_view name = row.substr(tab + 1);
    if (name.find_first_not_of(" \t") == std::string_view::npos) {
      Fail(line, row, Message("nome vuoto"));
    }
    // The check above proved the name is not blank, so front() and back() have a character to
    // read. Single or double spaces between words are let through; a second tab is not.
    if (name.front() == ' ' || name.back() == ' ' ||
        name.find('\t') != std::string_view::npos) {
      Fail(line, row, Message("spazi o tab in più intorno al nome"));
    }
    if (given_on[number - 1] != 0) {
      Fail(line, row,
           Message("il numero {} è già alla riga {}", std::to_string(number),
                   std::to_string(given_on[number - 1])));
    }
    given_on[number - 1] = line;
    smorfia.names_[number - 1] = std::string(name);
  }
  // An empty text skips the loop above and ends here, with number 1 missing.
  for (int number = 1; number <= kNumbers; ++number) {
    if (given_on[number - 1] == 0) {
      throw RunError(Message("manca il numero {}", std::to_string(number)));
    }
  }
  return smorfia;
}

std::string CallsFallback(const RuleSet& rules) {
  return rules.id == RuleSetId::kBingo90
             ? Message("si usano le chiamate del bingo del programma")
             : Message("si usa la smorfia del programma");
}

std::string CallsFault(const RuleSet& rules, std::string_view shown,
                       std::string_view reason) {
  return rules.id == RuleSetId::kBingo90
             ? Message(
                   "Le chiamate del bingo {} non si leggono ({}): si "
                   "usano quelle del programma.",
                   shown, reason)
             : Message(
                   "La smorfia {} non si legge ({}): si usa quella del "
                   "programma.",
                   shown, reason);
}

const std::string& Smorfia::Name(int number) const {
  // Without this check 0 would index before the array and 91 past its end.
  if (number < 1 || number > kNumbers) {
    throw std::out_of_range("Smorfia::Name: " + std::to_string(number));
  }
  return names_[number - 1];
}

}  // namespace cartelle
