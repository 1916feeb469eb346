// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/system_sources.h"

#include <array>

#include "common/kernel_random.h"

namespace cartelle {

// Supplies random values and the local time of day behind the card generator's interfaces. Both
// random sources scale 24 bits by 2^-24, which a float holds exactly, so a result never rounds up
// to 1. ClockSeconds adds the nanoseconds to a second of the day that NewSecond works out again
// only when the second changes.
SystemRandom::SystemRandom() {
  std::random_device entropy;
  std::array<std::uint32_t, 8> words;
  for (std::uint32_t& word : words) word = entropy();
  std::seed_seq seed(words.begin(), words.end());
  engine_.seed(seed);
}

float SystemRandom::NextRandom() {
  return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

RandomSource& ProcessRandom() {
  static SystemRandom random;
  return random;
}

float KernelRandom::NextRandom() {
  return static_cast<float>(KernelRandomBits(24)) * 0x1p-24f;
}

RandomSource& DrawRandom() {
  static KernelRandom random;
  return random;
}

float LocalClock::ClockSeconds() {
  timespec now;
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  if (now.tv_sec != second_) NewSecond(now.tv_sec);
  return static_cast<float>(second_of_day_ + now.tv_nsec * 1e-9);
}

void LocalClock::NewSecond(std::time_t now) {
  // The lower bound catches a clock set back: an offset looked up at 1000 holds from 900 up to
  // 1800.
  if (now >= offset_valid_until_ || now < offset_valid_until_ - kQuarterHour) {
    std::tm local;
    localtime_r(&now, &local);
    utc_offset_ = local.tm_gmtoff;
    offset_valid_until_ = now - now % kQuarterHour + kQuarterHour;
  }
  constexpr long kDay = 24 * 60 * 60;
  long of_day = (static_cast<long>(now) + utc_offset_) % kDay;
  if (of_day < 0) of_day += kDay;
  second_ = now;
  second_of_day_ = static_cast<double>(of_day);
}

}  // namespace cartelle
