// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_generator.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {
namespace {

// The values whose calculation is checked, named in the message.
enum class Computed { kClockFraction, kProduct, kNumber };

[[noreturn]] void ThrowNotFinite(Computed what) {
  const std::string name =
      what == Computed::kClockFraction ? Message("frazione dell'orologio")
      : what == Computed::kProduct     ? Message("prodotto del numero estratto")
                                       : Message("numero estratto");
  throw RunError(Message("Errore di calcolo in virgola mobile: {}", name));
}

template <typename Real>
inline void CheckFinite(Real value, Computed what) {
  if (!std::isfinite(value)) [[unlikely]]
    ThrowNotFinite(what);
}

// floor(t) of the last clock reading seen. The coarse clock gives the same
// reading for thousands of passes in a row, so the floor is worked out only
// when the reading changes; a NaN never equals itself and is always passed on.
class WholeSeconds {
 public:
  float Floor(float t) {
    if (t != last_) {
      last_ = t;
      floor_ = std::floor(t);
    }
    return floor_;
  }

 private:
  float last_ = std::numeric_limits<float>::quiet_NaN();
  float floor_ = 0.0f;
};

// Throws away random values until d + r < 1, where d is the fraction of the
// current second; the value that ends the loop is thrown away too. Within a
// second that takes about 1 / (1 - d) values; a second boundary between the
// two readings (d >= 1) always goes round again, and midnight between them
// (d strongly negative) always ends the loop. Both fills run this one loop,
// so they read the clock and the random source alike.
inline void Discard(Clock& clock, RandomSource& random, WholeSeconds& seconds) {
  for (;;) {
    const float t1 = clock.ClockSeconds();
    const float t2 = clock.ClockSeconds();
    const float d = t2 - seconds.Floor(t1);
    CheckFinite(d, Computed::kClockFraction);
    const float r = random.NextRandom();
    const float s = d + r;
    if (s < 1.0f) return;
  }
}

// The faults of a drawn value outside [0, 1), checked in the order of the
// steps that meet them.
[[noreturn]] void ThrowDrawFault(float v) {
  const double product = static_cast<double>(v) * 90.0;
  CheckFinite(product, Computed::kProduct);
  CheckFinite(std::floor(product) + 1.0, Computed::kNumber);
  throw RunError(Message("Valore casuale fuori dall'intervallo [0, 1): {}",
                         std::to_string(v)));
}

// n = floor(v * 90) + 1, the product formed in double, where it is exact, so
// the floor sees the true product and the largest v below 1 gives 90. For v
// in [0, 1) the product is finite and not negative, and the floor is the
// truncation.
inline int DrawNumber(RandomSource& random) {
  const float v = random.NextRandom();
  if (!(v >= 0.0f && v < 1.0f)) ThrowDrawFault(v);
  return static_cast<int>(static_cast<double>(v) * 90.0) + 1;
}

const std::array<int, 91>& ColumnTable() {
  static const std::array<int, 91> columns = [] {
    std::array<int, 91> made{};
    for (int n = 1; n <= 90; ++n) made[n] = ColumnOf(n);
    return made;
  }();
  return columns;
}

}  // namespace

void CardGenerator::DiscardPass() const {
  WholeSeconds seconds;
  Discard(clock_, random_, seconds);
}

int CardGenerator::Draw() const { return DrawNumber(random_); }

void CardGenerator::FillCardGrid(CardGrid& grid) const {
  // What the two rules would read in the grid: the cells taken in each row,
  // as bits by column, and the numbers whose text stands in their own column.
  // Any other text takes its cell and matches no number.
  std::array<uint32_t, CardGrid::kRows> taken{};
  std::array<bool, 91> in_column{};
  const std::array<int, 91>& column_of = ColumnTable();
  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      const std::string& text = grid.CellText(r, c);
      if (text.empty()) continue;
      taken[r] |= 1u << c;
      for (int n = 1; n <= 90; ++n) {
        if (column_of[n] == c && TextOf(n) == text) in_column[n] = true;
      }
    }
  }
  WholeSeconds seconds;
  for (int row = 0; row < CardGrid::kRows; ++row) {
    for (int placed = 1; placed <= 5; ++placed) {
      for (;;) {
        Discard(clock_, random_, seconds);
        const int n = DrawNumber(random_);
        const uint32_t cell = 1u << column_of[n];
        if ((taken[row] & cell) != 0 || in_column[n]) continue;
        grid.SetCellText(row, column_of[n], TextOf(n));
        taken[row] |= cell;
        in_column[n] = true;
        break;
      }
    }
  }
}

const std::string& CardGenerator::TextOf(int n) {
  static const std::array<std::string, 91> texts = [] {
    std::array<std::string, 91> made;
    for (int i = 1; i <= 90; ++i) made[i] = NumberText(i);
    return made;
  }();
  return texts[n];
}

}  // namespace cartelle
