// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/language.h"

namespace cartelle {

// Every prize either game plays for. The tombola's: ambo, terno, quaterna
// and cinquina are 2, 3, 4 and 5 drawn numbers in one row of a card; tombola
// is all 15 numbers of a card; the tombolino, which a house may play for as
// well, is the second tombola: the first later draw at which another card
// has all 15 numbers. The 90-ball bingo's: one line is one full row, two
// lines two full rows of the same ticket, full house all three rows.
enum class Prize {
  kAmbo,
  kTerno,
  kQuaterna,
  kCinquina,
  kTombola,
  kTombolino,
  kOneLine,
  kTwoLines,
  kFullHouse,
};
inline constexpr int kPrizeKinds = 9;

// Every prize there is, in the order of Prize.
inline constexpr Prize kPrizes[] = {
    Prize::kAmbo,     Prize::kTerno,    Prize::kQuaterna,
    Prize::kCinquina, Prize::kTombola,  Prize::kTombolino,
    Prize::kOneLine,  Prize::kTwoLines, Prize::kFullHouse};

// What a prize needs on one card: `rows` of its three rows with at least
// `numbers` drawn numbers each (all 15: three rows of five).
struct PrizeNeed {
  int rows = 1;
  int numbers = 2;

  bool operator==(const PrizeNeed&) const = default;
};

// The game a night plays. Tombola is the default, and the game of a saved
// game that does not say.
enum class RuleSetId { kTombola, kBingo90 };
inline constexpr RuleSetId kRuleSets[] = {RuleSetId::kTombola,
                                          RuleSetId::kBingo90};

// A game's rules as data: the prizes in the order they are played for, what
// each needs (PrizeNeedOf), the later prize a house may add, and the calls
// the caller says after each number. Every prize needs at least what the one
// before it needs, so that a card reaches them in order.
struct RuleSet {
  RuleSetId id;
  const char* name;   // "tombola", "bingo90": the saved game, --rules
  const char* title;  // "Tombola", "Bingo 90": the board's choice
  std::span<const Prize> prizes;  // in order, without the later prize
  // The prize a house may play for after the last one, to cards that did
  // not take it, at a later draw, with the same need (the tombolino).
  std::optional<Prize> later;
  // `prizes` then `later`, when the later prize is played.
  std::span<const Prize> prizes_with_later;
  // The calls' file name, in the program's data folder (and in the user's
  // cartelle-tombola folder, read first): one name per number, 1 to 90.
  const char* calls_file;
  // The language the calls are in: the smorfia's names are Neapolitan
  // Italian, bingo's calls English. They are shown and said only in their
  // own language; in another, each number is called by itself.
  Language calls_language;
  // The share of the pot, in percent, of each prize of `prizes`, and of
  // `prizes` then `later` when the later prize is played.
  std::span<const int> shares;
  std::span<const int> shares_with_later;
  // How a sentence dates a prize: "all'estrazione 34" and "dall'estrazione
  // 34" for tombola, "al 18° numero" and "dal 18° numero" for bingo.
  bool dates_by_ordinal;
};

const RuleSet& RuleSetOf(RuleSetId id);

// The rule set named `name` ("tombola", "bingo90"); nullopt otherwise.
std::optional<RuleSetId> RuleSetNamed(std::string_view name);

// "ambo", ..., "tombolino", "one-line", "two-lines", "full-house": the id
// in the --check CSV, in --prize and in the saved game, the same in every
// language.
const char* PrizeName(Prize prize);

// The prize with that id, or with its name in Italian words ("linea",
// "due-linee", "cartella-piena"), in either case and with spaces for the
// dashes ("Full house", "due linee"); nullopt for any other text.
std::optional<Prize> PrizeNamed(std::string_view name);

// The prize as the board lists it: "Ambo", ..., "Una linea", "Due linee",
// "Cartella piena".
const char* PrizeTitle(Prize prize);

// The name with its article, as a sentence says it: "l'ambo", "il terno",
// "la quaterna", "la cinquina", "la tombola", "il tombolino", "una linea",
// "due linee", "la cartella piena".
const char* PrizeWithArticle(Prize prize);

// "è già stata vinta", "è già stato vinto", "sono già state vinte": what a
// sentence says of the prize once someone else took it.
const char* PrizeAlreadyWon(Prize prize);

// The same in English, for the English catalogue: "Ambo", "One line",
// "Full house"; "the ambo", "one line", "a full house"; "was already won",
// "were already won". Tombola's prizes keep their Italian names.
const char* PrizeTitle(Prize prize, Language language);
const char* PrizeWithArticle(Prize prize, Language language);
const char* PrizeAlreadyWon(Prize prize, Language language);

PrizeNeed PrizeNeedOf(Prize prize);

// Whether `rules` plays `prize`, with the later prize or without.
bool PlaysPrize(const RuleSet& rules, Prize prize);

// When a prize was reached or won, as a sentence says it: "all'estrazione
// 34" or "al 34° numero" (AtDraw), "dall'estrazione 34" or "dal 34° numero"
// (FromDraw).
std::string AtDraw(const RuleSet& rules, int draw);
std::string FromDraw(const RuleSet& rules, int draw);
// In English: "at draw 34" and "from draw 34", "on the 18th number" and
// "from the 18th number".
std::string AtDraw(const RuleSet& rules, int draw, Language language);
std::string FromDraw(const RuleSet& rules, int draw, Language language);

}  // namespace cartelle
