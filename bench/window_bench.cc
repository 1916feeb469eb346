// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Click on "Genera" to the preview showing its first page, through the real
// window, run, preview dialog and page replay. Run on purpose, with
// QT_QPA_PLATFORM=offscreen or on a desktop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "preview_timing.h"
#include "ui/form1.h"

namespace {

void BM_ClickToPreview(benchmark::State& state) {
  cartelle::Form1 window;
  window.show();
  window.findChild<QLineEdit*>("Text2")->setText(
      QString::number(state.range(0)));
  auto* command1 = window.findChild<QPushButton*>("Command1");
  for (auto _ : state) {
    state.SetIterationTime(cartelle::bench::SecondsToFirstPreviewPage(
        [command1] { command1->click(); }));
  }
}
BENCHMARK(BM_ClickToPreview)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
