// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <random>
#include <span>
#include <vector>

#include "cards/card_register.h"
#include "game/prize_check.h"

namespace cartelle {

// The winners the slow way, straight from the rules of the game rules.game
// (tombola or bingo90): after each draw, count every competing card's drawn
// numbers row by row, and note each prize the first time some card has it;
// the tombolino at the first later draw at which a card that is not among
// the tombola's winners is full.
std::vector<PrizeWin> ReferencePrizes(std::span<const RegisterEntry> cards,
                                      std::span<const int> drawn,
                                      const GameRules& rules);

// A night the slow way, as a list of draws each with the cards that were in
// play when it was made: which cards compete is noted at the draw, never
// worked out afterwards, and the prizes are counted from nothing each time.
// At each draw, each prize not yet won goes to every card then in play that
// has it (numbers drawn before the card joined count on it too); the
// tombolino to those full at a later draw than the tombola's that did not
// take the tombola.
class ReferenceNight {
 public:
  ReferenceNight(std::vector<RegisterEntry> cards, GameRules rules);

  void Draw(int number);
  void Undo();
  // From the next draw on.
  void SetRules(GameRules rules) { rules_ = std::move(rules); }
  void AddCards(std::span<const RegisterEntry> cards);

  std::span<const int> drawn() const { return drawn_; }
  const std::vector<RegisterEntry>& cards() const { return cards_; }
  const GameRules& rules() const { return rules_; }
  // Whether the card with `serial` was in play at draw `draw` (1-based).
  bool InPlayAt(uint32_t serial, int draw) const;
  std::vector<PrizeWin> Prizes() const;

 private:
  struct Draw_ {
    int number;
    std::vector<uint32_t> in_play;  // ascending
    bool tombolino;
  };
  std::vector<RegisterEntry> cards_;
  GameRules rules_;
  std::vector<int> drawn_;
  std::vector<Draw_> draws_;
};

// A random list of sold cards among serials 1 to `top`: every card about
// one time in four, else a few ranges and single serials.
SoldCards RandomSold(std::mt19937& engine, uint32_t top);

}  // namespace cartelle
