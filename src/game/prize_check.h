// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cards/card_register.h"
#include "cards/number_card.h"
#include "game/rule_set.h"
#include "game/sold_cards.h"

namespace cartelle {

// What a night plays: which cards compete, whether the later prize (the
// tombolino) is played for, and by which game's rules. The default is every
// card, no tombolino, tombola. The game stays the same all night: only
// `sold` and `tombolino` change between draws.
struct GameRules {
  SoldCards sold;
  bool tombolino = false;
  RuleSetId game = RuleSetId::kTombola;

  const RuleSet& set() const { return RuleSetOf(game); }

  bool operator==(const GameRules&) const = default;
};

// Rules that a night plays by from the draw after `after` (0: from the
// first), until later rules take their place.
struct RulesFrom {
  int after = 0;
  GameRules rules;

  bool operator==(const RulesFrom&) const = default;
};

// Cards added to the register after draw `after`: they are in play from
// the next draw on, by their serials.
struct LateCards {
  int after = 0;
  SoldCards serials;

  bool operator==(const LateCards&) const = default;
};

// The prizes `rules` play for, in order: the game's, and its later prize
// (the tombolino) when it has one and rules.tombolino is on.
std::span<const Prize> PrizesOf(const GameRules& rules);

// Who won a prize: the first draw at which some competing card reached it
// and every competing card that reached it at that same draw.
struct PrizeWin {
  Prize prize = Prize::kAmbo;
  int draw = 0;                   // 1-based position in the draw order
  int number = 0;                 // the number drawn then
  std::vector<uint32_t> serials;  // ascending

  bool operator==(const PrizeWin&) const = default;
};

// Every prize that some competing card reached, in prize order. `drawn`
// holds the numbers in the order drawn; a number outside 1 to 90 or drawn
// twice throws RunError (callers that take numbers from a user check them
// first). Only the cards of rules.sold compete; with rules.tombolino the
// later prize (the tombolino) goes to the competing cards that reach the
// last prize's need at the first draw after that prize's at which any does,
// so that a card full at the tombola's own draw shares the tombola and never
// takes the tombolino.
std::vector<PrizeWin> CheckPrizes(std::span<const RegisterEntry> cards,
                                  std::span<const int> drawn,
                                  const GameRules& rules = {});
std::vector<PrizeWin> CheckPrizes(const CardRegister& cards,
                                  std::span<const int> drawn,
                                  const GameRules& rules = {});

// The prize in play after the first `draws` draws: the first prize of
// PrizesOf(rules) that no win of `prizes` (as CheckPrizes gives them) took
// at one of those draws; nullopt once every prize is won.
//   With draws = the number of draws so far, it is what the hall plays for
//   now ("In palio: la quaterna").
//   With draws = that number less one, it is the prize that the last number
//   played for: the one a player who shouts at once is claiming, even when
//   that very number won it.
std::optional<Prize> PrizeInPlay(std::span<const PrizeWin> prizes,
                                 const GameRules& rules, int draws);

// The draw (1-based) of a number that is not drawn, later than any.
inline constexpr int kNotDrawn = 1 << 30;

// The draw at which each number 1 to 90 came out, kNotDrawn for the others
// (and for index 0). Throws RunError for a number outside 1 to 90 or drawn
// twice.
std::array<int, 91> DrawOfEachNumber(std::span<const int> drawn);

// The draw at which `card` reached each prize's need, indexed by Prize,
// kNotDrawn for those it has not; `draw_of` as DrawOfEachNumber gives it.
// The later prize's is that of the prize it follows.
std::array<int, kPrizeKinds> ReachDraws(const NumberCard& card,
                                        const std::array<int, 91>& draw_of);

// The rows (0 to 2) of `card` in the order they reached `numbers` drawn
// numbers, each with the draw at which it did (kNotDrawn for a row that has
// not), earliest first.
struct RowReach {
  int row;
  int draw;
};
std::array<RowReach, 3> RowsByReach(const NumberCard& card, int numbers,
                                    const std::array<int, 91>& draw_of);

// How many numbers of `row` of `card` are among `drawn`.
int RowHits(const NumberCard& card, int row, std::span<const int> drawn);

}  // namespace cartelle
