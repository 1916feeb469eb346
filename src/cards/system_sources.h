// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <ctime>
#include <random>

#include "cards/card_generator.h"

namespace cartelle {

// The program's random source: a Mersenne Twister whose 24 top bits make each
// single-precision value in [0, 1). Its initial state is taken once from the
// operating system's entropy; nothing reseeds it afterwards. A fixed initial
// state would leave the cards depending on clock fractions alone, so they
// could be foreseen in a game played for prizes.
class SystemRandom : public RandomSource {
 public:
  SystemRandom();
  float NextRandom() override;

 private:
  std::mt19937 engine_;
};

// The process's one random source for making cards, created on first use;
// every card of every run continues its sequence. A seeded generator keeps
// the card generator fast; the draws never read it (see DrawRandom), so
// cards printed and sold tell nothing about the numbers to come.
RandomSource& ProcessRandom();

// A random source that asks the kernel's generator (getrandom) for each
// value: 24 fresh bits make each single-precision value in [0, 1). It keeps
// no state, so no number of observed values predicts the next one. One
// system call a value: right for draws, a few a minute, not for cards.
class KernelRandom : public RandomSource {
 public:
  float NextRandom() override;
};

// The source of the night's draws: a KernelRandom.
RandomSource& DrawRandom();

// Local time of day from the kernel's coarse real-time clock (a few
// milliseconds' resolution, a few nanoseconds a read). The card generator
// reads the clock hundreds of times per card, so the second of the day is
// worked out once a second and the offset from UTC looked up only every
// quarter hour, which still follows a change of daylight saving time within
// one quarter.
class LocalClock : public Clock {
 public:
  float ClockSeconds() override;

 private:
  static constexpr std::time_t kQuarterHour = 15 * 60;

  void NewSecond(std::time_t now);

  std::time_t second_ = -1;     // the last second read, since the epoch
  double second_of_day_ = 0.0;  // that second, local, since midnight
  long utc_offset_ = 0;         // seconds east of UTC
  std::time_t offset_valid_until_ = 0;
};

}  // namespace cartelle
