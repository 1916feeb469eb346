#include "cards/system_sources.h"

#include <array>

namespace cartelle {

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

float LocalClock::ClockSeconds() {
  timespec now;
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  if (now.tv_sec >= offset_valid_until_) RefreshOffset(now.tv_sec);
  constexpr long kDay = 24 * 60 * 60;
  long of_day = (static_cast<long>(now.tv_sec) + utc_offset_) % kDay;
  if (of_day < 0) of_day += kDay;
  return static_cast<float>(static_cast<double>(of_day) + now.tv_nsec * 1e-9);
}

void LocalClock::RefreshOffset(std::time_t now) {
  std::tm local;
  localtime_r(&now, &local);
  utc_offset_ = local.tm_gmtoff;
  constexpr std::time_t kQuarterHour = 15 * 60;
  offset_valid_until_ = now - now % kQuarterHour + kQuarterHour;
}

}  // namespace cartelle
