// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// A serie is drawn in three steps, each uniform given the one before, so that
// the serie as a whole is uniform among all valid serie:
//
// 1. The column counts: a 6 x 9 matrix M, M[i][j] the numbers that card i
//    holds in column j (1 to 3), with 15 on each card and 9, 10, ..., 10, 11
//    in the columns. The serie that share M number
//      prod_j (c_j! / prod_i M[i][j]!) * prod_i P(t_i),
//    c_j the column's size and P(t) the number of ways to lay out a card with
//    t full columns (rows of five, column counts fixed). P(t) is very nearly
//    P(0) * (3/8)^t, so M is drawn column by column with the cell weights
//    1/m!, times 3/8 for m = 3, which factor over the cells, and then kept
//    with probability prod_i P(t_i) / (P(0) (3/8)^t_i), at least 0.97.
//    Column by column means: a table of the weight of all completions for
//    each column and each multiset of the cards' remaining counts, and one
//    weighted choice of the column's counts per column.
// 2. The numbers: each decade is shuffled and dealt to the cards by M.
// 3. Each card's layout, uniform among those that fit its counts: t full
//    columns, 6 - 2t columns of two, each leaving one row empty, and 3 + t
//    columns of one. Row r holds five numbers when o_r of the columns of two
//    leave it empty and u_r = t - 1 + o_r columns of one fill it, so a split
//    (o, u) is drawn with its weight, the number of layouts that share it,
//    and then the rows are shuffled over the columns of each kind. The
//    numbers of a column go top to bottom in ascending order.

#include "cards/series_generator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {
namespace {

constexpr int kCards = 6;
constexpr int kRows = NumberCard::kRows;
constexpr int kColumns = NumberCard::kColumns;
constexpr int kPerRow = NumberCard::kNumbersPerRow;
constexpr int kPerCard = kRows * kPerRow;

// Numbers per column beyond the one every card holds there: 9, 10, ..., 11
// less 6. Each card holds 15 - 9 = 6 such extra numbers, 0 to 2 a column.
constexpr int kExtraInColumn[kColumns] = {3, 4, 4, 4, 4, 4, 4, 4, 5};
constexpr int kExtraPerCard = kPerCard - kColumns;

constexpr int FirstOfColumn(int column) {
  return column == 0 ? 1 : 10 * column;
}

// How the rows of a card with `full` columns of three share its other
// columns: omitted[r] of its columns of two leave row r empty and chosen[r]
// of its columns of one fill it.
struct LayoutSplit {
  std::array<uint8_t, kRows> omitted;
  std::array<uint8_t, kRows> chosen;
  double cumulative;  // the chance of this split and the ones before it
  double scale;       // 1 / the chance of this split
};

constexpr int kMaxFull = kExtraPerCard / 2;

constexpr double Factorial(int n) {
  return n <= 1 ? 1.0 : n * Factorial(n - 1);
}

double Multinomial(const std::array<uint8_t, kRows>& parts) {
  double ways = Factorial(parts[0] + parts[1] + parts[2]);
  for (const uint8_t part : parts) ways /= Factorial(part);
  return ways;
}

class LayoutTables {
 public:
  LayoutTables() {
    for (int full = 0; full <= kMaxFull; ++full) {
      const int twos = kExtraPerCard - 2 * full;
      std::vector<LayoutSplit>& splits = splits_[full];
      double total = 0.0;
      for (int o0 = 0; o0 <= twos; ++o0) {
        for (int o1 = 0; o0 + o1 <= twos; ++o1) {
          LayoutSplit split{};
          split.omitted = {static_cast<uint8_t>(o0), static_cast<uint8_t>(o1),
                           static_cast<uint8_t>(twos - o0 - o1)};
          bool fits = true;
          for (int r = 0; r < kRows; ++r) {
            const int chosen = full - 1 + split.omitted[r];
            fits = fits && chosen >= 0;
            split.chosen[r] = static_cast<uint8_t>(chosen < 0 ? 0 : chosen);
          }
          if (!fits) continue;
          const double ways =
              Multinomial(split.omitted) * Multinomial(split.chosen);
          total += ways;
          split.cumulative = total;
          split.scale = ways;
          splits.push_back(split);
        }
      }
      layouts_[full] = total;
      for (LayoutSplit& split : splits) {
        split.cumulative /= total;
        split.scale = total / split.scale;
      }
      splits.back().cumulative = 1.0;
    }
  }

  // The layouts of a card with `full` columns of three.
  double Layouts(int full) const { return layouts_[full]; }
  const std::vector<LayoutSplit>& Splits(int full) const {
    return splits_[full];
  }

