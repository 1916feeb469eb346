// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cards/card_register.h"
#include "game/card_verdict.h"
#include "game/prize_check.h"

namespace cartelle {

// The prizes of a night kept up to date draw by draw, for the caller's
// board: each draw and each undo touches only the cards that hold the number
// (a sixth of them), not the whole register, so that with a million cards a
// draw costs about a millisecond. At every moment prizes() is exactly what
// CheckPrizes(cards(), drawn(), rules()) would give, and Judge() what
// JudgeClaim() would say.
//
// A board holds one tracker per open register:
//   PrizeTracker tracker(CardRegister::Load(path), rules);  // opening
//   tracker.Restart(game.drawn());        // a resumed game's draws
//   tracker.Draw(game.Draw(random));      // each draw, after Game's
//   game.Undo(); tracker.Undo();          // each undo
//   tracker.prizes();                     // the prize panel, the save
//   tracker.PrizeInPlay();                // "In palio: la quaterna"
//   tracker.Judge(serial, tracker.PrizeOfLastDraw());  // "Verifica"
//   tracker.SetRules(rules);              // sold cards or tombolino changed
// It owns the register it was given; cards() gives it back. Its index and
// counts take about 20 bytes a card besides the register's own.
class PrizeTracker {
 public:
  explicit PrizeTracker(CardRegister cards, GameRules rules = {});

  const CardRegister& cards() const { return cards_; }
  const GameRules& rules() const { return rules_; }
  std::span<const int> drawn() const { return drawn_; }

  // Every prize reached so far, in prize order, as CheckPrizes gives them.
  const std::vector<PrizeWin>& prizes() const { return prizes_; }

  // Adds `number` as the next draw. Throws RunError, changing nothing, for
  // a number outside 1 to 90 or already drawn.
  void Draw(int number);

  // Takes back the last draw, and the prizes it won; nothing when no number
  // is drawn.
  void Undo();

  // Forgets every draw, then draws `drawn` in order (none for a new game).
  // Throws RunError as Draw does, and then holds no draw at all.
  void Restart(std::span<const int> drawn);

  // Plays by `rules` from now on, and counts the draws so far again by them.
  // Which cards were sold matters only at the draws that reach a prize, so
  // the count is about as dear as drawing them all again.
  void SetRules(GameRules rules);

  // The prize the hall plays for now; nullopt once every prize is won.
  std::optional<Prize> PrizeInPlay() const;

  // The prize that the last number drawn played for: what a player who
  // shouts at once claims, even when that number won it (the ambo before
  // any draw). A board judges this by default.
  std::optional<Prize> PrizeOfLastDraw() const;

  // JudgeClaim for the card with `serial` of this register, under rules()
  // and with the draws so far.
  ClaimVerdict Judge(uint32_t serial, std::optional<Prize> prize) const;

 private:
  // Per card, the drawn numbers in each of its three rows and in all.
  struct Hits {
    std::array<uint8_t, 3> rows{};
    uint8_t total = 0;
  };

  // Calls `visit(card, row)` for every card that holds `number`, with the
  // row (0 to 2) where it holds it, in the order of the register.
  template <typename Visit>
  void ForEachHolder(int number, Visit visit) const;

  void Apply(int number);  // counts a draw, already in drawn_
  void Recount();          // from nothing, by rules_, over drawn_

  CardRegister cards_;
  GameRules rules_;
  std::vector<int> drawn_;
  std::array<bool, 91> is_drawn_{};
  std::vector<PrizeWin> prizes_;
  std::vector<Hits> hits_;          // one per card, in register order
  std::vector<uint8_t> competing_;  // 1 for a card of rules_.sold

  // For each number, the cards that hold it as a run of LEB128 values in
  // index_, from offsets_[number] to offsets_[number + 1]: each value is
  // (card - previous card - 1) * 4 + row, so that most take one byte.
  std::vector<uint8_t> index_;
  std::array<size_t, 92> offsets_{};
};

}  // namespace cartelle
