// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "prize_reference.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace cartelle {

// Works out a game's prizes by recounting every card after every draw, as a slow reference for the
// results of CheckPrizes. Each Draw stores the number with a snapshot of the serials in play and
// the tombolino rule at that moment, and Prizes replays those draws from the first, keeping no
// result between calls. Cards and rules must therefore be in place before the draws they are to
// affect.
std::vector<PrizeWin> ReferencePrizes(std::span<const RegisterEntry> cards,
                                      std::span<const int> drawn,
                                      const GameRules& rules) {
  ReferenceNight night(std::vector<RegisterEntry>(cards.begin(), cards.end()),
                       rules);
  for (const int number : drawn) night.Draw(number);
  return night.Prizes();
}

// Needs `top` above zero. One call in four returns the default SoldCards; the others join one to
// four pieces that may overlap. Picks 9 and 4 give "4-9, ", or just "4, " one time in three.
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
  // InPlayAt looks serials up by binary search, so the snapshot must be sorted.
  std::sort(draw.in_play.begin(), draw.in_play.end());
  drawn_.push_back(number);
  draws_.push_back(std::move(draw));
}

// Both lists shrink together, since entry i of one describes entry i of the other; with nothing
// drawn it does nothing.
void ReferenceNight::Undo() {
  if (drawn_.empty()) return;
  drawn_.pop_back();
  draws_.pop_back();
}

// Earlier snapshots stay as they were, so a new serial competes only from the next draw, though
// its rows then count the numbers already drawn.
void ReferenceNight::AddCards(std::span<const RegisterEntry> cards) {
  cards_.insert(cards_.end(), cards.begin(), cards.end());
}

// `draw` counts from 1 and must not exceed the draws made; it is not checked.
bool ReferenceNight::InPlayAt(uint32_t serial, int draw) const {
  const std::vector<uint32_t>& in_play = draws_[draw - 1].in_play;
  return std::binary_search(in_play.begin(), in_play.end(), serial);
}

namespace {

// Whether a card whose rows hold `rows` drawn numbers has `prize`, straight
// from the games' rules: tombola's row prizes are 2 to 5 numbers on one row
// and the tombola (and tombolino) all 15; bingo's one line is a full row, two
// lines two full rows of the same ticket, full house all three.
bool Has(Prize prize, const std::array<int, 3>& rows) {
  const int best = std::max({rows[0], rows[1], rows[2]});
  // Rows of 5, 5 and 2 give best 5 and full 2: two lines, but no full house.
  const int full = (rows[0] == 5) + (rows[1] == 5) + (rows[2] == 5);
  switch (prize) {
    case Prize::kAmbo:
      return best >= 2;
    case Prize::kTerno:
      return best >= 3;
    case Prize::kQuaterna:
      return best >= 4;
    case Prize::kCinquina:
    case Prize::kOneLine:
      return best == 5;
    case Prize::kTwoLines:
      return full >= 2;
    case Prize::kTombola:
    case Prize::kTombolino:
    case Prize::kFullHouse:
      return rows[0] + rows[1] + rows[2] == 15;
  }
  return false;
}

}  // namespace

std::vector<PrizeWin> ReferenceNight::Prizes() const {
  const bool bingo = rules_.game == RuleSetId::kBingo90;
  const std::vector<Prize> order =
      bingo ? std::vector<Prize>{Prize::kOneLine, Prize::kTwoLines,
                                 Prize::kFullHouse}
            : std::vector<Prize>{Prize::kAmbo,     Prize::kTerno,
                                 Prize::kQuaterna, Prize::kCinquina,
                                 Prize::kTombola,  Prize::kTombolino};
  std::vector<PrizeWin> wins;
  std::vector<uint32_t> tombola_winners;
  const auto won = [&](Prize prize) {
    return std::any_of(wins.begin(), wins.end(),
                       [&](const PrizeWin& win) { return win.prize == prize; });
  };
  // Indexed by the number itself, so 91 entries cover 1 to 90.
  std::array<bool, 91> is_drawn{};
  for (size_t d = 1; d <= drawn_.size(); ++d) {
    is_drawn[drawn_[d - 1]] = true;
    std::vector<std::vector<uint32_t>> now(order.size());
    for (const RegisterEntry& entry : cards_) {
      if (!InPlayAt(entry.serial, static_cast<int>(d))) continue;
      std::array<int, 3> rows{};
      for (int row = 0; row < 3; ++row) {
        for (const int number : entry.card.RowNumbers(row)) {
          // A 0 in a row is no number and never counts.
          rows[row] += number != 0 && is_drawn[number];
        }
      }
      for (size_t p = 0; p < order.size(); ++p) {
        if (order[p] == Prize::kTombolino &&
            std::count(tombola_winners.begin(), tombola_winners.end(),
                       entry.serial)) {
          continue;
        }
        if (Has(order[p], rows)) now[p].push_back(entry.serial);
      }
    }
    for (size_t p = 0; p < order.size(); ++p) {
      const bool tombolino = order[p] == Prize::kTombolino;
      // A prize goes to the first draw at which some card has it, and to all cards that have it
      // then.
      if (won(order[p]) || now[p].empty() ||
          (tombolino &&
           (!draws_[d - 1].tombolino || tombola_winners.empty()))) {
        continue;
      }
      std::sort(now[p].begin(), now[p].end());
      wins.push_back({order[p], static_cast<int>(d), drawn_[d - 1], now[p]});
    }
    // Updated only after this draw's prizes are given, so the tombolino needs a later draw than
    // the tombola. If cards 3 and 7 fill at draw 15 and card 5 at draw 30, the first two share the
    // tombola and 5 takes the tombolino.
    for (const PrizeWin& win : wins) {
      if (win.prize == Prize::kTombola) tombola_winners = win.serials;
    }
  }
  // Wins were added in draw order, and a terno can come before the ambo; sorting relies on the
  // order of the Prize values.
  std::sort(wins.begin(), wins.end(), [](const PrizeWin& a, const PrizeWin& b) {
    return a.prize < b.prize;
  });
  return wins;
}

}  // namespace cartelle
