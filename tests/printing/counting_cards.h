// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include "cards/card_source.h"
#include "cards/number_card.h"

namespace cartelle::testing_support {

// Card n of a test: rows hold n's decades in columns 0-4, 2-6 and 4-8, so
// that every card is valid and each differs from the one before.
inline NumberCard TestCard(int n) {
  NumberCard card;
  for (int r = 0; r < 3; ++r) {
    for (int c = 2 * r; c < 2 * r + 5; ++c) {
      card.Set(r, c, c == 0 ? 1 + (n + r) % 9 : 10 * c + (n + r) % 10);
    }
  }
  return card;
}

// TestCard(1), TestCard(2), ... as a run's cards, counting those taken.
class CountingCards : public CardSource {
 public:
  explicit CountingCards(bool in_series) : in_series_(in_series) {}
  NumberCard Next() override { return TestCard(++made); }
  bool InSeries() const override { return in_series_; }
  int made = 0;

 private:
  bool in_series_;
};

}  // namespace cartelle::testing_support
