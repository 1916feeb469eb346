// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <chrono>
#include <functional>

namespace cartelle::bench {

// Seconds from `click` until the print preview it opens has drawn its first
// page on the screen; the preview is then closed.
inline double SecondsToFirstPreviewPage(const std::function<void()>& click) {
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
  click();
  return std::chrono::duration<double>(shown - start).count();
}

}  // namespace cartelle::bench
