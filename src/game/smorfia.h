// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/rule_set.h"

namespace cartelle {

// The smorfia: the Neapolitan folk names of the numbers 1 to 90 ("90, la
// paura") that a caller says after the number. The board shows the name under
// the last number and the voice speaks it.
class Smorfia {
 public:
  static constexpr int kNumbers = 90;

  // Reads a smorfia file: UTF-8 text of one line per number, the number (1 to
  // 90, plain digits), a tab and its name, every number exactly once in any
  // order; lines end in "\n" or "\r\n", and the last may lack its end. A
  // line of any other shape, a number outside 1 to 90 or given twice, an
  // empty name and a missing number throw RunError with a reason
  // that names the 1-based line and quotes it.
  static Smorfia Parse(std::string_view text);

  // The name of `number`, 1 to 90; throws std::out_of_range outside.
  const std::string& Name(int number) const;

 private:
  std::array<std::string, kNumbers> names_;  // names_[n - 1] names n
};

// The calls file of `rules` as a sentence names it: the smorfia for
// tombola, the bingo calls for bingo. CallsFallback says that the program's
// own copy is used ("si usa la smorfia del programma"); CallsFault that the
// file `shown` (already quoted) cannot be read for `reason`, and the
// program's copy is used instead.
std::string CallsFallback(const RuleSet& rules);
std::string CallsFault(const RuleSet& rules, std::string_view shown,
                       std::string_view reason);

}  // namespace cartelle