 private:
  std::array<double, kMaxFull + 1> layouts_{};
  std::array<std::vector<LayoutSplit>, kMaxFull + 1> splits_;
};

const LayoutTables& Layouts() {
  static const auto* const tables = new LayoutTables();
  return *tables;
}

// One way to fill a column of M given the cards' remaining extra counts, in
// the cards' current order (descending remaining count).
struct ColumnChoice {
  double cumulative;  // weight of this choice and the ones before it
  std::array<uint8_t, kCards> extra;
  uint16_t next;  // the state of the next column
  // The cards' order after the choice, by position before it, so that the
  // remaining counts stay descending.
  std::array<uint8_t, kCards> order;
};

struct ColumnState {
  uint32_t begin, end;  // into choices
};

// The tables of step 1, built once.
class CountTables {
 public:
  CountTables() {
    const LayoutTables& layouts = Layouts();
    for (int full = 0; full <= kMaxFull; ++full) {
      double geometric = 1.0;
      for (int i = 0; i < full; ++i) geometric *= 3.0 / 8.0;
      keep_[full] = layouts.Layouts(full) / (layouts.Layouts(0) * geometric);
    }
    const double most = *std::max_element(keep_.begin(), keep_.end());
    for (double& keep : keep_) keep /= most;

    // Every vector of 6 extras (0 to 2) with each column's sum.
    Vectors vectors;
    for (int code = 0; code < 729; ++code) {
      std::array<uint8_t, kCards> extra;
      int sum = 0;
      for (int i = 0, c = code; i < kCards; ++i, c /= 3) {
        extra[i] = static_cast<uint8_t>(c % 3);
        sum += extra[i];
      }
      for (int column = 0; column < kColumns; ++column) {
        if (sum == kExtraInColumn[column]) vectors[column].push_back(extra);
      }
    }

    // The choices of each reachable state, with their next states numbered.
    Memo completions;
    std::map<Remaining, uint16_t> ids[kColumns + 1];
    ids[0][Start()] = 0;
    std::vector<Remaining> order[kColumns + 1] = {{Start()}};
    for (int column = 0; column < kColumns; ++column) {
      for (const Remaining& state : order[column]) {
        ColumnState entry{static_cast<uint32_t>(choices_.size()), 0};
        double cumulative = 0.0;
        for (const auto& extra : vectors[column]) {
          Remaining after;
          if (!Subtract(state, extra, after)) continue;
          const double weight =
              Weight(extra) *
              Completions(column + 1, after, vectors, completions);
          if (weight <= 0.0) continue;
          const auto [it, added] = ids[column + 1].emplace(
              after, static_cast<uint16_t>(order[column + 1].size()));
          if (added) order[column + 1].push_back(after);
          cumulative += weight;
          choices_.push_back(
              {cumulative, extra, it->second, DescendingOrder(state, extra)});
        }
        entry.end = static_cast<uint32_t>(choices_.size());
        states_[column].push_back(entry);
      }
    }
  }

  const ColumnState& State(int column, int id) const {
    return states_[column][id];
  }
  const ColumnChoice* Choices() const { return choices_.data(); }

  // The chance to keep a drawn M for each card with `full` columns of three.
  double Keep(int full) const { return keep_[full]; }

 private:
  // The cards' remaining extra counts, descending.
  using Remaining = std::array<uint8_t, kCards>;

  using Vectors =
      std::array<std::vector<std::array<uint8_t, kCards>>, kColumns>;
  using Memo = std::array<std::map<Remaining, double>, kColumns>;

  // The weight of all ways to fill the columns from `column` on, given the
  // cards' remaining counts. After the last column nothing remains, since
  // the column sums add up to the cards' extras.
  static double Completions(int column, const Remaining& state,
                            const Vectors& vectors, Memo& memo) {
    if (column == kColumns) return 1.0;
    const auto found = memo[column].find(state);
    if (found != memo[column].end()) return found->second;
    double total = 0.0;
    for (const auto& extra : vectors[column]) {
      Remaining after;
      if (!Subtract(state, extra, after)) continue;
      total += Weight(extra) * Completions(column + 1, after, vectors, memo);
    }
    memo[column].emplace(state, total);
    return total;
  }

  static Remaining Start() {
    Remaining start;
    start.fill(kExtraPerCard);
    return start;
  }

  static bool Subtract(const Remaining& state,
                       const std::array<uint8_t, kCards>& extra,
                       Remaining& after) {
    for (int i = 0; i < kCards; ++i) {
      if (extra[i] > state[i]) return false;
      after[i] = static_cast<uint8_t>(state[i] - extra[i]);
    }
    std::sort(after.begin(), after.end(), std::greater<>());
    return true;
  }

