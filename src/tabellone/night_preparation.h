// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "desktop/job_preview.h"
#include "desktop/print_path.h"
#include "tabellone/night_outputs.h"

class QWidget;

namespace cartelle {

// What the board's menu "Serata" prepares: the night's cards through the
// dialog "Cartelle della serata", and the board with its 90 tokens, both
// shown in the print preview over `window`. The dialog sees the night in
// progress, and tells of the cards it makes, through `board`; the printer
// chosen last in either is offered by the next print of the night.
class NightPreparation : public QObject {
  Q_OBJECT

 public:
  NightPreparation(QWidget& window, NightBoard board);

  void Prepare();
  void PrintBoard();

 private:
  QWidget& window_;
  NightBoard board_;
  std::optional<PrintChoice> last_print_;
  SystemPrintPath path_;
  JobPreview preview_;
};

}  // namespace cartelle
