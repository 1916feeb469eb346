// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/system_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "common/kernel_random.h"
#include "common/run_error.h"

namespace cartelle {
namespace {

// Draws from the real generator and reads the real clock, so the checks are bounds and odds rather
// than exact values. SystemRandom is tested for range, step size and seeding, and LocalClock
// against the C library's local time.
TEST(SystemRandomTest, TwentyFourBitValuesInUnitInterval) {
  SystemRandom random;
  float smallest = 1.0f;
  float largest = 0.0f;
  for (int i = 0; i < 1000000; ++i) {
    const float v = random.NextRandom();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // Multiplying by 2^24 is exact, so only whole multiples of 2^-24 pass: 2^-25 would give 0.5,
    // whose floor is 0.
    ASSERT_EQ(v * 0x1p24f, std::floor(v * 0x1p24f)) << v;
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
  EXPECT_LT(smallest, 1e-5f);
  EXPECT_GT(largest, 1.0f - 1e-5f);
}

TEST(SystemRandomTest, EachSourceStartsFromFreshEntropy) {
  SystemRandom first;
  SystemRandom second;
  int same = 0;
  for (int i = 0; i < 8; ++i) same += first.NextRandom() == second.NextRandom();
  EXPECT_LT(same, 8) << "two sources gave the same sequence: a fixed seed";
}

// The draws' source is not the cards' one: values taken from the cards'
// generator leave the draws' values unchanged in kind, and two kernel
// sources never give the same run of values.
TEST(KernelRandomTest, DrawsDoNotShareTheCardsGenerator) {
  EXPECT_NE(&DrawRandom(), &ProcessRandom());
  KernelRandom first;
  KernelRandom second;
  int same = 0;
  for (int i = 0; i < 8; ++i) same += first.NextRandom() == second.NextRandom();
  EXPECT_LT(same, 8);
}

TEST(KernelRandomBitsTest, GivesExactlyTheBitsAskedFor) {
  for (const int bits : {1, 7, 8, 24, 40, 63, 64}) {
    uint64_t seen_or = 0;
    for (int i = 0; i < 200; ++i) {
      const uint64_t value = KernelRandomBits(bits);
      if (bits < 64) {
        ASSERT_LT(value, uint64_t{1} << bits) << bits;
      }
      seen_or |= value;
    }
    // In 200 values every bit is set at least once, but for 2^-200.
    const uint64_t all = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    EXPECT_EQ(seen_or, all) << bits;
  }
  EXPECT_THROW(KernelRandomBits(0), RunError);
  EXPECT_THROW(KernelRandomBits(65), RunError);
}

TEST(LocalClockTest, GivesTheLocalSecondsSinceMidnight) {
  LocalClock clock;
  const std::time_t before = std::time(nullptr);
  const float seconds = clock.ClockSeconds();
  std::tm local;
  localtime_r(&before, &local);
  const double expected =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  ASSERT_GE(seconds, 0.0f);
  ASSERT_LT(seconds, 86400.0f);
  // Within two seconds, or across midnight.
  const double gap = std::fabs(seconds - expected);
  // Midnight can fall between the two readings: 86399 expected and 0.5 read give a gap of 86398.5,
  // which is accepted.
  EXPECT_TRUE(gap < 2.0 || gap > 86398.0) << seconds << " vs " << expected;
}

}  // namespace
}  // namespace cartelle
