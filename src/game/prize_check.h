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
#include "game/sold_cards.h"

namespace cartelle {

// The prizes of a tombola, in the order they are won: ambo, terno, quaterna
// and cinquina are 2, 3, 4 and 5 drawn numbers in one row of a card; tombola
// is all 15 numbers of a card. The tombolino, which a house may play for as
// well, is the second tombola: the first later draw at which another card
// has all 15 numbers. Prizes are won in this order (ties at one draw aside),
// since a card reaches each row prize on its way to the next.
enum class Prize { kAmbo, kTerno, kQuaterna, kCinquina, kTombola, kTombolino };

// Every prize there is, in order.
inline constexpr Prize kPrizes[] = {Prize::kAmbo,     Prize::kTerno,
                                    Prize::kQuaterna, Prize::kCinquina,
                                    Prize::kTombola,  Prize::kTombolino};

// "ambo", "terno", "quaterna", "cinquina", "tombola", "tombolino": the name
// in the --check CSV, in --prize and in the saved game.
const char* PrizeName(Prize prize);

// The prize with that name; nullopt for any other text.
std::optional<Prize> PrizeNamed(std::string_view name);

// The name with its article, as a sentence says it: "l'ambo", "il terno",
// "la quaterna", "la cinquina", "la tombola", "il tombolino".
const char* PrizeWithArticle(Prize prize);

// The drawn numbers in one row, or on the whole card, that win `prize`.
int NumbersFor(Prize prize);

// What a night plays: which cards compete, and whether the tombolino is
// played for. The default is every card and no tombolino.
struct GameRules {
  SoldCards sold;
  bool tombolino = false;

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

// The prizes `rules` play for, in order: five, or six with the tombolino.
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
// tombolino goes to the competing cards that are full at the first draw
// after the tombola's at which any is, so that a card full at the tombola's
// own draw shares the tombola and never takes the tombolino.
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

// The draws at which `card` reached ambo, terno, quaterna, cinquina and
// tombola (all 15 numbers), indexed by Prize, kNotDrawn for those it has
// not; `draw_of` as DrawOfEachNumber gives it.
std::array<int, 5> ReachDraws(const NumberCard& card,
                              const std::array<int, 91>& draw_of);

// How many numbers of `row` of `card` are among `drawn`.
int RowHits(const NumberCard& card, int row, std::span<const int> drawn);

}  // namespace cartelle
