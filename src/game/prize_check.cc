// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_check.h"

#include <algorithm>
#include <utility>

#include "common/run_error.h"

namespace cartelle {
namespace {

// Works out from the order of the draws which cards win which prizes. DrawOfEachNumber inverts the
// draw list, ReachDraws uses that table to date each step of a card, and CheckPrizes keeps the
// earliest date per prize over the competing cards. The values of Prize double as array indexes,
// so the enum, kPrizes and kTexts must keep the same order.
constexpr int kTombola = static_cast<int>(Prize::kTombola);
constexpr int kTombolino = static_cast<int>(Prize::kTombolino);

// How each prize is written, in the order of Prize.
struct PrizeTexts {
  const char* name;
  const char* with_article;
};
constexpr PrizeTexts kTexts[] = {
    {"ambo", "l'ambo"},          {"terno", "il terno"},
    {"quaterna", "la quaterna"}, {"cinquina", "la cinquina"},
    {"tombola", "la tombola"},   {"tombolino", "il tombolino"},
};
// Catches a missing text, but not texts in the wrong order.
static_assert(std::size(kTexts) == std::size(kPrizes));

// The earliest draw of one prize and the cards that reached it then.
struct Earliest {
  // Later than any real draw, so the first card that reaches the prize replaces it.
  int draw = kNotDrawn;
  std::vector<uint32_t> serials;

  // Counts a card that reaches the prize at `when`.
  void Offer(int when, uint32_t serial) {
    if (when == kNotDrawn || when > draw) return;
    if (when < draw) {
      draw = when;
      serials.clear();
    }
    serials.push_back(serial);
  }
};

}  // namespace

const char* PrizeName(Prize prize) {
  return kTexts[static_cast<int>(prize)].name;
}

// The match is exact: "Ambo" with a capital finds nothing.
std::optional<Prize> PrizeNamed(std::string_view name) {
  for (const Prize prize : kPrizes) {
    if (name == PrizeName(prize)) return prize;
  }
  return std::nullopt;
}

const char* PrizeWithArticle(Prize prize) {
  return kTexts[static_cast<int>(prize)].with_article;
}

// Row prizes count up from 0 in the enum, so kAmbo gives 0 + 2 = 2 and kCinquina 3 + 2 = 5;
// tombola and tombolino both need the full card.
int NumbersFor(Prize prize) {
  return prize >= Prize::kTombola ? 15 : static_cast<int>(prize) + 2;
}

std::span<const Prize> PrizesOf(const GameRules& rules) {
  // The tombolino is last in kPrizes, so a shorter prefix leaves it out. The span views that
  // constant array, not the rules, and may outlive them.
  return std::span<const Prize>(kPrizes).first(rules.tombolino ? 6 : 5);
}

std::array<int, 91> DrawOfEachNumber(std::span<const int> drawn) {
  std::array<int, 91> draw_of;
  draw_of.fill(kNotDrawn);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const int number = drawn[i];
    if (number < 1 || number > 90) {
      throw RunError("Numero estratto " + std::to_string(number) +
                     " fuori da 1-90.");
    }
    if (draw_of[number] != kNotDrawn) {
      throw RunError("Il " + std::to_string(number) +
                     " risulta estratto due volte.");
    }
    // Draws count from 1: the number at index 0 came out at draw 1.
    draw_of[number] = static_cast<int>(i) + 1;
  }
  return draw_of;
}

// Each row's draws, sorted, tell when the row reaches 2, 3, 4 and 5 numbers;
// the card's last draw tells when it is full.
std::array<int, 5> ReachDraws(const NumberCard& card,
                              const std::array<int, 91>& draw_of) {
  std::array<int, 5> when;
  when.fill(kNotDrawn);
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
      // Slots left at 0 would sort first, as if drawn before everything, and give a short row
      // prizes it has not reached.
      std::fill(draws.begin() + count, draws.end(), kNotDrawn);
    }
    std::sort(draws.begin(), draws.end());
    for (int prize = 0; prize < kTombola; ++prize) {
      // After sorting, draws[k] is when the row got its (k + 1)th number. With draws 3, 8, 20, 41
      // and one number missing, the ambo falls at 8, the terno at 20, the quaterna at 41 and the
      // cinquina at kNotDrawn.
      when[prize] = std::min(when[prize], draws[prize + 1]);
    }
    // One number still missing makes this kNotDrawn for the whole card.
    full = std::max(full, draws.back());
  }
  when[kTombola] = full;
  return when;
}

std::vector<PrizeWin> CheckPrizes(std::span<const RegisterEntry> cards,
                                  std::span<const int> drawn,
                                  const GameRules& rules) {
  const std::array<int, 91> draw_of = DrawOfEachNumber(drawn);
  std::array<Earliest, 6> earliest;
  for (const RegisterEntry& entry : cards) {
    if (!rules.sold.Contains(entry.serial)) continue;
    const std::array<int, 5> when = ReachDraws(entry.card, draw_of);
    for (int prize = 0; prize < kTombola; ++prize) {
      earliest[prize].Offer(when[prize], entry.serial);
    }
    // The tombolino is the earliest full draw after the tombola's: a card
    // that comes before the tombola's holders hands them down to it.
    const int full = when[kTombola];
    Earliest& tombola = earliest[kTombola];
    Earliest& tombolino = earliest[kTombolino];
    if (full == kNotDrawn) {
      continue;
    } else if (full < tombola.draw) {
      // The tombola's draw stays earlier than the tombolino's, so the displaced holders may
      // overwrite whatever the tombolino held. Cards full at 70, 65 and 68 go so: 70 takes the
      // tombola, 65 pushes it down to the tombolino, then 68 beats 70 there. For the first full
      // card, what moves down is the empty start value, which changes nothing.
      tombolino = std::move(tombola);
      tombola = {full, {entry.serial}};
    } else if (full == tombola.draw) {
      tombola.serials.push_back(entry.serial);
    } else {
      tombolino.Offer(full, entry.serial);
    }
  }
  std::vector<PrizeWin> wins;
  // The tombolino is tracked above whatever the rules say; PrizesOf drops it here when it is not
  // played for.
  for (const Prize prize : PrizesOf(rules)) {
    Earliest& first = earliest[static_cast<int>(prize)];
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
          // Wins after the given draw are ignored. If the quaterna went at draw 20 and the
          // cinquina is still open, 20 draws give the cinquina and 19 give the quaterna.
          return win.prize == prize && win.draw <= draws;
        });
    if (!won) return prize;
  }
  return std::nullopt;
}

int RowHits(const NumberCard& card, int row, std::span<const int> drawn) {
  std::array<bool, 91> is_drawn{};
  for (const int number : drawn) {
    // Numbers out of range are skipped here, where DrawOfEachNumber throws.
    if (number >= 1 && number <= 90) is_drawn[number] = true;
  }
  int hits = 0;
  for (int column = 0; column < NumberCard::kColumns; ++column) {
    // An empty cell holds 0, and is_drawn[0] stays false, so it does not count.
    if (is_drawn[card.At(row, column)]) ++hits;
  }
  return hits;
}

}  // namespace cartelle
