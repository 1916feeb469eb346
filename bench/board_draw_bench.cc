// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The board's draw over a register of a million cards, with the live night
// off and on: GameNight::Draw as Return calls it, which counts the prizes,
// saves the game and, with the live night on, writes the night to
// cartelle-diretta's socket. Each round is a new game of 90 draws; the time
// is per draw, with the median and the 90th percentile of the draws as
// counters. Run on purpose, with QT_QPA_PLATFORM=offscreen:
//   build/bench/board_draw_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cards/card_code.h"
#include "cards/card_generator.h"
#include "cards/card_register.h"
#include "cards/card_source.h"
#include "cards/system_sources.h"
#include "game/night_feed.h"
#include "tabellone/game_night.h"
#include "tabellone/live_feed.h"

namespace {

constexpr int kCards = 1'000'000;

// A million cards as a night's run makes them.
std::string MillionCards(const QTemporaryDir& folder) {
  const std::string path = folder.filePath("milione.csv").toStdString();
  std::ofstream out(path, std::ios::binary);
  out << cartelle::RegisterHeader();
  cartelle::LocalClock clock;
  const cartelle::CardGenerator generator(cartelle::ProcessRandom(), clock);
  cartelle::ClassicCards cards(generator);
  cartelle::CardCodes codes;
  for (uint32_t serial = 1; serial <= kCards; ++serial) {
    cartelle::RegisterEntry entry{serial, 0, cards.Next(), codes.For(serial)};
    out << cartelle::RegisterLine(entry);
  }
  return path;
}

void DrawAll(benchmark::State& state, bool online) {
  QTemporaryDir folder;
  cartelle::NightSurroundings platform;
  platform.saved_game_path = folder.filePath("partita.json").toStdString();
  cartelle::GameNight night(platform);
  night.Start(MillionCards(folder));
  cartelle::LiveFeed feed(night);
  if (online) {
    feed.set_program(QStringLiteral(CARTELLE_DIRETTA_PATH));
    feed.Start(QStringLiteral("127.0.0.1:0"));
    QElapsedTimer waited;
    waited.start();
    while (!feed.running() && waited.elapsed() < 10000) QTest::qWait(20);
    if (!feed.running()) {
      state.SkipWithError("cartelle-diretta did not start");
      return;
    }
  }
  // Each draw's own time too: on a machine where other programs write to
  // the disk, a few saves wait on their flushes, and the mean shows those
  // more than the draw; the median and the 90th percentile show both.
  std::vector<qint64> draws;
  for (auto _ : state) {
    night.NewGame();
    QElapsedTimer timer;
    timer.start();
    qint64 before = 0;
    for (int draw = 0; draw < 90; ++draw) {
      night.Draw();
      const qint64 now = timer.nsecsElapsed();
      draws.push_back(now - before);
      before = now;
    }
    state.SetIterationTime(static_cast<double>(before) / 1e9 / 90);
    QCoreApplication::processEvents();
  }
  std::sort(draws.begin(), draws.end());
  if (draws.empty()) return;
  state.counters["median_us"] =
      static_cast<double>(draws[draws.size() / 2]) / 1e3;
  state.counters["p90_us"] =
      static_cast<double>(draws[draws.size() * 9 / 10]) / 1e3;
}

// What the live night adds to each draw on the board's side: the batch
// that tells the night, made from it as it stands after 45 draws.
void BM_FeedBatchMillionCards(benchmark::State& state) {
  QTemporaryDir folder;
  cartelle::NightSurroundings platform;
  platform.saved_game_path = folder.filePath("partita.json").toStdString();
  cartelle::GameNight night(platform);
  night.Start(MillionCards(folder));
  for (int draw = 0; draw < 45; ++draw) night.Draw();
  const cartelle::NightFeedExtras extras{"la paura", "Tombolata", ""};
  for (auto _ : state) {
    benchmark::DoNotOptimize(cartelle::NightFeedBatch(night.night(), extras));
  }
}
BENCHMARK(BM_FeedBatchMillionCards)->Unit(benchmark::kMicrosecond);

void BM_DrawMillionCards(benchmark::State& state) { DrawAll(state, false); }
void BM_DrawMillionCardsOnline(benchmark::State& state) {
  DrawAll(state, true);
}
BENCHMARK(BM_DrawMillionCards)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);
BENCHMARK(BM_DrawMillionCardsOnline)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
