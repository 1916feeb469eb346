// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/card_register.h"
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

// Cards 18 and 43 of a night: 18's rows begin 1 10 20 ..., 2 11 ..., 3 12 ...,
// 43's 4 13 23 ..., 5 14 ..., 6 15 ...; no number is on both.
inline std::vector<RegisterEntry> TwoCards() {
  return {
      {18, 0,
       CardOf(
           {{{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}}})},
      {43, 0,
       CardOf(
           {{{4, 13, 23, 33, 43}, {5, 14, 24, 34, 44}, {6, 15, 25, 35, 45}}})}};
}

}  // namespace cartelle::testing_support
