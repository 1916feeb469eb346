// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Click on "Genera" to the preview showing its first page, through the real
// window, run, preview dialog and page replay. Run on purpose, with
// QT_QPA_PLATFORM=offscreen or on a desktop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "ui/form1.h"

namespace {

void BM_ClickToPreview(benchmark::State& state) {
  cartelle::Form1 window;
  window.show();
  window.findChild<QLineEdit*>("Text2")->setText(
      QString::number(state.range(0)));
  auto* command1 = window.findChild<QPushButton*>("Command1");
  for (auto _ : state) {
    std::chrono::steady_clock::time_point shown;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* preview =
          qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (preview == nullptr) return;
      auto* pages = preview->findChild<QPrintPreviewWidget*>();
      if (pages == nullptr || pages->pageCount() == 0) return;
      pages->repaint();  // the first page drawn on the screen
      shown = std::chrono::steady_clock::now();
      poll.stop();
      preview->reject();
    });
    poll.start();
    const auto start = std::chrono::steady_clock::now();
    command1->click();
    state.SetIterationTime(
        std::chrono::duration<double>(shown - start).count());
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
