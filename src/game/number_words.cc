// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/number_words.h"

#include <array>
#include <stdexcept>

namespace cartelle {

namespace {

// Spells a draw from 1 to 90 in Italian or English and joins it to its traditional call for the
// caller's voice. Numbers below twenty come whole from a table; the others are built from a tens
// word and a unit, with the joining rules of each language. The overloads that take a language
// hand Italian to the plain ones and build English themselves. Both tables are indexed by the
// number or its digits, so the range check has to come before a lookup.
constexpr std::array<std::string_view, 20> kUpToNineteen = {
    "",         "uno",    "due",         "tre",      "quattro",
    "cinque",   "sei",    "sette",       "otto",     "nove",
    "dieci",    "undici", "dodici",      "tredici",  "quattordici",
    "quindici", "sedici", "diciassette", "diciotto", "diciannove"};

// kTens[t] names 10t, from venti (t = 2) to novanta (t = 9).
constexpr std::array<std::string_view, 10> kTens = {
    "",          "",         "venti",    "trenta",  "quaranta",
    "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

constexpr std::array<std::string_view, 20> kEnglishUpToNineteen = {
    "",        "one",     "two",       "three",    "four",
    "five",    "six",     "seven",     "eight",    "nine",
    "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};

// Entries 0 and 1 stay empty: numbers below 20 never reach this table.
constexpr std::array<std::string_view, 10> kEnglishTens = {
    "",      "",      "twenty",  "thirty", "forty",
    "fifty", "sixty", "seventy", "eighty", "ninety"};

}  // namespace

std::string NumberWords(int number) {
  if (number < 1 || number > 90) {
    throw std::out_of_range("NumberWords: " + std::to_string(number));
  }
  if (number < 20) return std::string(kUpToNineteen[number]);
  std::string words(kTens[number / 10]);
  const int unit = number % 10;
  // The tens lose their last vowel before a unit that starts with one
  // (venti + otto = ventotto), and a final "tre" is stressed, so written
  // "tré" (ventitré).
  if (unit == 1 || unit == 8) words.pop_back();
  // A round ten needs no case of its own: unit 0 adds the empty first entry, so 40 stays
  // "quaranta". 3 and 13 have returned above and keep their plain "tre".
  words += unit == 3 ? "tré" : kUpToNineteen[unit];
  return words;
}

std::string DrawCall(int number, std::string_view smorfia_name) {
  std::string call = NumberWords(number);
  if (!smorfia_name.empty()) {
    call += ", ";
    call += smorfia_name;
  }
  return call;
}

std::string NumberWords(int number, Language language) {
  if (language == Language::kItalian) return NumberWords(number);
  if (number < 1 || number > 90) {
    throw std::out_of_range("NumberWords: " + std::to_string(number));
  }
  if (number < 20) return std::string(kEnglishUpToNineteen[number]);
  std::string words(kEnglishTens[number / 10]);
  // The hyphen makes a round ten a case here: 40 is "forty", 42 is "forty-two".
  if (number % 10 != 0) {
    words += '-';
    words += kEnglishUpToNineteen[number % 10];
  }
  return words;
}

std::string DrawCall(int number, std::string_view call, Language language) {
  if (language == Language::kItalian) return DrawCall(number, call);
  // Without a call, only the number is said, with no leading comma.
  if (call.empty()) return NumberWords(number, language);
  return std::string(call) + ", " + NumberWords(number, language);
}

}  // namespace cartelle
