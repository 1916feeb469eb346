// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/number_card.h"

namespace cartelle::testing_support {

// A random source with a fixed seed, made like the program's own (the 24 top
// bits of a Mersenne Twister), so that statistical tests give the same
// figures on every run and never flicker.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint32_t seed) : engine_(seed) {}
  float NextRandom() override {
    ++reads_;
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
  }
  int64_t reads() const { return reads_; }

 private:
  std::mt19937 engine_;
  int64_t reads_ = 0;
};

// A card from its rows' numbers, each put in its decade's column.
inline NumberCard CardOf(const std::array<std::array<int, 5>, 3>& rows) {
  NumberCard card;
  for (int row = 0; row < 3; ++row) {
    for (const int n : rows[row]) card.Set(row, ColumnOf(n), n);
  }
  return card;
}

}  // namespace cartelle::testing_support
