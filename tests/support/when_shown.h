// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace cartelle::testing_support {

// Calls `answer` with the first top-level widget of type T that becomes
// visible, polling from inside whatever event loop is then running: how a
// widget test answers a modal dialog that a click opens.
template <typename T>
void WhenShown(std::function<void(T&)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<T*>(widget);
          dialog != nullptr && dialog->isVisible()) {
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
        return;
      }
    }
  });
  poll->start();
}

}  // namespace cartelle::testing_support
