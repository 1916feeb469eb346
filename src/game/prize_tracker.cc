// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_tracker.h"

#include <algorithm>
#include <utility>

#include "common/run_error.h"

namespace cartelle {
namespace {

// Keeps the prizes of a running game up to date at each draw by touching only the cards that hold
// the number. The constructor builds a packed index from each number to its cards and rows,
// ForEachHolder reads it back, and Draw (through Apply) and Undo use it to move the hit counts up
// and down. Recount replays the draws when the rules change. The index, hits_ and competing_ all
// refer to cards by their position in cards_.entries(), so that order must stay fixed.
constexpr int kTombola = static_cast<int>(Prize::kTombola);
constexpr int kTombolino = static_cast<int>(Prize::kTombolino);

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

PrizeTracker::PrizeTracker(CardRegister cards, GameRules rules)
    : cards_(std::move(cards)), rules_(std::move(rules)) {
  const std::vector<RegisterEntry>& entries = cards_.entries();
  // Two passes over the cards: the first sizes each number's run, the second
  // writes it, so that the index is allocated once and exactly.
  std::array<int64_t, 91> previous;
  previous.fill(-1);
  std::array<size_t, 91> sizes{};
  for (size_t card = 0; card < entries.size(); ++card) {
    ForEachNumber(entries[card].card, [&](int number, int row) {
      // The gap is the number of cards skipped since the last holder, and the row goes in the two
      // low bits, so it must stay below 4. A number in card 0, row 2 and card 5, row 1 has gaps 0
      // and 4, stored as 2 and 17.
      const uint64_t gap = static_cast<uint64_t>(static_cast<int64_t>(card) -
                                                 previous[number] - 1);
      sizes[number] += VarintSize(gap * 4 + static_cast<uint64_t>(row));
      previous[number] = static_cast<int64_t>(card);
    });
  }
  // The run of a number ends where the next one's begins, so offsets_[91] is the size of the whole
  // index.
  for (int number = 1; number <= 90; ++number) {
    offsets_[number + 1] = offsets_[number] + sizes[number];
  }
  offsets_[0] = offsets_[1] = 0;
  index_.resize(offsets_[91]);
  std::array<uint8_t*, 91> out;
  for (int number = 1; number <= 90; ++number) {
    out[number] = index_.data() + offsets_[number];
  }
  // The second pass must start from the same state as the first, or its gaps would not fit the
  // sizes counted.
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
  competing_.resize(entries.size());
  // Recount fills both arrays by card position, so they need their size first.
  Recount();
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

// Both checks come before any change, so a refused number leaves the tracker as it was.
void PrizeTracker::Draw(int number) {
  if (number < 1 || number > 90) {
    throw RunError("Numero estratto " + std::to_string(number) +
                   " fuori da 1-90.");
  }
  if (is_drawn_[number]) {
    throw RunError("Il " + std::to_string(number) + " è già estratto.");
  }
  drawn_.push_back(number);
  is_drawn_[number] = true;
  Apply(number);
}

// Expects the number to be on drawn_ already, since the size of that list is the current draw.
void PrizeTracker::Apply(int number) {
  const int draw = static_cast<int>(drawn_.size());
  // A prize goes at this draw only if no earlier draw took it.
  std::array<bool, 6> open{};
  for (const Prize prize : PrizesOf(rules_)) {
    open[static_cast<int>(prize)] = true;
  }
  for (const PrizeWin& win : prizes_) open[static_cast<int>(win.prize)] = false;
  std::array<std::vector<uint32_t>, 6> winners;
  const std::vector<RegisterEntry>& entries = cards_.entries();
  ForEachHolder(number, [&](size_t card, int row) {
    Hits& hits = hits_[card];
    // Counts rise for cards that do not compete too, because Undo lowers them for every holder.
    const int in_row = ++hits.rows[row];
    const int total = ++hits.total;
    if (in_row < 2 || !competing_[card]) return;
    // The row went from in_row - 1 to in_row numbers: it reached that row
    // prize now, and the card with it unless another row had it already, in
    // which case an earlier draw took the prize.
    const int prize = in_row - 2;
    if (open[prize]) winners[prize].push_back(entries[card].serial);
    // The number that fills a card also completes its row, so the return above cannot skip a full
    // card.
    if (total == NumbersFor(Prize::kTombola)) {
      // The open flags do not change during the visit, so all cards filled at the tombola's draw
      // share it and none of them gets the tombolino.
      if (open[kTombola]) {
        winners[kTombola].push_back(entries[card].serial);
      } else if (open[kTombolino]) {
        winners[kTombolino].push_back(entries[card].serial);
      }
    }
  });
  for (int prize = 0; prize < 6; ++prize) {
    if (winners[prize].empty()) continue;
    std::sort(winners[prize].begin(), winners[prize].end());
    prizes_.push_back(
        {static_cast<Prize>(prize), draw, number, std::move(winners[prize])});
  }
  // Prizes are won in their order, so this is only a safeguard.
  std::stable_sort(
      prizes_.begin(), prizes_.end(),
      [](const PrizeWin& a, const PrizeWin& b) { return a.prize < b.prize; });
}

void PrizeTracker::Undo() {
  if (drawn_.empty()) return;
  const int draw = static_cast<int>(drawn_.size());
  const int number = drawn_.back();
  ForEachHolder(number, [&](size_t card, int row) {
    --hits_[card].rows[row];
    --hits_[card].total;
  });
  // Each win carries its draw, so removing those of the last one restores the earlier state
  // without a replay.
  std::erase_if(prizes_, [&](const PrizeWin& win) { return win.draw == draw; });
  drawn_.pop_back();
  is_drawn_[number] = false;
}

void PrizeTracker::Restart(std::span<const int> drawn) {
  // Copied first, because a span over drawn_ itself would lose its numbers at the clear below.
  const std::vector<int> numbers(drawn.begin(), drawn.end());
  drawn_.clear();
  is_drawn_.fill(false);
  Recount();
  try {
    for (const int number : numbers) Draw(number);
  } catch (const RunError&) {
    // Left with no draw, as documented, then the error goes on its way.
    drawn_.clear();
    is_drawn_.fill(false);
    Recount();
    throw;
  }
}

void PrizeTracker::SetRules(GameRules rules) {
  rules_ = std::move(rules);
  // Which cards compete and which prizes are open affect the wins of past draws as well, so these
  // are replayed; the draws themselves stay.
  Recount();
}

void PrizeTracker::Recount() {
  const std::vector<RegisterEntry>& entries = cards_.entries();
  for (size_t card = 0; card < entries.size(); ++card) {
    competing_[card] = rules_.sold.Contains(entries[card].serial) ? 1 : 0;
  }
  std::fill(hits_.begin(), hits_.end(), Hits{});
  prizes_.clear();
  // The list is set aside and grown again one number at a time, so that Apply sees the right draw
  // at each step. The same numbers come back, so is_drawn_ needs no change.
  const std::vector<int> drawn = std::move(drawn_);
  drawn_.clear();
  for (const int number : drawn) {
    drawn_.push_back(number);
    Apply(number);
  }
}

std::optional<Prize> PrizeTracker::PrizeInPlay() const {
  return cartelle::PrizeInPlay(prizes_, rules_,
                               static_cast<int>(drawn_.size()));
}

std::optional<Prize> PrizeTracker::PrizeOfLastDraw() const {
  // Leaving out the last draw also leaves out its wins. Before any draw this passes -1, which no
  // win matches, so the first prize is returned.
  return cartelle::PrizeInPlay(prizes_, rules_,
                               static_cast<int>(drawn_.size()) - 1);
}

ClaimVerdict PrizeTracker::Judge(uint32_t serial,
                                 std::optional<Prize> prize) const {
  const RegisterEntry* entry = cards_.Find(serial);
  // A serial that is not in the register is passed on as a null card, leaving the verdict to
  // JudgeClaim.
  return JudgeClaim(serial, entry != nullptr ? &entry->card : nullptr, prize,
                    rules_, drawn_, prizes_);
}

}  // namespace cartelle
