// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_check.h"

#include <algorithm>
#include <array>

#include "common/run_error.h"

namespace cartelle {
namespace {

constexpr int kPrizeCount = std::size(kPrizes);
constexpr int kNever = 1 << 30;  // the draw of a number not drawn

// The draw (1-based) of every number, kNever for one not drawn.
std::array<int, 91> DrawOfEachNumber(std::span<const int> drawn) {
  std::array<int, 91> draw_of;
  draw_of.fill(kNever);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const int number = drawn[i];
    if (number < 1 || number > 90) {
      throw RunError("Numero estratto " + std::to_string(number) +
                     " fuori da 1-90.");
    }
    if (draw_of[number] != kNever) {
      throw RunError("Il " + std::to_string(number) +
                     " risulta estratto due volte.");
    }
    draw_of[number] = static_cast<int>(i) + 1;
  }
  return draw_of;
}

// The draw at which `card` reaches each prize, kNever for one it does not.
// Each row's draws, sorted, tell when the row reaches 2, 3, 4 and 5 numbers;
// the card's last draw tells when it is full.
std::array<int, kPrizeCount> WinningDraws(const NumberCard& card,
                                          const std::array<int, 91>& draw_of) {
  std::array<int, kPrizeCount> when;
  when.fill(kNever);
  int full = 0;
  for (int row = 0; row < NumberCard::kRows; ++row) {
    std::array<int, NumberCard::kNumbersPerRow> draws{};
    int count = 0;
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      const int number = card.At(row, column);
      if (number != 0 && count < NumberCard::kNumbersPerRow) {
        draws[count++] = draw_of[number];
      }
    }
    if (count < NumberCard::kNumbersPerRow) {
      std::fill(draws.begin() + count, draws.end(), kNever);
    }
    std::sort(draws.begin(), draws.end());
    for (int prize = 0; prize < kPrizeCount - 1; ++prize) {
      when[prize] = std::min(when[prize], draws[prize + 1]);
    }
    full = std::max(full, draws.back());
  }
  when[kPrizeCount - 1] = full;
  return when;
}

}  // namespace

const char* PrizeName(Prize prize) {
  switch (prize) {
    case Prize::kAmbo:
      return "ambo";
    case Prize::kTerno:
      return "terno";
    case Prize::kQuaterna:
      return "quaterna";
    case Prize::kCinquina:
      return "cinquina";
    case Prize::kTombola:
      return "tombola";
  }
  return "";
}

int NumbersFor(Prize prize) {
  return prize == Prize::kTombola ? 15 : static_cast<int>(prize) + 2;
}

std::vector<PrizeWin> CheckPrizes(std::span<const RegisterEntry> cards,
                                  std::span<const int> drawn) {
  const std::array<int, 91> draw_of = DrawOfEachNumber(drawn);
  std::array<int, kPrizeCount> first;
  first.fill(kNever);
  std::array<std::vector<uint32_t>, kPrizeCount> winners;
  for (const RegisterEntry& entry : cards) {
    const std::array<int, kPrizeCount> when = WinningDraws(entry.card, draw_of);
    for (int prize = 0; prize < kPrizeCount; ++prize) {
      if (when[prize] > first[prize]) continue;
      if (when[prize] < first[prize]) {
        first[prize] = when[prize];
        winners[prize].clear();
      }
      winners[prize].push_back(entry.serial);
    }
  }
  std::vector<PrizeWin> wins;
  for (int prize = 0; prize < kPrizeCount; ++prize) {
    if (first[prize] == kNever) continue;
    PrizeWin& win = wins.emplace_back();
    win.prize = kPrizes[prize];
    win.draw = first[prize];
    win.number = drawn[first[prize] - 1];
    win.serials = std::move(winners[prize]);
    std::sort(win.serials.begin(), win.serials.end());
  }
  return wins;
}

std::vector<PrizeWin> CheckPrizes(const CardRegister& cards,
                                  std::span<const int> drawn) {
  return CheckPrizes(std::span<const RegisterEntry>(cards.entries()), drawn);
}

int RowHits(const NumberCard& card, int row, std::span<const int> drawn) {
  std::array<bool, 91> is_drawn{};
  for (const int number : drawn) {
    if (number >= 1 && number <= 90) is_drawn[number] = true;
  }
  int hits = 0;
  for (int column = 0; column < NumberCard::kColumns; ++column) {
    if (is_drawn[card.At(row, column)]) ++hits;
  }
  return hits;
}

}  // namespace cartelle
