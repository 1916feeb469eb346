// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_tracker.h"

#include <algorithm>
#include <utility>

namespace cartelle {
namespace {

constexpr int kTombola = static_cast<int>(Prize::kTombola);
constexpr int kTombolino = static_cast<int>(Prize::kTombolino);

size_t VarintSize(uint64_t value) {
  size_t size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

uint8_t* PutVarint(uint8_t* out, uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<uint8_t>(value);
  return out;
}

// Calls `visit(number, row)` for each number of `card`.
template <typename Visit>
void ForEachNumber(const NumberCard& card, Visit visit) {
  for (int row = 0; row < NumberCard::kRows; ++row) {
    for (const int number : card.RowNumbers(row)) {
      if (number != 0) visit(number, row);
    }
  }
}

}  // namespace

PrizeTracker::PrizeTracker(CardRegister cards) : cards_(std::move(cards)) {
  const std::vector<RegisterEntry>& entries = cards_.entries();
  // Two passes over the cards: the first sizes each number's run, the second
  // writes it, so that the index is allocated once and exactly.
  std::array<int64_t, 91> previous;
  previous.fill(-1);
  std::array<size_t, 91> sizes{};
  for (size_t card = 0; card < entries.size(); ++card) {
    ForEachNumber(entries[card].card, [&](int number, int row) {
      const uint64_t gap = static_cast<uint64_t>(static_cast<int64_t>(card) -
                                                 previous[number] - 1);
      sizes[number] += VarintSize(gap * 4 + static_cast<uint64_t>(row));
      previous[number] = static_cast<int64_t>(card);
    });
  }
  for (int number = 1; number <= 90; ++number) {
    offsets_[number + 1] = offsets_[number] + sizes[number];
  }
  offsets_[0] = offsets_[1] = 0;
  index_.resize(offsets_[91]);
  std::array<uint8_t*, 91> out;
  for (int number = 1; number <= 90; ++number) {
    out[number] = index_.data() + offsets_[number];
  }
  previous.fill(-1);
  for (size_t card = 0; card < entries.size(); ++card) {
    ForEachNumber(entries[card].card, [&](int number, int row) {
      const uint64_t gap = static_cast<uint64_t>(static_cast<int64_t>(card) -
                                                 previous[number] - 1);
      out[number] =
          PutVarint(out[number], gap * 4 + static_cast<uint64_t>(row));
      previous[number] = static_cast<int64_t>(card);
    });
  }
  hits_.resize(entries.size());
  competing_.assign(entries.size(), 1);
}

template <typename Visit>
void PrizeTracker::ForEachHolder(int number, Visit visit) const {
  const uint8_t* at = index_.data() + offsets_[number];
  const uint8_t* const end = index_.data() + offsets_[number + 1];
  uint64_t card = 0;
  bool first = true;
  while (at < end) {
    uint64_t value = 0;
    int shift = 0;
    uint8_t byte;
    do {
      byte = *at++;
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      shift += 7;
    } while ((byte & 0x80) != 0);
    card = first ? value / 4 : card + 1 + value / 4;
    first = false;
    visit(static_cast<size_t>(card), static_cast<int>(value % 4));
  }
}

void PrizeTracker::SetCompeting(std::vector<uint8_t> competing) {
  competing.resize(hits_.size());
  competing_ = std::move(competing);
}

std::array<std::vector<uint32_t>, 6> PrizeTracker::Draw(int number,
                                                        const Open& open,
                                                        bool every_card) {
  std::array<std::vector<uint32_t>, 6> winners;
  const std::vector<RegisterEntry>& entries = cards_.entries();
  // Prizes are won in order, so that most draws find the lower row prizes
  // won and most cards with nothing to win: they cost a comparison, not a
  // look at the card's serial in the register.
  int first_open_row = 4;
  for (int prize = 0; prize < 4; ++prize) {
    if (open.prizes[prize]) {
      first_open_row = prize;
      break;
    }
  }
  const bool tombola_open = open.prizes[kTombola] || open.prizes[kTombolino];
  // What a competing card with `level` numbers in its best row, `total` on
  // the whole card, has won of the open prizes.
  const auto offer = [&](size_t card, int level, int total) {
    if (level - 2 >= first_open_row) {
      const uint32_t serial = entries[card].serial;
      for (int prize = first_open_row; prize + 2 <= level && prize < 4;
           ++prize) {
        if (open.prizes[prize]) winners[prize].push_back(serial);
      }
    }
    if (!tombola_open || total != NumbersFor(Prize::kTombola)) return;
    const uint32_t serial = entries[card].serial;
    if (open.prizes[kTombola]) {
      winners[kTombola].push_back(serial);
    } else if (open.prizes[kTombolino] &&
               !std::binary_search(open.tombola_winners.begin(),
                                   open.tombola_winners.end(), serial)) {
      winners[kTombolino].push_back(serial);
    }
  };
  ForEachHolder(number, [&](size_t card, int row) {
    Hits& hits = hits_[card];
    const int in_row = ++hits.rows[row];
    const int total = ++hits.total;
    // A card that competed at the draw before had then every prize it held
    // won already: what it can win now is only what this number gave it,
    // the prizes of the row that grew and the tombola.
    if (every_card || !competing_[card] || in_row < 2) return;
    offer(card, in_row, total);
  });
  if (every_card) {
    for (size_t card = 0; card < entries.size(); ++card) {
      if (!competing_[card]) continue;
      const Hits& hits = hits_[card];
      const int level = std::max({hits.rows[0], hits.rows[1], hits.rows[2]});
      if (level >= 2) offer(card, level, hits.total);
    }
  }
  for (std::vector<uint32_t>& serials : winners) {
    std::sort(serials.begin(), serials.end());
  }
  return winners;
}

void PrizeTracker::Undo(int number) {
  ForEachHolder(number, [&](size_t card, int row) {
    --hits_[card].rows[row];
    --hits_[card].total;
  });
}

void PrizeTracker::Clear() { std::fill(hits_.begin(), hits_.end(), Hits{}); }

}  // namespace cartelle
