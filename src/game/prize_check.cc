// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_check.h"

#include <algorithm>
#include <utility>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {
namespace {

// The earliest draw of one prize and the cards that reached it then.
struct Earliest {
  int draw = kNotDrawn;
  std::vector<uint32_t> serials;

  // Counts a card that reaches the prize at `when`.
  void Offer(int when, uint32_t serial) {
    // An unreached prize carries kNotDrawn and is dropped, while a first real draw is lower than
    // the kNotDrawn that `draw` starts with. Offers at 20, 17, 17 and 25 end with draw 17 and the
    // two serials that tied there.
    if (when == kNotDrawn || when > draw) return;
    if (when < draw) {
      draw = when;
      serials.clear();
    }
    serials.push_back(serial);
  }
};

// Each row's draws, sorted: draws[k - 1] is when the row had k numbers.
using RowDraws = std::array<std::array<int, NumberCard::kNumbersPerRow>, 3>;

RowDraws SortedRowDraws(const NumberCard& card,
                        const std::array<int, 91>& draw_of) {
  RowDraws rows;
  for (int row = 0; row < NumberCard::kRows; ++row) {
    std::array<int, NumberCard::kNumbersPerRow>& draws = rows[row];
    draws.fill(kNotDrawn);
    int count = 0;
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      const int number = card.At(row, column);
      // A blank cell reads 0 and has no draw. The bound on `count` keeps the write inside the
      // array whatever the card holds.
      if (number != 0 && count < NumberCard::kNumbersPerRow) {
        draws[count++] = draw_of[number];
      }
    }
    // kNotDrawn sorts behind the real draws: numbers drawn 12th, 3rd and 30th, with the rest still
    // out, give 3, 12, 30 and then kNotDrawn, so the row had three numbers at draw 30.
    std::sort(draws.begin(), draws.end());
  }
  return rows;
}

// When `rows` reach `need`: the need.rows-th earliest of the rows' draws of
// their need.numbers-th number.
int ReachDraw(const RowDraws& rows, PrizeNeed need) {
  std::array<int, 3> when;
  // need.numbers must run from 1 to kNumbersPerRow and need.rows from 1 to 3, since each, less
  // one, is an array index.
  for (int row = 0; row < 3; ++row) when[row] = rows[row][need.numbers - 1];
  std::sort(when.begin(), when.end());
  // With rows that got there at draws 40, 71 and 63, a need of one row is met at 40 and a need of
  // all three at 71.
  return when[need.rows - 1];
}

}  // namespace

std::span<const Prize> PrizesOf(const GameRules& rules) {
  const RuleSet& set = rules.set();
  return rules.tombolino ? set.prizes_with_later : set.prizes;
}

std::array<int, 91> DrawOfEachNumber(std::span<const int> drawn) {
  std::array<int, 91> draw_of;
  draw_of.fill(kNotDrawn);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const int number = drawn[i];
    if (number < 1 || number > 90) {
      throw RunError(
          Message("Numero estratto {} fuori da 1-90.", std::to_string(number)));
    }
    if (draw_of[number] != kNotDrawn) {
      throw RunError(
          Message("Il {} risulta estratto due volte.", std::to_string(number)));
    }
    draw_of[number] = static_cast<int>(i) + 1;
  }
  return draw_of;
}

std::array<int, kPrizeKinds> ReachDraws(const NumberCard& card,
                                        const std::array<int, 91>& draw_of) {
  const RowDraws rows = SortedRowDraws(card, draw_of);
  std::array<int, kPrizeKinds> when;
  for (int prize = 0; prize < kPrizeKinds; ++prize) {
    when[prize] = ReachDraw(rows, PrizeNeedOf(static_cast<Prize>(prize)));
  }
  return when;
}

std::array<RowReach, 3> RowsByReach(const NumberCard& card, int numbers,
                                    const std::array<int, 91>& draw_of) {
  const RowDraws rows = SortedRowDraws(card, draw_of);
  std::array<RowReach, 3> order;
  for (int row = 0; row < 3; ++row) order[row] = {row, rows[row][numbers - 1]};
  // Stable, so that rows with equal draws, such as several at kNotDrawn, stay in card order.
  std::stable_sort(
      order.begin(), order.end(),
      [](const RowReach& a, const RowReach& b) { return a.draw < b.draw; });
  return order;
}

