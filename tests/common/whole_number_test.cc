// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/whole_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cartelle {
namespace {

TEST(WholeNumberTest, TakesDigitsOnlyWithinTheRange) {
  const struct {
    std::string text;
    std::optional<uint64_t> value;  // with min 1 and max 4294967295
  } cases[] = {
      {"1", 1},
      {"0012", 12},
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {std::string(40, '9'), std::nullopt},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"+3", std::nullopt},
      {"-3", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"3.0", std::nullopt},
      {"1e9", std::nullopt},
      {"٣", std::nullopt},  // an Arabic-Indic digit is no decimal digit here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeNumber(c.text, 1, 4294967295u), c.value) << c.text;
  }
}

// A scan reads every digit at its place, stops at the first other byte, and
// reads a number too large as max + 1 however long it is.
TEST(WholeNumberTest, ReadingMovesPastTheDigitsAndCapsALargeNumber) {
  size_t at = 4;
  EXPECT_EQ(ReadWholeNumber("ab, 1234-7", at, 10000), 1234u);
  EXPECT_EQ(at, 8u);
  EXPECT_EQ(ReadWholeNumber("ab, 1234-7", at, 10000), std::nullopt);
  EXPECT_EQ(at, 8u);

  at = 0;
  EXPECT_EQ(ReadWholeNumber(std::string(100, '7') + ",", at, 90), 91u);
  EXPECT_EQ(at, 100u);
  at = 0;
  EXPECT_EQ(ReadWholeNumber(std::string(30, '9'), at, kMaxWholeNumber),
            kMaxWholeNumber + 1);
}

}  // namespace
}  // namespace cartelle
