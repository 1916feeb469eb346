// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// "Anteprima" in the dialog "Cartelle della serata" to the preview showing
// its first page, through the real dialog, the numbered run, the preview
// dialog and the page replay: serie, and plain cards. Each round changes the
// first serial, so that the cards are drawn anew as after a change of what
// they are (a change of their look alone would keep them).
// Run on purpose, with QT_QPA_PLATFORM=offscreen or on a desktop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "preview_timing.h"
#include "tabellone/night_dialog.h"

namespace {

void RunToPreview(benchmark::State& state, bool loose, int count) {
  QTemporaryDir folder;
  cartelle::NightDialog dialog({});
  dialog.show();
  dialog.findChild<QCheckBox*>("loose_check")->setChecked(loose);
  dialog.findChild<QSpinBox*>(loose ? "cards_field" : "series_field")
      ->setValue(count);
  dialog.findChild<QLineEdit*>("register_field")
      ->setText(folder.filePath("registro.csv"));
  auto* first = dialog.findChild<QSpinBox*>("first_field");
  auto* preview_button = dialog.findChild<QPushButton*>("preview_button");
  int round = 0;
  for (auto _ : state) {
    first->setValue(++round * 1000);
    state.SetIterationTime(cartelle::bench::SecondsToFirstPreviewPage(
        [preview_button] { preview_button->click(); }));
  }
}

void BM_SeriesToPreview(benchmark::State& state) {
  RunToPreview(state, false, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SeriesToPreview)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_CardsToPreview(benchmark::State& state) {
  RunToPreview(state, true, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CardsToPreview)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char* argv[]) {
  // The dialog's remembered values go to a folder of the benchmark's own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
