// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/drawn_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cartelle {
namespace {

// Runs ParseDrawnNumbers on typed text and checks the two results it gives, the numbers in draw
// order and an error sentence that is empty when all is well. Blanks, line ends and commas
// separate numbers, in runs of any mix, so text made of them alone gives no numbers and no error.
TEST(ParseDrawnNumbersTest, ReadsNumbersInTheOrderDrawn) {
  struct Case {
    std::string text;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"", {}},
      {" \t\r\n, ,", {}},
      {"45", {45}},
      {"45 3,90\t1\n\r\n17", {45, 3, 90, 1, 17}},
      {",,7,,08, ", {7, 8}},
  };
  for (const Case& c : cases) {
    const DrawnNumbers drawn = ParseDrawnNumbers(c.text);
    EXPECT_EQ(drawn.error, "") << c.text;
    EXPECT_EQ(drawn.numbers, c.numbers) << c.text;
  }
}

TEST(ParseDrawnNumbersTest, NamesTheNumberThatCannotBeDrawn) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Twenty nines do not fit in 64 bits, yet they are reported as out of range. Repeats are found
  // by value, so "5 05" names the 5. Quoted text is cut to 40 characters, and the escape byte is
  // shown as a question mark.
  const Case cases[] = {
      {"3 0", "il numero estratto \"0\" è fuori da 1-90."},
      {"91", "il numero estratto \"91\" è fuori da 1-90."},
      {"99999999999999999999",
       "il numero estratto \"99999999999999999999\" "
       "è fuori da 1-90."},
      {"-4", "il numero estratto \"-4\" non è un numero."},
      {"4.5", "il numero estratto \"4.5\" non è un numero."},
      {"1;2", "il numero estratto \"1;2\" non è un numero."},
      {"tre", "il numero estratto \"tre\" non è un numero."},
      {"12 40 12", "il 12 è estratto due volte."},
      {"5 05", "il 5 è estratto due volte."},
      {std::string(50, 'x'), "il numero estratto \"" + std::string(40, 'x') +
                                 "...\" non è un numero."},
      {"7 \x1b[2J", "il numero estratto \"?[2J\" non è un numero."},
  };
  for (const Case& c : cases) {
    const DrawnNumbers drawn = ParseDrawnNumbers(c.text);
    EXPECT_EQ(drawn.error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace cartelle
