// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/card_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test_support.h"

namespace cartelle {
namespace {

// Rows 1: 3 21 45 60 81, 2: 14 33 47 72 88, 3: 9 19 38 59 90.
NumberCard TestCard() {
  return testing_support::CardOf(
      {{{3, 21, 45, 60, 81}, {14, 33, 47, 72, 88}, {9, 19, 38, 59, 90}}});
}

TEST(CardVerdictTest, SaysTheBestTheCardHasReached) {
  struct Case {
    std::vector<int> drawn;
    const char* sentence;
  };
  const Case cases[] = {
      {{}, "La cartella 12 non ha ancora l'ambo"},
      {{3, 14, 9, 77}, "La cartella 12 non ha ancora l'ambo"},
      {{14, 88}, "La cartella 12 ha l'ambo nella riga 2"},
      {{3, 21, 45, 9, 19, 38}, "La cartella 12 ha il terno nelle righe 1 e 3"},
      {{3, 21, 14, 33, 9, 19}, "La cartella 12 ha l'ambo nelle righe 1, 2 e 3"},
      {{14, 33, 47, 72, 1, 2}, "La cartella 12 ha la quaterna nella riga 2"},
      {{14, 33, 47, 72, 88, 3, 21, 45, 60},
       "La cartella 12 ha la cinquina nella riga 2"},
      {{3, 21, 45, 60, 81, 14, 33, 47, 72, 88, 9, 19, 38, 59, 90, 1},
       "La cartella 12 ha fatto tombola"},
  };
  const NumberCard card = TestCard();
  for (const Case& c : cases) {
    EXPECT_EQ(CardVerdict(12, &card, c.drawn), c.sentence);
  }
}

TEST(CardVerdictTest, NamesAnUnknownSerial) {
  EXPECT_EQ(CardVerdict(4000000000u, nullptr, std::vector<int>{1, 2}),
            "Nel registro non c'è la cartella 4000000000");
}

}  // namespace
}  // namespace cartelle
