// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The game's speed: serie per second from the program's random source, and a
// whole winners check of a big register (reading it and checking 90 draws).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card_register.h"
#include "cards/series_generator.h"
#include "cards/system_sources.h"
#include "game/prize_check.h"

namespace cartelle {
namespace {

// Items are serie, so items_per_second reads as serie per second.
void BM_Series(benchmark::State& state) {
  SeriesGenerator generator(ProcessRandom());
  for (auto _ : state) {
    Series series = generator.Next();
    benchmark::DoNotOptimize(series);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Series);

// A register of `cards` cards, 1 to `cards`, in serie of six.
std::string RegisterText(int cards) {
  SeriesGenerator generator(ProcessRandom());
  std::string text = RegisterHeader();
  text.reserve(static_cast<size_t>(cards) * 48);
  Series series;
  for (int i = 0; i < cards; ++i) {
    if (i % 6 == 0) series = generator.Next();
    text += RegisterLine({static_cast<uint32_t>(i + 1),
                          static_cast<uint32_t>(i / 6 + 1), series[i % 6]});
  }
  return text;
}

// What --check does with a register of 1,000,000 cards and all 90 numbers
// drawn: read and validate the register, then find every prize's winners.
// Items are cards.
void BM_CheckRegister(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  const std::string text = RegisterText(cards);
  std::vector<int> drawn(90);
  std::iota(drawn.begin(), drawn.end(), 1);
  std::shuffle(drawn.begin(), drawn.end(), std::mt19937(90));
  for (auto _ : state) {
    std::istringstream in(text);
    const CardRegister cards_read = CardRegister::Read(in, "registro.csv");
    std::vector<PrizeWin> wins = CheckPrizes(cards_read, drawn);
    benchmark::DoNotOptimize(wins);
  }
  state.SetItemsProcessed(state.iterations() * cards);
}
BENCHMARK(BM_CheckRegister)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cartelle