std::vector<PrizeWin> CheckPrizes(std::span<const RegisterEntry> cards,
                                  std::span<const int> drawn,
                                  const GameRules& rules) {
  // The whole draw list is checked before any card is looked at, so a bad number throws even when
  // no card competes.
  const std::array<int, 91> draw_of = DrawOfEachNumber(drawn);
  const RuleSet& set = rules.set();
  const Prize last = set.prizes.back();
  std::array<Earliest, kPrizeKinds> earliest;
  for (const RegisterEntry& entry : cards) {
    if (!rules.sold.Contains(entry.serial)) continue;
    const RowDraws rows = SortedRowDraws(entry.card, draw_of);
    for (const Prize prize : set.prizes) {
      if (prize == last) continue;
      earliest[static_cast<int>(prize)].Offer(
          ReachDraw(rows, PrizeNeedOf(prize)), entry.serial);
    }
    // The later prize is the earliest draw of the last prize's need after
    // that prize's: a card that comes before the last prize's holders hands
    // them down to it.
    const int full = ReachDraw(rows, PrizeNeedOf(last));
    Earliest& first = earliest[static_cast<int>(last)];
    // Tested first because first.draw starts as kNotDrawn too: with a later prize, an unfinished
    // card would otherwise pass the equality below and be listed as a holder.
    if (full == kNotDrawn) {
      continue;
    } else if (!set.later) {
      first.Offer(full, entry.serial);
      continue;
    }
    Earliest& later = earliest[static_cast<int>(*set.later)];
    // The old holders' draw comes before whatever `later` held, so replacing that loses nothing.
    // Cards full at 70, 65, 68 and 65 leave the last prize at 65 with two cards and the later one
    // at 68: 70 is handed down, then 68 beats it.
    if (full < first.draw) {
      later = std::move(first);
      first = {full, {entry.serial}};
    } else if (full == first.draw) {
      first.serials.push_back(entry.serial);
    } else {
      later.Offer(full, entry.serial);
    }
  }
  std::vector<PrizeWin> wins;
  // The later prize was worked out whether or not it is played for; PrizesOf leaves it out here
  // when rules.tombolino is off.
  for (const Prize prize : PrizesOf(rules)) {
    Earliest& first = earliest[static_cast<int>(prize)];
    // Skipping a prize nobody reached also keeps kNotDrawn from indexing `drawn` below.
    if (first.draw == kNotDrawn) continue;
    PrizeWin& win = wins.emplace_back();
    win.prize = prize;
    win.draw = first.draw;
    win.number = drawn[first.draw - 1];
    win.serials = std::move(first.serials);
    std::sort(win.serials.begin(), win.serials.end());
  }
  return wins;
}

std::vector<PrizeWin> CheckPrizes(const CardRegister& cards,
                                  std::span<const int> drawn,
                                  const GameRules& rules) {
  return CheckPrizes(std::span<const RegisterEntry>(cards.entries()), drawn,
                     rules);
}

std::optional<Prize> PrizeInPlay(std::span<const PrizeWin> prizes,
                                 const GameRules& rules, int draws) {
  for (const Prize prize : PrizesOf(rules)) {
    const bool won =
        std::any_of(prizes.begin(), prizes.end(), [&](const PrizeWin& win) {
          return win.prize == prize && win.draw <= draws;
        });
    if (!won) return prize;
  }
  return std::nullopt;
}

int RowHits(const NumberCard& card, int row, std::span<const int> drawn) {
  std::array<bool, 91> is_drawn{};
  for (const int number : drawn) {
    // A number out of range is passed over here, not thrown on as in DrawOfEachNumber, and a
    // repeated one counts once.
    if (number >= 1 && number <= 90) is_drawn[number] = true;
  }
  int hits = 0;
  for (int column = 0; column < NumberCard::kColumns; ++column) {
    // Blank cells read 0, and is_drawn[0] stays false, so they add no hit.
    if (is_drawn[card.At(row, column)]) ++hits;
  }
  return hits;
}

}  // namespace cartelle
