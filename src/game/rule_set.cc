// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/rule_set.h"

#include <iterator>
#include <string>

namespace cartelle {
namespace {

// How each prize is needed and written, in the order of Prize.
struct PrizeTexts {
  PrizeNeed need;
  const char* name;
  const char* italian_name;  // as --prize also takes it, or null
  const char* title;
  const char* with_article;
  const char* already_won;
};
// TextsOf indexes this table with the numeric value of a Prize, so the rows have to stand in the
// enum's order: kTwoLines is 7 and finds the eighth row, whose need is {2, 5}, two rows of five. A
// new prize goes into both at the same place.
constexpr PrizeTexts kTexts[] = {
    {{1, 2}, "ambo", nullptr, "Ambo", "l'ambo", "è già stato vinto"},
    {{1, 3}, "terno", nullptr, "Terno", "il terno", "è già stato vinto"},
    {{1, 4},
     "quaterna",
     nullptr,
     "Quaterna",
     "la quaterna",
     "è già stata vinta"},
    {{1, 5},
     "cinquina",
     nullptr,
     "Cinquina",
     "la cinquina",
     "è già stata vinta"},
    {{3, 5}, "tombola", nullptr, "Tombola", "la tombola", "è già stata vinta"},
    {{3, 5},
     "tombolino",
     nullptr,
     "Tombolino",
     "il tombolino",
     "è già stato vinto"},
    {{1, 5},
     "one-line",
     "linea",
     "Una linea",
     "una linea",
     "è già stata vinta"},
    {{2, 5},
     "two-lines",
     "due-linee",
     "Due linee",
     "due linee",
     "sono già state vinte"},
    {{3, 5},
     "full-house",
     "cartella-piena",
     "Cartella piena",
     "la cartella piena",
     "è già stata vinta"},
};
// The count is checked here, not the order: two rows swapped would still compile and give each
// prize the other's texts and need.
static_assert(std::size(kTexts) == kPrizeKinds);

// The English catalogue's, in the order of Prize: title, with its article,
// what is said once someone else took it.
struct EnglishTexts {
  const char* title;
  const char* with_article;
  const char* already_won;
};
constexpr EnglishTexts kEnglish[] = {
    {"Ambo", "the ambo", "was already won"},
    {"Terno", "the terno", "was already won"},
    {"Quaterna", "the quaterna", "was already won"},
    {"Cinquina", "the cinquina", "was already won"},
    {"Tombola", "the tombola", "was already won"},
    {"Tombolino", "the tombolino", "was already won"},
    {"One line", "one line", "was already won"},
    {"Two lines", "two lines", "were already won"},
    {"Full house", "a full house", "was already won"},
};
static_assert(std::size(kEnglish) == kPrizeKinds);

// "1st", "2nd", "3rd", "11th", "22nd".
std::string EnglishOrdinal(int n) {
  // The last two digits decide first, since 11, 12 and 13 keep "th" in any hundred: 12 gives 12
  // and stays "12th", while 22 gives 22, whose last digit 2 makes "22nd".
  const int tens = n % 100;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

const PrizeTexts& TextsOf(Prize prize) {
  return kTexts[static_cast<int>(prize)];
}

// The tombolino has to stay last: kRules takes the first five as the plain game's prizes and the
// whole array as the prizes with the later one.
constexpr Prize kTombolaPrizes[] = {Prize::kAmbo,     Prize::kTerno,
                                    Prize::kQuaterna, Prize::kCinquina,
                                    Prize::kTombola,  Prize::kTombolino};
// Percentages, one per prize in the order of kTombolaPrizes, adding up to 100: 10 + 15 + 20 + 25 +
// 30. The list with the tombolino turns the final 30 into 20 + 10 and so still makes 100.
constexpr int kTombolaShares[] = {10, 15, 20, 25, 30};
// With the tombolino, the tombola's share is split two to one with it.
constexpr int kTombolaSharesWithLater[] = {10, 15, 20, 25, 20, 10};

constexpr Prize kBingoPrizes[] = {Prize::kOneLine, Prize::kTwoLines,
                                  Prize::kFullHouse};
constexpr int kBingoShares[] = {20, 30, 50};

// RuleSetOf indexes this by RuleSetId, so the rows follow that enum. The spans point into the
// arrays above, which live as long as the program. Bingo has no later prize, so its two prize
// lists and its two share lists are the same.
constexpr RuleSet kRules[] = {
    {RuleSetId::kTombola, "tombola", "Tombola",
     std::span<const Prize>(kTombolaPrizes, 5), Prize::kTombolino,
     kTombolaPrizes, "smorfia.tsv", Language::kItalian, kTombolaShares,
     kTombolaSharesWithLater, false},
    {RuleSetId::kBingo90, "bingo90", "Bingo 90", kBingoPrizes, std::nullopt,
     kBingoPrizes, "bingo-calls.tsv", Language::kEnglish, kBingoShares,
     kBingoShares, true},
};

// "al 18° numero", but "all'8° numero" and "all'11° numero", as the
// ordinal's word begins with a vowel (ottavo, undicesimo, ottantesimo).
std::string Ordinal(const char* to, const char* to_vowel, int draw) {
  // These are the draws from 1 to 90 whose Italian ordinal starts with a vowel. 18 is not among
  // them (diciottesimo), nor is 90 (novantesimo).
  const bool vowel = draw == 8 || draw == 11 || (draw >= 80 && draw <= 89);
  return (vowel ? to_vowel : to) + std::to_string(draw) + "° numero";
}

}  // namespace

const RuleSet& RuleSetOf(RuleSetId id) { return kRules[static_cast<int>(id)]; }

// The match is exact, letter case included, unlike PrizeNamed: "Tombola" is not found.
std::optional<RuleSetId> RuleSetNamed(std::string_view name) {
  for (const RuleSet& rules : kRules) {
    if (name == rules.name) return rules.id;
  }
  return std::nullopt;
}

const char* PrizeName(Prize prize) { return TextsOf(prize).name; }

std::optional<Prize> PrizeNamed(std::string_view name) {
  // Typed as a person says it ("Full house", "due linee"): letters of
  // either case, and a space or an underscore for the dash.
  std::string id;
  // Only ASCII capitals are lowered; other bytes pass unchanged. "Due_Linee" becomes "due-linee"
  // and matches the Italian name of kTwoLines.
  for (const char c : name) {
    id += c == ' ' || c == '_'   ? '-'
          : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                 : c;
  }
  for (int p = 0; p < kPrizeKinds; ++p) {
    const PrizeTexts& texts = kTexts[p];
    if (id == texts.name ||
        (texts.italian_name != nullptr && id == texts.italian_name)) {
      return static_cast<Prize>(p);
    }
  }
  return std::nullopt;
}

const char* PrizeTitle(Prize prize) { return TextsOf(prize).title; }

const char* PrizeWithArticle(Prize prize) {
  return TextsOf(prize).with_article;
}

const char* PrizeAlreadyWon(Prize prize) { return TextsOf(prize).already_won; }

PrizeNeed PrizeNeedOf(Prize prize) { return TextsOf(prize).need; }

bool PlaysPrize(const RuleSet& rules, Prize prize) {
  for (const Prize p : rules.prizes) {
    if (p == prize) return true;
  }
  // An empty `later` equals no prize, so bingo ends in false here. For tombola the tombolino gives
  // true even on a night that does not play it; the caller has to check that itself.
  return rules.later == prize;
}

const char* PrizeTitle(Prize prize, Language language) {
  return language == Language::kEnglish
             ? kEnglish[static_cast<int>(prize)].title
             : PrizeTitle(prize);
}

const char* PrizeWithArticle(Prize prize, Language language) {
  return language == Language::kEnglish
             ? kEnglish[static_cast<int>(prize)].with_article
             : PrizeWithArticle(prize);
}

const char* PrizeAlreadyWon(Prize prize, Language language) {
  return language == Language::kEnglish
             ? kEnglish[static_cast<int>(prize)].already_won
             : PrizeAlreadyWon(prize);
}

std::string AtDraw(const RuleSet& rules, int draw, Language language) {
  // Any language but English takes the Italian overload with two arguments.
  if (language != Language::kEnglish) return AtDraw(rules, draw);
  return rules.dates_by_ordinal ? "on the " + EnglishOrdinal(draw) + " number"
                                : "at draw " + std::to_string(draw);
}

std::string FromDraw(const RuleSet& rules, int draw, Language language) {
  if (language != Language::kEnglish) return FromDraw(rules, draw);
  return rules.dates_by_ordinal ? "from the " + EnglishOrdinal(draw) + " number"
                                : "from draw " + std::to_string(draw);
}

std::string AtDraw(const RuleSet& rules, int draw) {
  // Each prefix brings its own space or apostrophe, as Ordinal adds nothing between it and the
  // number: "al " gives "al 18° numero", "all'" gives "all'8° numero".
  return rules.dates_by_ordinal ? Ordinal("al ", "all'", draw)
                                : "all'estrazione " + std::to_string(draw);
}

std::string FromDraw(const RuleSet& rules, int draw) {
  return rules.dates_by_ordinal ? Ordinal("dal ", "dall'", draw)
                                : "dall'estrazione " + std::to_string(draw);
}

}  // namespace cartelle
