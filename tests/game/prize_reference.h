// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <random>
#include <span>
#include <vector>

#include "cards/card_register.h"
#include "game/prize_check.h"

namespace cartelle {

// The winners the slow way, straight from the rules: after each draw, count
// every competing card's drawn numbers row by row, and note each prize the
// first time some card has it; the tombolino at the first later draw at
// which a card that is not among the tombola's winners is full.
std::vector<PrizeWin> ReferencePrizes(std::span<const RegisterEntry> cards,
                                      std::span<const int> drawn,
                                      const GameRules& rules);

// A random list of sold cards among serials 1 to `top`: every card about
// one time in four, else a few ranges and single serials.
SoldCards RandomSold(std::mt19937& engine, uint32_t top);

}  // namespace cartelle
