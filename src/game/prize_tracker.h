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
#include "game/rule_set.h"

namespace cartelle {

// The counts behind a night's prizes, kept draw by draw for a register of
// any size: each draw and each undo touches only the cards that hold the
// number (a sixth of them), not the whole register, so that with a million
// cards a draw costs about a millisecond. It keeps no draws and no rules:
// the night (Night) owns those, tells it each number drawn or taken back
// and which cards compete, and keeps the prizes the counts find.
//   PrizeTracker tracker(CardRegister::Load(path));
//   tracker.SetCompeting(flags);                    // who competes now
//   winners = tracker.Draw(number, open, false);    // each draw
//   tracker.Undo(number);                           // each undo, last first
// It owns the register it was given; cards() gives it back. Its index and
// counts take about 20 bytes a card besides the register's own.
class PrizeTracker {
 public:
  explicit PrizeTracker(CardRegister cards);

  const CardRegister& cards() const { return cards_; }

  // Which cards compete from the next draw on: one flag per card, in the
  // register's order (1: competes).
  void SetCompeting(std::vector<uint8_t> competing);

  // What a draw may still win: the game's rules, the prizes not yet won
  // (the later prize, the tombolino, only once the prize it follows was won
  // at an earlier draw), and who won that prize, ascending, who cannot take
  // the later one too.
  struct Open {
    const RuleSet* rules = &RuleSetOf(RuleSetId::kTombola);
    std::array<bool, kPrizeKinds> prizes{};
    std::span<const uint32_t> later_excluded;
  };

  // Counts `number` (1 to 90, not counted yet) as drawn, and returns, by
  // prize, the serials (ascending) of the competing cards that have an open
  // prize now: among the cards that hold `number`, or among every card with
  // `every_card`, as after a change of the cards that compete, when a card
  // may join with a prize already on it.
  std::array<std::vector<uint32_t>, kPrizeKinds> Draw(int number,
                                                      const Open& open,
                                                      bool every_card);

  // Takes back `number`, the last number counted.
  void Undo(int number);

  // Counts no number drawn.
  void Clear();

 private:
  // Per card, the drawn numbers in each of its three rows.
  struct Hits {
    std::array<uint8_t, 3> rows{};
  };

  // Calls `visit(card, row)` for every card that holds `number`, with the
  // row (0 to 2) where it holds it, in the order of the register.
  template <typename Visit>
  void ForEachHolder(int number, Visit visit) const;

  CardRegister cards_;
  std::vector<Hits> hits_;          // one per card, in register order
  std::vector<uint8_t> competing_;  // 1 for a card that competes

  // For each number, the cards that hold it as a run of LEB128 values in
  // index_, from offsets_[number] to offsets_[number + 1]: each value is
  // (card - previous card - 1) * 4 + row, so that most take one byte.
  std::vector<uint8_t> index_;
  std::array<size_t, 92> offsets_{};
};

}  // namespace cartelle
