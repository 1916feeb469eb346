// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"
#include "game/prize_check.h"
#include "game/rule_set.h"

namespace cartelle {

// Money, in euro cents: amounts are added and split in whole cents, so that
// what the winners take adds up to the pot to the cent.
using Cents = int64_t;

// "12,50 €": how the board, the hall and a sentence write an amount.
std::string EuroText(Cents amount);
// The same in `language`: "12,50 €" in Italian, "€12.50" in English.
std::string EuroText(Cents amount, Language language);
// "12.50": how the CSV of --check writes it.
std::string CentsText(Cents amount);

// The amount the operator typed: "12", "12,5", "12.50", "1.250,00" is not
// taken (no thousands separators); at most two decimals, up to a million
// euro. Nullopt for anything else.
std::optional<Cents> ReadAmount(std::string_view text);

// What one prize takes of the pot: a share, in hundredths of a percent
// (1000 is 10 %), or a fixed amount.
struct PrizeShare {
  Prize prize = Prize::kAmbo;
  bool fixed = false;
  int64_t value = 0;  // hundredths of a percent, or cents when `fixed`

  bool operator==(const PrizeShare&) const = default;
};

// The night's pot: the price of a card, or of a strip of six, and what each
// prize takes. Without shares, each prize of the game takes its default
// share (RuleSet::shares). With a price of 0 there is no pot.
struct PotRules {
  Cents price = 0;
  bool per_strip = false;          // the price is of a strip of six cards
  std::vector<PrizeShare> shares;  // in prize order; empty: the defaults

  bool operator==(const PotRules&) const = default;
};

// The text of shares as the operator types them and the saved game keeps
// them: "ambo=10%, terno=15%, tombola=50" (a bare number is a fixed amount
// in euro); prize names as --prize takes them. "" for the defaults.
std::string SharesText(std::span<const PrizeShare> shares);

struct SharesReading {
  std::vector<PrizeShare> shares;  // in prize order
  std::string error;  // one sentence without a final stop; "" if read
};
// Reads that text for a game by `rules` (its prizes and its later one, which
// takes its share only while it is played): each prize at most once,
// percentages adding up to at most 100 %. "" reads as the defaults.
SharesReading ParseShares(std::string_view text, const RuleSet& rules);

// The game's own shares, in percent, of the prizes `rules` play for.
std::vector<PrizeShare> DefaultShares(const GameRules& rules);

// What the pot comes to with `cards_sold` cards sold: the price times the
// cards, or times the strips (a strip begun counts whole, as it was sold
// whole).
Cents PotTotal(const PotRules& pot, int64_t cards_sold);

// What each prize of PrizesOf(rules) takes of a pot of `total`, in prize
// order (nothing for a prize without a share): its
// share rounded down to the cent, or its fixed amount; the cents the
// rounding leaves go to the last prize that takes a share, so that shares
// of 100 % share out the whole pot.
struct PrizeAmount {
  Prize prize = Prize::kAmbo;
  Cents amount = 0;

  bool operator==(const PrizeAmount&) const = default;
};
std::vector<PrizeAmount> PrizeAmounts(const PotRules& pot,
                                      const GameRules& rules, Cents total);

// A prize's amount split among its winners (serials ascending): the same
// to each, in whole cents; the cents left over go to the lowest serial,
// which the sentence names.
struct Split {
  Cents each = 0;       // what every winner takes
  Cents remainder = 0;  // what the first (lowest serial) takes besides
};
Split SplitAmount(Cents amount, size_t winners);

// What the winner at `index` of `win` (in serial order) takes.
inline Cents WinnerAmount(const Split& split, size_t index) {
  return split.each + (index == 0 ? split.remainder : 0);
}

// What each winner of `win` takes, in the order of win.serials, when the
// prize comes to `amount`.
std::vector<Cents> WinnerAmounts(const PrizeWin& win, Cents amount);

// The prize's amount as the prize list says it: "100,00 €" for one winner,
// "50,00 € ciascuna", "33,33 € ciascuna, 0,01 € di resto alla cartella 12";
// in English "€33.33 each, €0.01 left over to ticket 12".
std::string PayoutText(const PrizeWin& win, Cents amount);
// The same for a prize of `winners` cards, the lowest of them `first`.
std::string PayoutText(Cents amount, size_t winners, uint32_t first);

// What the winner `serial` takes, as a claim's verdict ends: ": 33,34 €",
// ": 33,34 € con il resto di 0,01 €" for the lowest serial of a split that
// leaves cents over.
// In English: ": €33.34", ": €33.34 with the €0.01 left over".
std::string TakesPhrase(const PrizeWin& win, Cents amount, uint32_t serial,
                        Language language = Language::kItalian);

// The amount of `prize` among `amounts`; 0 for a prize that takes nothing.
Cents AmountOf(std::span<const PrizeAmount> amounts, Prize prize);

}  // namespace cartelle
