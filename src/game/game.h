// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <span>
#include <vector>

#include "cards/card_generator.h"

namespace cartelle {

// The numbers of one game of tombola, in the order they left the bag. A
// number comes from the program's fair draw or is marked by the host who
// draws from a real bag; either way it counts the same.
class Game {
 public:
  static constexpr int kNumbers = 90;

  Game() = default;
  // A game that continues from `drawn` (numbers 1 to 90, none twice, as a
  // saved game holds them); anything else throws RunError.
  explicit Game(std::span<const int> drawn);

  // Draws one of the numbers not yet drawn, each equally likely, and returns
  // it. Takes one value v of `random` and picks the remaining number at
  // position floor(v * remaining) in ascending order. Throws RunError when
  // all 90 are drawn or when v lies outside [0, 1).
  int Draw(RandomSource& random);

  // Adds `number` as the next draw; false, changing nothing, when it is
  // already drawn, when it lies outside 1 to 90 or when the game is over.
  bool Mark(int number);

  // Takes back the last draw and returns its number; 0 when nothing is
  // drawn.
  int Undo();

  // Empties the game.
  void NewGame();

  std::span<const int> drawn() const { return drawn_; }
  int count() const { return static_cast<int>(drawn_.size()); }
  bool IsDrawn(int number) const {
    return number >= 1 && number <= kNumbers && is_drawn_[number];
  }
  bool finished() const { return count() == kNumbers; }
  // The number drawn last, 0 before the first draw.
  int last() const { return drawn_.empty() ? 0 : drawn_.back(); }

 private:
  std::vector<int> drawn_;
  std::array<bool, kNumbers + 1> is_drawn_{};
};

}  // namespace cartelle
