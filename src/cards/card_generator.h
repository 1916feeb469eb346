// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "cards/card_grid.h"

namespace cartelle {

// A uniform pseudo-random source of single-precision values in [0, 1). Its
// state lasts as long as the process; nothing in the program seeds it.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float NextRandom() = 0;
};

// The time of day in seconds since midnight, with a fractional part; it
// starts again from 0 at midnight.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual float ClockSeconds() = 0;
};

// What FillCard needs of a grid: CardGrid, or a grid that logs its reads.
template <typename Grid>
concept CardCells = requires(Grid& grid, int row, int column) {
  { grid.CellText(row, column) } -> std::convertible_to<std::string_view>;
  grid.SetCellText(row, column, std::string());
};

// Fills an empty CardGrid with one random card by trial and rejection: rows
// 0, 1, 2 in turn, five numbers each, every number drawn uniformly from 1 to
// 90 and kept only if its cell in the current row is free and the number is
// not yet in its column. Before every draw it throws away a clock-dependent
// count of random values: the later in the current second, the more. That
// discarding is what ties the sequence of cards to the moment they are made.
class CardGenerator {
 public:
  CardGenerator(RandomSource& random, Clock& clock)
      : random_(random), clock_(clock) {}

  // Precondition: every cell of `grid` is empty. Afterwards each row holds
  // five numbers, each in its decade's column, none twice. A floating-point
  // fault in the clock fraction, the product v * 90 or the number, and a
  // random value outside [0, 1), throw RunError; the grid then keeps the card
  // as far as it was filled.
  template <CardCells Grid>
  void FillCard(Grid& grid) const;

 private:
  void DiscardPass() const;
  int Draw() const;
  // The same fill on the program's own grid, with the same reads of the clock
  // and the random source, the same cells written in the same order and the
  // same errors; only the grid's own reads are left out, since nothing else
  // can see them there.
  void FillCardGrid(CardGrid& grid) const;
  // NumberText(n), made once per number rather than once per attempt.
  static const std::string& TextOf(int n);

  RandomSource& random_;
  Clock& clock_;
};

template <CardCells Grid>
void CardGenerator::FillCard(Grid& grid) const {
  if constexpr (std::is_same_v<Grid, CardGrid>) {
    FillCardGrid(grid);
  } else {
    for (int row = 0; row < CardGrid::kRows; ++row) {
      for (int placed = 1; placed <= 5; ++placed) {
        for (;;) {
          DiscardPass();
          const int n = Draw();
          const int c = ColumnOf(n);
          bool rejected = !std::string_view(grid.CellText(row, c)).empty();
          if (!rejected) {
            const std::string& text = TextOf(n);
            // All three cells are read, the current row's empty one too.
            for (int r = 0; r < CardGrid::kRows; ++r) {
              if (std::string_view(grid.CellText(r, c)) == text) {
                rejected = true;
              }
            }
            if (!rejected) {
              grid.SetCellText(row, c, text);
              break;
            }
          }
        }
      }
    }
  }
}

}  // namespace cartelle