  // Positions by remaining count after `extra`, descending; ties keep their
  // order.
  static std::array<uint8_t, kCards> DescendingOrder(
      const Remaining& state, const std::array<uint8_t, kCards>& extra) {
    std::array<uint8_t, kCards> order;
    for (int i = 0; i < kCards; ++i) order[i] = static_cast<uint8_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint8_t a, uint8_t b) {
      return state[a] - extra[a] > state[b] - extra[b];
    });
    return order;
  }

  // A cell holding 1 + e numbers weighs 1 / (1 + e)!, times 3/8 when the
  // column is full.
  static constexpr double kCellWeight[3] = {1.0, 1.0 / 2, 1.0 / 16};

  static double Weight(const std::array<uint8_t, kCards>& extra) {
    double weight = 1.0;
    for (const uint8_t e : extra) weight *= kCellWeight[e];
    return weight;
  }

  std::array<double, kMaxFull + 1> keep_{};
  std::vector<ColumnChoice> choices_;
  std::vector<ColumnState> states_[kColumns];
};

const CountTables& Tables() {
  static const auto* const tables = new CountTables();
  return *tables;
}

[[noreturn]] void ThrowBadRandom(float value) {
  throw RunError(
      Message("Valore casuale {} fuori da [0, 1): la serie non si può fare.",
              std::to_string(value)));
}

// Reads `random` for the draws of one serie.
class Draws {
 public:
  explicit Draws(RandomSource& random) : random_(random) {}

  // 48 random bits from two reads, as a whole number below 2^48: fine
  // enough that even the rarest choice of step 1 (about 1 in 115,000) gets
  // its fair share, and enough for several small choices in a row (see
  // Choices).
  uint64_t FineBits() {
    const auto high = static_cast<uint64_t>(Unit() * 0x1p24);
    return high << 24 | static_cast<uint64_t>(Unit() * 0x1p24);
  }

  // The same as a value in [0, 1).
  double FineUnit() { return static_cast<double>(FineBits()) * 0x1p-48; }

 private:
  double Unit() {
    const float value = random_.NextRandom();
    if (!(value >= 0.0f && value < 1.0f)) ThrowBadRandom(value);
    return value;
  }

  RandomSource& random_;
};

// Several choices made from one uniform 48-bit value: each choice keeps the
// position of the value within the chosen part, rescaled, for the next one,
// so that a whole shuffle of a decade costs two reads instead of ten. The
// most that one value serves is a shuffle of 11, about 25 bits, so every
// outcome keeps its share to within one part in seven million.
class Choices {
 public:
  explicit Choices(uint64_t bits) : bits_(bits) {}

  // A whole number in [0, n), n up to 11: the top of bits * n, whose rest
  // stays for the next choice. Exact, in integers.
  int Below(int n) {
    const uint64_t scaled = bits_ * static_cast<uint64_t>(n);
    bits_ = scaled & kMask;
    return static_cast<int>(scaled >> kBits);
  }

  // A split of `splits`, chosen with their chances.
  const LayoutSplit& Split(const std::vector<LayoutSplit>& splits) {
    const double unit = static_cast<double>(bits_) * 0x1p-48;
    size_t k = 0;
    while (k + 1 < splits.size() && unit >= splits[k].cumulative) ++k;
    const double before = k == 0 ? 0.0 : splits[k - 1].cumulative;
    const double rest = (unit - before) * splits[k].scale * 0x1p48;
    bits_ = rest <= 0.0                         ? 0
            : rest < static_cast<double>(kMask) ? static_cast<uint64_t>(rest)
                                                : kMask;
    return splits[k];
  }

  // A Fisher-Yates shuffle of values[0, size).
  void Shuffle(uint8_t* values, int size) {
    for (int i = size - 1; i >= 1; --i) {
      std::swap(values[i], values[Below(i + 1)]);
    }
  }

 private:
  static constexpr int kBits = 48;
  static constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;

  uint64_t bits_;  // below 2^48
};

using CountMatrix = std::array<std::array<uint8_t, kColumns>, kCards>;

