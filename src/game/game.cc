// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/game.h"

#include <string>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {

// Keeps the draws twice: a list in the order drawn and a table by number for quick lookup.
// Additions, whether from a saved game, a random draw or the host, go through Mark, which changes
// both together; Undo and NewGame do the same for removals, so the two agree.
Game::Game(std::span<const int> drawn) {
  for (const int number : drawn) {
    if (!Mark(number)) {
      throw RunError(
          Message("Il numero {} non può essere la prossima estrazione.",
                  std::to_string(number)));
    }
  }
}

int Game::Draw(RandomSource& random) {
  if (finished())
    throw RunError(Message("Tutti i 90 numeri sono già estratti."));
  const float v = random.NextRandom();
  // Written as a negated range so that a NaN, which fails the comparisons, is refused too.
  if (!(v >= 0.0f && v < 1.0f)) {
    throw RunError(Message("La sorgente casuale ha dato {}, fuori da [0, 1).",
                           std::to_string(v)));
  }
  // With 24-bit values over at most 90 numbers, no number is more likely
  // than another by more than one part in 186,000.
  const int remaining = kNumbers - count();
  int position = static_cast<int>(static_cast<double>(v) * remaining);
  if (position >= remaining) position = remaining - 1;
  for (int number = 1; number <= kNumbers; ++number) {
    if (is_drawn_[number]) continue;
    // Counts down over the undrawn numbers: with 1 and 3 drawn and position 2, it passes 2 and 4
    // and takes 5.
    if (position-- == 0) {
      Mark(number);
      return number;
    }
  }
  throw RunError(Message("Nessun numero rimasto da estrarre."));
}

bool Game::Mark(int number) {
  if (number < 1 || number > kNumbers || is_drawn_[number]) return false;
  drawn_.push_back(number);
  is_drawn_[number] = true;
  return true;
}

int Game::Undo() {
  if (drawn_.empty()) return 0;
  const int number = drawn_.back();
  drawn_.pop_back();
  is_drawn_[number] = false;
  return number;
}

void Game::NewGame() {
  drawn_.clear();
  is_drawn_.fill(false);
}

}  // namespace cartelle
