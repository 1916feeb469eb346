// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/night_preparation.h"

#include <QMessageBox>
#include <QWidget>

#include "common/run_error.h"
#include "printing/board_sheet_layout.h"
#include "printing/job_title.h"
#include "printing/recorded_job.h"
#include "tabellone/night_dialog.h"

namespace cartelle {

// Opens the dialog that prepares the night's cards, and previews and prints the board sheet. Both
// share last_print_: the constructor gives its address to board_, which each dialog receives, and
// shares it with preview_, so a printer chosen in one is offered in the other.
NightPreparation::NightPreparation(QWidget& window, NightBoard board)
    : QObject(&window),
      window_(window),
      board_(std::move(board)),
      preview_(path_) {
  board_.last_print = &last_print_;
  preview_.share_last_choice(last_print_);
}

void NightPreparation::Prepare() {
  NightDialog dialog(board_, nullptr, nullptr, &window_);
  dialog.exec();
}

void NightPreparation::PrintBoard() {
  try {
    RecordedJob job;
    job.set_title(kBoardJobTitle);
    // The qualifier is needed because the method's own name hides the free function that draws the
    // sheet.
    cartelle::PrintBoard(job, NightDialog::LastHeader().toStdString());
    const std::optional<PrintResult> printed = preview_.Show(
        job, &window_, NightPreparation::tr("Tabellone e numeri"));
    // A held job was accepted by a paused printer, so it is announced as waiting, not as an error.
    // A preview closed without printing gives no result and no message.
    if (printed && printed->state == JobState::kHeld) {
      QMessageBox::information(
          &window_, window_.windowTitle(),
          NightPreparation::tr(
              "Il tabellone è stato mandato alla stampante %1, "
              "che però è in pausa: lo stamperà quando riprenderà "
              "a funzionare.")
              .arg(QString::fromStdString(printed->choice.printer)));
    }
  } catch (const RunError& error) {
    QMessageBox::warning(
        &window_, window_.windowTitle(),
        NightPreparation::tr("Il tabellone non è stato stampato:\n%1")
            .arg(QString::fromUtf8(error.what())));
  }
}

}  // namespace cartelle
