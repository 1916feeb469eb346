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

// The process's one random source, created on first use; every card of every
// run continues its sequence.
RandomSource& ProcessRandom();

// Local time of day from the kernel's coarse real-time clock (a few
// milliseconds' resolution, a few nanoseconds a read). The card generator
// reads the clock hundreds of times per card, so the offset from UTC is looked
// up only every quarter hour, which still follows a change of daylight saving
// time within one quarter.
class LocalClock : public Clock {
 public:
  float ClockSeconds() override;

 private:
  void RefreshOffset(std::time_t now);

  long utc_offset_ = 0;
  std::time_t offset_valid_until_ = 0;
};

}  // namespace cartelle