// Step 1; M as extras, 0 to 2 beyond the one number of each column.
CountMatrix DrawCounts(Draws& draws) {
  const CountTables& tables = Tables();
  const ColumnChoice* choices = tables.Choices();
  // A fair source keeps one draw in 1.03; a thousand refusals in a row mean
  // a source that repeats itself, not bad luck.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    CountMatrix extra{};
    std::array<uint8_t, kCards> card;  // the cards in the state's order
    for (int i = 0; i < kCards; ++i) card[i] = static_cast<uint8_t>(i);
    int state = 0;
    for (int column = 0; column < kColumns; ++column) {
      const ColumnState& options = tables.State(column, state);
      const ColumnChoice* first = choices + options.begin;
      const ColumnChoice* last = choices + options.end;
      const double target = draws.FineUnit() * last[-1].cumulative;
      // The first choice whose cumulative weight exceeds target; written
      // without branches, which a random target would mispredict.
      ptrdiff_t index = 0;
      for (ptrdiff_t size = last - first; size > 1;) {
        const ptrdiff_t half = size / 2;
        index += (first[index + half - 1].cumulative <= target) * half;
        size -= half;
      }
      const ColumnChoice* chosen = first + index;
      std::array<uint8_t, kCards> reordered;
      for (int p = 0; p < kCards; ++p) {
        extra[card[p]][column] = chosen->extra[p];
        reordered[p] = card[chosen->order[p]];
      }
      card = reordered;
      state = chosen->next;
    }
    double keep = 1.0;
    for (const auto& row : extra) {
      keep *=
          tables.Keep(static_cast<int>(std::count(row.begin(), row.end(), 2)));
    }
    if (keep >= 1.0 || draws.FineUnit() < keep) return extra;
  }
  throw RunError(Message(
      "La fonte dei numeri casuali si ripete: la serie non si può fare."));
}

// Step 3 for one card: which rows each column fills. `extra` is the card's
// row of M; bit r of the result's column j is set when row r holds a number.
std::array<uint8_t, kColumns> DrawLayout(
    const std::array<uint8_t, kColumns>& extra, Choices& choices) {
  std::array<uint8_t, kColumns> ones;
  std::array<uint8_t, kColumns> twos;
  int one_count = 0;
  int two_count = 0;
  std::array<uint8_t, kColumns> rows;
  for (int column = 0; column < kColumns; ++column) {
    rows[column] = 0b111;
    ones[one_count] = static_cast<uint8_t>(column);
    twos[two_count] = static_cast<uint8_t>(column);
    one_count += extra[column] == 0;
    two_count += extra[column] == 1;
  }
  const int full = kColumns - one_count - two_count;
  const LayoutSplit& split = choices.Split(Layouts().Splits(full));

  std::array<uint8_t, kColumns> row_of;
  int size = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int k = 0; k < split.omitted[r]; ++k)
      row_of[size++] = static_cast<uint8_t>(r);
  }
  choices.Shuffle(row_of.data(), size);
  for (int k = 0; k < two_count; ++k) {
    rows[twos[k]] = static_cast<uint8_t>(0b111 & ~(1 << row_of[k]));
  }
  size = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int k = 0; k < split.chosen[r]; ++k)
      row_of[size++] = static_cast<uint8_t>(r);
  }
  choices.Shuffle(row_of.data(), size);
  for (int k = 0; k < one_count; ++k) {
    rows[ones[k]] = static_cast<uint8_t>(1 << row_of[k]);
  }
  return rows;
}

// The rows of a column's layout bits, top to bottom.
constexpr std::array<std::array<uint8_t, kRows>, 8> kRowsOf = {{
    {0, 0, 0},
    {0, 0, 0},
    {1, 0, 0},
    {0, 1, 0},
    {2, 0, 0},
    {0, 2, 0},
    {1, 2, 0},
    {0, 1, 2},
}};

}  // namespace

SeriesGenerator::SeriesGenerator(RandomSource& random) : random_(random) {
  Tables();
}

Series SeriesGenerator::Next() {
  Draws draws(random_);
  const CountMatrix extra = DrawCounts(draws);
  Series series;
  std::array<std::array<uint8_t, kColumns>, kCards> layout;
  for (int i = 0; i < kCards; ++i) {
    Choices choices(draws.FineBits());
    layout[i] = DrawLayout(extra[i], choices);
  }

  // Dealing a decade: the cards' places in it, each card as often as it
  // holds numbers there, shuffled, give the numbers in ascending order to
  // their cards, so that each card gets its numbers already in order.
  for (int column = 0; column < kColumns; ++column) {
    std::array<uint8_t, 11 + 2> owner;  // room for the last card's three
    int size = 0;
    for (int i = 0; i < kCards; ++i) {
      owner[size] = owner[size + 1] = owner[size + 2] = static_cast<uint8_t>(i);
      size += extra[i][column] + 1;
    }
    Choices choices(draws.FineBits());
    choices.Shuffle(owner.data(), size);
    std::array<uint8_t, kCards> placed{};
    const int first = FirstOfColumn(column);
    for (int k = 0; k < size; ++k) {
      const int i = owner[k];
      series[i].Set(kRowsOf[layout[i][column]][placed[i]++], column, first + k);
    }
  }
  return series;
}

}  // namespace cartelle
