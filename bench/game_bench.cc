// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The game's speed: serie per second from the program's random source, a
// whole winners check of a big register (reading it and checking 90 draws),
// and the board's share of a night with a million cards: opening the
// register into the night (time, and the process's peak memory), one draw
// and one undo with the prizes kept up to date, the first draw after the
// sold cards changed, and saving the game.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cards/card_register.h"
#include "cards/series_generator.h"
#include "cards/system_sources.h"
#include "game/night.h"
#include "game/prize_check.h"
#include "game/register_opening.h"
#include "game/saved_game.h"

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

// The 90 numbers in the order a generator seeded with `seed` shuffles them.
std::vector<int> ShuffledNumbers(unsigned seed) {
  std::vector<int> numbers(90);
  std::iota(numbers.begin(), numbers.end(), 1);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(seed));
  return numbers;
}

// `night` playing a register of a million cards, `sold` of them sold, with
// the tombolino.
void PlayMillionCards(Night& night, SoldCards sold) {
  std::istringstream in(RegisterText(1'000'000));
  night.SetRules({std::move(sold), true});
  night.UseRegister(Fingerprinted(CardRegister::Read(in, "registro.csv")),
                    "/srv/tombola/registro.csv");
}

// What --check does with a register of 1,000,000 cards and all 90 numbers
// drawn: read and validate the register, then find every prize's winners.
// Items are cards.
void BM_CheckRegister(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  const std::string text = RegisterText(cards);
  const std::vector<int> drawn = ShuffledNumbers(90);
  for (auto _ : state) {
    std::istringstream in(text);
    const CardRegister cards_read = CardRegister::Read(in, "registro.csv");
    std::vector<PrizeWin> wins = CheckPrizes(cards_read, drawn);
    benchmark::DoNotOptimize(wins);
  }
  state.SetItemsProcessed(state.iterations() * cards);
}
BENCHMARK(BM_CheckRegister)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A register file of `cards` cards in a scratch folder, removed at exit.
class RegisterFile {
 public:
  explicit RegisterFile(int cards) {
    char folder[] = "/tmp/game-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    folder_ = folder;
    path_ = folder_ + "/registro.csv";
    std::ofstream(path_, std::ios::binary) << RegisterText(cards);
  }
  ~RegisterFile() {
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What the board does when it opens the register of the night: read the
// file and index its cards for the draws. peak_MB is the whole process's
// peak resident memory, the bench's own included.
void BM_OpenRegisterForTheBoard(benchmark::State& state) {
  const RegisterFile file(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Night night;
    night.SetRules({SoldCards(), true});
    night.UseRegister(OpenRegister(file.path()), file.path());
    benchmark::DoNotOptimize(night.prizes());
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_OpenRegisterForTheBoard)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One draw of a night with a million cards, sold cards and tombolino, the
// prizes kept up to date: the draws go round a shuffled bag, which is
// emptied (untimed) when all 90 are out, so that every stage of the game is
// in the mean.
void BM_DrawWithAMillionCards(benchmark::State& state) {
  Night night;
  PlayMillionCards(night, ParseSoldCards("1-900000").sold);
  const std::vector<int> bag = ShuffledNumbers(7);
  const bool undo = state.range(0) != 0;
  for (auto _ : state) {
    if (night.game().finished()) {
      state.PauseTiming();
      night.NewGame();
      state.ResumeTiming();
    }
    night.MarkNumber(bag[night.game().count()]);
    if (undo) {
      night.Undo();
      state.PauseTiming();
      night.MarkNumber(bag[night.game().count()]);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(night.prizes());
  }
}
BENCHMARK(BM_DrawWithAMillionCards)
    ->ArgName("undo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The first draw after the sold cards changed, with a million cards: every
// card in play is looked at, since one that joined may hold a prize
// already. The change and the draws before it are untimed.
void BM_DrawAfterTheSoldCardsChange(benchmark::State& state) {
  Night night;
  PlayMillionCards(night, ParseSoldCards("1-900000").sold);
  const std::vector<int> bag = ShuffledNumbers(9);
  for (int i = 0; i < 20; ++i) night.MarkNumber(bag[i]);
  bool all = false;
  for (auto _ : state) {
    state.PauseTiming();
    night.Undo();
    all = !all;
    night.SetRules({all ? SoldCards() : ParseSoldCards("1-900000").sold, true});
    state.ResumeTiming();
    night.MarkNumber(bag[19]);
    benchmark::DoNotOptimize(night.prizes());
  }
}
BENCHMARK(BM_DrawAfterTheSoldCardsChange)->Unit(benchmark::kMillisecond);

// Saving the game after a draw: the JSON of a full game of a million cards,
// written beside the old file, flushed to disk and put in its place.
void BM_SaveAfterADraw(benchmark::State& state) {
  Night night;
  PlayMillionCards(night, SoldCards());
  const std::vector<int> bag = ShuffledNumbers(8);
  for (const int number : bag) night.MarkNumber(number);
  const SavedGame game = night.Saved();
  char folder[] = "/tmp/game-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) std::abort();
  const std::string path = std::string(folder) + "/partita.json";
  for (auto _ : state) WriteSavedGame(path, game);
  unlink(path.c_str());
  rmdir(folder);
}
BENCHMARK(BM_SaveAfterADraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cartelle
