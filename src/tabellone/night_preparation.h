// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "desktop/job_preview.h"
#include "desktop/print_path.h"

class QWidget;

namespace cartelle {

// What the board's menu "Serata" prepares: the night's cards through the
// dialog "Cartelle della serata", and the board with its 90 tokens, both
// shown in the print preview over `window`. A register committed by the
// dialog goes to `open_register`.
class NightPreparation : public QObject {
  Q_OBJECT

 public:
  NightPreparation(QWidget& window,
                   std::function<void(const QString&)> open_register);

  void Prepare();
  void PrintBoard();

 private:
  QWidget& window_;
  std::function<void(const QString&)> open_register_;
  SystemPrintPath path_;
  JobPreview preview_;
};

}  // namespace cartelle
