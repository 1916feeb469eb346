// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace cartelle
