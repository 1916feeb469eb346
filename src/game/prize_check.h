// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cards/card_register.h"
#include "cards/number_card.h"

namespace cartelle {

// The prizes of a tombola, in the order they are won: ambo, terno, quaterna
// and cinquina are 2, 3, 4 and 5 drawn numbers in one row of a card; tombola
// is all 15 numbers of a card.
enum class Prize { kAmbo, kTerno, kQuaterna, kCinquina, kTombola };

inline constexpr Prize kPrizes[] = {Prize::kAmbo, Prize::kTerno,
                                    Prize::kQuaterna, Prize::kCinquina,
                                    Prize::kTombola};

// "ambo", "terno", "quaterna", "cinquina", "tombola".
const char* PrizeName(Prize prize);

// The drawn numbers in one row, or on the whole card, that win `prize`.
int NumbersFor(Prize prize);

// Who won a prize: the first draw at which some card reached it and every
// card that reached it at that same draw.
struct PrizeWin {
  Prize prize = Prize::kAmbo;
  int draw = 0;                   // 1-based position in the draw order
  int number = 0;                 // the number drawn then
  std::vector<uint32_t> serials;  // ascending

  bool operator==(const PrizeWin&) const = default;
};

// Every prize that some card reached, in prize order. `drawn` holds the
// numbers in the order drawn; a number outside 1 to 90 or drawn twice throws
// RunError (callers that take numbers from a user check them first).
std::vector<PrizeWin> CheckPrizes(std::span<const RegisterEntry> cards,
                                  std::span<const int> drawn);
std::vector<PrizeWin> CheckPrizes(const CardRegister& cards,
                                  std::span<const int> drawn);

// How many numbers of `row` of `card` are among `drawn`.
int RowHits(const NumberCard& card, int row, std::span<const int> drawn);

}  // namespace cartelle
