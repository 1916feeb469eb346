// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>

#include "cards/card_generator.h"
#include "cards/number_card.h"

namespace cartelle {

// A serie: six cards that together hold each number from 1 to 90 once.
using Series = std::array<NumberCard, 6>;

// Makes serie of six cards, as sold on printed sheets: besides the card rules
// (five numbers a row, each in its decade's column), every column of every
// card holds one to three numbers, ascending from top to bottom.
//
// Every serie is equally likely: the column counts of the six cards are drawn
// with the weight of the number of serie that share them, then each decade's
// numbers are dealt to the cards at random and each card's empty cells are
// drawn among all patterns that fit its counts. So every valid serie can
// occur and no card position, number or empty-cell pattern is favoured.
class SeriesGenerator {
 public:
  // Reads only `random`, which must outlive the generator; the program passes
  // ProcessRandom().
  explicit SeriesGenerator(RandomSource& random);

  // The next serie. A value of `random` outside [0, 1) throws RunError.
  Series Next();

 private:
  RandomSource& random_;
};

}  // namespace cartelle
