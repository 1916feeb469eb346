// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/number_words.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace cartelle {
namespace {

// Written out by hand, one by one, as an Italian speaker says them: a list
// that shares no rule with the code it checks.
// One decade to a line.
// clang-format off
constexpr const char* kSpoken[90] = {
    "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove",
    "dieci", "undici", "dodici", "tredici", "quattordici", "quindici", "sedici",
      "diciassette", "diciotto", "diciannove",
    "venti", "ventuno", "ventidue", "ventitré", "ventiquattro", "venticinque",
      "ventisei", "ventisette", "ventotto", "ventinove",
    "trenta", "trentuno", "trentadue", "trentatré", "trentaquattro",
      "trentacinque", "trentasei", "trentasette", "trentotto", "trentanove",
    "quaranta", "quarantuno", "quarantadue", "quarantatré", "quarantaquattro",
      "quarantacinque", "quarantasei", "quarantasette", "quarantotto",
      "quarantanove",
    "cinquanta", "cinquantuno", "cinquantadue", "cinquantatré",
      "cinquantaquattro", "cinquantacinque", "cinquantasei", "cinquantasette",
      "cinquantotto", "cinquantanove",
    "sessanta", "sessantuno", "sessantadue", "sessantatré", "sessantaquattro",
      "sessantacinque", "sessantasei", "sessantasette", "sessantotto",
      "sessantanove",
    "settanta", "settantuno", "settantadue", "settantatré", "settantaquattro",
      "settantacinque", "settantasei", "settantasette", "settantotto",
      "settantanove",
    "ottanta", "ottantuno", "ottantadue", "ottantatré", "ottantaquattro",
      "ottantacinque", "ottantasei", "ottantasette", "ottantotto",
      "ottantanove",
    "novanta",
};
// clang-format on

TEST(NumberWordsTest, SaysEveryNumberOfTheBoardAsACallerDoes) {
  for (int number = 1; number <= 90; ++number) {
    EXPECT_EQ(NumberWords(number), kSpoken[number - 1]) << number;
  }
}

TEST(NumberWordsTest, RefusesNumbersOffTheBoard) {
  for (int number : {0, -1, 91, 100}) {
    EXPECT_THROW(NumberWords(number), std::out_of_range) << number;
  }
}

// English as a bingo caller says it: the teens, the hyphen of the tens, and
// the call before the number.
TEST(NumberWordsTest, SaysTheNumbersInEnglishAsABingoCaller) {
  const std::pair<int, const char*> cases[] = {
      {1, "one"},          {11, "eleven"},       {13, "thirteen"},
      {19, "nineteen"},    {20, "twenty"},       {22, "twenty-two"},
      {47, "forty-seven"}, {88, "eighty-eight"}, {90, "ninety"}};
  for (const auto& [number, words] : cases) {
    EXPECT_EQ(NumberWords(number, Language::kEnglish), words) << number;
  }
  EXPECT_EQ(NumberWords(23, Language::kItalian), "ventitré");
  EXPECT_THROW(NumberWords(91, Language::kEnglish), std::out_of_range);
  EXPECT_EQ(DrawCall(22, "Two little ducks", Language::kEnglish),
            "Two little ducks, twenty-two");
  EXPECT_EQ(DrawCall(90, "", Language::kEnglish), "ninety");
  EXPECT_EQ(DrawCall(47, "il morto", Language::kItalian),
            "quarantasette, il morto");
}

TEST(DrawCallTest, SaysTheNumberThenItsSmorfiaName) {
  EXPECT_EQ(DrawCall(47, "il morto"), "quarantasette, il morto");
  EXPECT_EQ(DrawCall(90, "la paura"), "novanta, la paura");
  EXPECT_EQ(DrawCall(23, ""), "ventitré");
}

}  // namespace
}  // namespace cartelle
