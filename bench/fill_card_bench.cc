// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <benchmark/benchmark.h>

#include <chrono>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/system_sources.h"

namespace cartelle {
namespace {

// ClearCard + FillCard with the program's own random source and clock; items
// are cards, so items_per_second reads as cards per second.
void BM_FillCard(benchmark::State& state) {
  LocalClock clock;
  CardGenerator generator(ProcessRandom(), clock);
  CardGrid grid;
  for (auto _ : state) {
    grid.ClearCard();
    generator.FillCard(grid);
    benchmark::DoNotOptimize(grid);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillCard);

// Sources that count the values a fill takes from the program's own ones.
class CountingRandom : public RandomSource {
 public:
  float NextRandom() override {
    ++count;
    return ProcessRandom().NextRandom();
  }
  long count = 0;
};
class CountingClock : public Clock {
 public:
  float ClockSeconds() override {
    ++count;
    return clock.ClockSeconds();
  }
  LocalClock clock;
  long count = 0;
};

// The floor under BM_FillCard: as many reads of the same two sources as a
// card takes on average, through the same virtual calls, with nothing done
// with the values. Items are cards.
void BM_SourceReadsOfACard(benchmark::State& state) {
  // A whole number of seconds of cards, since the count a card takes
  // depends on the fraction of the second it is made in.
  CountingRandom counting_random;
  CountingClock counting_clock;
  CardGenerator counted(counting_random, counting_clock);
  CardGrid grid;
  long cards = 0;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
    for (int card = 0; card < 1000; ++card, ++cards) {
      grid.ClearCard();
      counted.FillCard(grid);
    }
  }
  const long random_reads = counting_random.count / cards;
  const long clock_reads = counting_clock.count / cards;

  LocalClock local_clock;
  Clock& clock = local_clock;
  RandomSource& random = ProcessRandom();
  for (auto _ : state) {
    for (long i = 0; i < clock_reads; ++i) {
      benchmark::DoNotOptimize(clock.ClockSeconds());
    }
    for (long i = 0; i < random_reads; ++i) {
      benchmark::DoNotOptimize(random.NextRandom());
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["clock_reads"] = static_cast<double>(clock_reads);
  state.counters["random_reads"] = static_cast<double>(random_reads);
}
BENCHMARK(BM_SourceReadsOfACard);

}  // namespace
}  // namespace cartelle
