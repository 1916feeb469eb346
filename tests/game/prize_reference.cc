// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "prize_reference.h"

#include <algorithm>
#include <random>
#include <string>

namespace cartelle {

// Recounts a game's prizes from nothing and makes up random sold lists, so that tests have results
// to hold other code against. ReferencePrizes goes through the draws in order, counts each sold
// card again over all the draws so far, and adds a prize to the wins the first time a card has it.
// RandomSold writes serials and ranges as text and lets ParseSoldCards turn them into the set.
std::vector<PrizeWin> ReferencePrizes(std::span<const RegisterEntry> cards,
                                      std::span<const int> drawn,
                                      const GameRules& rules) {
  std::vector<PrizeWin> wins;
  std::vector<uint32_t> tombola_winners;
  for (size_t d = 1; d <= drawn.size(); ++d) {
    const std::span<const int> so_far = drawn.first(d);
    std::vector<std::vector<uint32_t>> now(6);
    for (const RegisterEntry& entry : cards) {
      if (!rules.sold.Contains(entry.serial)) continue;
      int best_row = 0;
      int on_card = 0;
      for (int row = 0; row < 3; ++row) {
        const int hits = RowHits(entry.card, row, so_far);
        best_row = std::max(best_row, hits);
        on_card += hits;
      }
      // Index p is the Prize value and p + 2 the hits it needs in one row, so a best row of 3
      // enters the card for the ambo and the terno alike.
      for (int p = 0; p < 4; ++p) {
        if (best_row >= p + 2) now[p].push_back(entry.serial);
      }
      if (on_card == 15) {
        now[4].push_back(entry.serial);
        if (!std::count(tombola_winners.begin(), tombola_winners.end(),
                        entry.serial)) {
          now[5].push_back(entry.serial);
        }
      }
    }
    for (int p = 0; p < (rules.tombolino ? 6 : 5); ++p) {
      const bool won = std::any_of(wins.begin(), wins.end(), [&](auto& win) {
        return win.prize == static_cast<Prize>(p);
      });
      // The tombolino is never won at the tombola's own draw.
      if (won || now[p].empty() || (p == 5 && tombola_winners.empty())) {
        continue;
      }
      std::sort(now[p].begin(), now[p].end());
      wins.push_back(
          {static_cast<Prize>(p), static_cast<int>(d), drawn[d - 1], now[p]});
    }
    // Filled after the prize loop, so at the tombola's own draw the list is still empty and
    // now[5], which then holds all the full cards, is passed over.
    for (const PrizeWin& win : wins) {
      if (win.prize == Prize::kTombola) tombola_winners = win.serials;
    }
  }
  // Wins were added by draw, and a terno may come before the ambo.
  std::sort(wins.begin(), wins.end(), [](const PrizeWin& a, const PrizeWin& b) {
    return a.prize < b.prize;
  });
  return wins;
}

SoldCards RandomSold(std::mt19937& engine, uint32_t top) {
  if (engine() % 4 == 0) return SoldCards();
  std::string text;
  const int pieces = 1 + static_cast<int>(engine() % 4);
  for (int i = 0; i < pieces; ++i) {
    const uint32_t a = 1 + engine() % top;
    const uint32_t b = 1 + engine() % top;
    text += std::to_string(std::min(a, b));
    if (engine() % 3 != 0) text += "-" + std::to_string(std::max(a, b));
    text += ", ";
  }
  return ParseSoldCards(text).sold;
}

}  // namespace cartelle
