// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_tracker.h"

#include <algorithm>
#include <utility>

namespace cartelle {
namespace {

// Seven bits go in each byte, so 127 takes one byte and 128 two. It must agree with PutVarint,
// which writes into runs sized by this count.
size_t VarintSize(uint64_t value) {
  size_t size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

// Writes the low seven bits first, with the top bit set on all bytes but the last: 300 becomes
// 0xAC 0x02. Returns the place for the next value.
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

// Visits the holders in ascending card order. Each value depends on the card before it, so a run
// can only be read from its start.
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
    // The first value counts from card 0, later ones from the card after the last holder: 2 and 17
    // give card 0, row 2, then card 0 + 1 + 4 = 5, row 1.
    card = first ? value / 4 : card + 1 + value / 4;
    first = false;
    visit(static_cast<size_t>(card), static_cast<int>(value % 4));
  }
}

void PrizeTracker::SetCompeting(std::vector<uint8_t> competing) {
  competing.resize(hits_.size());
  competing_ = std::move(competing);
}

std::array<std::vector<uint32_t>, kPrizeKinds> PrizeTracker::Draw(
    int number, const Open& open, bool every_card) {
  std::array<std::vector<uint32_t>, kPrizeKinds> winners;
  const std::vector<RegisterEntry>& entries = cards_.entries();
  const std::span<const Prize> prizes = open.rules->prizes;
  // Prizes are won in order, and each needs what the one before it needs,
  // so that most draws find the first prizes won and most cards without the
  // first open one: they cost one look at their counts, not at their serial.
  size_t first_open = prizes.size();
  for (size_t p = 0; p < prizes.size(); ++p) {
    if (open.prizes[static_cast<int>(prizes[p])]) {
      first_open = p;
      break;
    }
  }
  const std::optional<Prize> later = open.rules->later;
  const bool later_open = later && open.prizes[static_cast<int>(*later)];
  const PrizeNeed last_need = PrizeNeedOf(prizes.back());
  const auto has = [](const Hits& hits, PrizeNeed need) {
    const int rows = (hits.rows[0] >= need.numbers) +
                     (hits.rows[1] >= need.numbers) +
                     (hits.rows[2] >= need.numbers);
    return rows >= need.rows;
  };
  // What a competing card with `hits` has won of the open prizes.
  const auto offer = [&](size_t card, const Hits& hits) {
    for (size_t p = first_open; p < prizes.size(); ++p) {
      const Prize prize = prizes[p];
      if (!has(hits, PrizeNeedOf(prize))) break;
      if (open.prizes[static_cast<int>(prize)]) {
        winners[static_cast<int>(prize)].push_back(entries[card].serial);
      }
    }
    if (!later_open || !has(hits, last_need)) return;
    const uint32_t serial = entries[card].serial;
    if (!std::binary_search(open.later_excluded.begin(),
                            open.later_excluded.end(), serial)) {
      winners[static_cast<int>(*later)].push_back(serial);
    }
  };
  ForEachHolder(number, [&](size_t card, int row) {
    Hits& hits = hits_[card];
    ++hits.rows[row];
    // A card that competed at the draw before had then every prize it held
    // won already: what it can win now is only what this number gave it.
    if (every_card || !competing_[card]) return;
    offer(card, hits);
  });
  if (every_card) {
    for (size_t card = 0; card < entries.size(); ++card) {
      if (competing_[card]) offer(card, hits_[card]);
    }
  }
  for (std::vector<uint32_t>& serials : winners) {
    std::sort(serials.begin(), serials.end());
  }
  return winners;
}

void PrizeTracker::Undo(int number) {
  ForEachHolder(number, [&](size_t card, int row) { --hits_[card].rows[row]; });
}

void PrizeTracker::Clear() { std::fill(hits_.begin(), hits_.end(), Hits{}); }

}  // namespace cartelle
