// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "prize_reference.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace cartelle {

std::vector<PrizeWin> ReferencePrizes(std::span<const RegisterEntry> cards,
                                      std::span<const int> drawn,
                                      const GameRules& rules) {
  ReferenceNight night(std::vector<RegisterEntry>(cards.begin(), cards.end()),
                       rules);
  for (const int number : drawn) night.Draw(number);
  return night.Prizes();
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

ReferenceNight::ReferenceNight(std::vector<RegisterEntry> cards,
                               GameRules rules)
    : cards_(std::move(cards)), rules_(std::move(rules)) {}

void ReferenceNight::Draw(int number) {
  Draw_ draw{number, {}, rules_.tombolino};
  for (const RegisterEntry& entry : cards_) {
    if (rules_.sold.Contains(entry.serial))
      draw.in_play.push_back(entry.serial);
  }
  std::sort(draw.in_play.begin(), draw.in_play.end());
  drawn_.push_back(number);
  draws_.push_back(std::move(draw));
}

void ReferenceNight::Undo() {
  if (drawn_.empty()) return;
  drawn_.pop_back();
  draws_.pop_back();
}

void ReferenceNight::AddCards(std::span<const RegisterEntry> cards) {
  cards_.insert(cards_.end(), cards.begin(), cards.end());
}

bool ReferenceNight::InPlayAt(uint32_t serial, int draw) const {
  const std::vector<uint32_t>& in_play = draws_[draw - 1].in_play;
  return std::binary_search(in_play.begin(), in_play.end(), serial);
}

std::vector<PrizeWin> ReferenceNight::Prizes() const {
  std::vector<PrizeWin> wins;
  std::vector<uint32_t> tombola_winners;
  const auto won = [&](int p) {
    return std::any_of(wins.begin(), wins.end(), [&](const PrizeWin& win) {
      return win.prize == static_cast<Prize>(p);
    });
  };
  std::array<bool, 91> is_drawn{};
  for (size_t d = 1; d <= drawn_.size(); ++d) {
    is_drawn[drawn_[d - 1]] = true;
    std::vector<std::vector<uint32_t>> now(6);
    for (const RegisterEntry& entry : cards_) {
      if (!InPlayAt(entry.serial, static_cast<int>(d))) continue;
      int best_row = 0;
      int on_card = 0;
      for (int row = 0; row < 3; ++row) {
        int hits = 0;
        for (const int number : entry.card.RowNumbers(row)) {
          hits += number != 0 && is_drawn[number];
        }
        best_row = std::max(best_row, hits);
        on_card += hits;
      }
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
    for (int p = 0; p < (draws_[d - 1].tombolino ? 6 : 5); ++p) {
      if (won(p) || now[p].empty() || (p == 5 && tombola_winners.empty())) {
        continue;
      }
      std::sort(now[p].begin(), now[p].end());
      wins.push_back(
          {static_cast<Prize>(p), static_cast<int>(d), drawn_[d - 1], now[p]});
    }
    for (const PrizeWin& win : wins) {
      if (win.prize == Prize::kTombola) tombola_winners = win.serials;
    }
  }
  std::sort(wins.begin(), wins.end(), [](const PrizeWin& a, const PrizeWin& b) {
    return a.prize < b.prize;
  });
  return wins;
}

}  // namespace cartelle
