// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "desktop/print_path.h"
#include "printing/recorded_job.h"

class QPrinter;
class QWidget;

namespace cartelle {

// What a preview or a print dialog did with a job.
struct PrintResult {
  PrintChoice choice;
  JobState state = JobState::kDone;
};

// Qt's print preview of a finished job and the print dialog, shared by the
// windows. The preview's own print button goes through Qt's printer engine,
// which reports no error of the queue: here it asks the print dialog
// instead, and the job is printed through a PrintPath once the preview has
// closed. The printer or file chosen last is offered again by the next
// dialog of the same JobPreview.
class JobPreview {
 public:
  explicit JobPreview(PrintPath& path) : path_(&path) {}

  // Shows `job` (finished, with at least one page) over `parent`. When the
  // user prints from it, prints through the path and returns what was
  // printed; nothing when the preview closed without printing. A failure
  // throws RunError, as the path's does.
  std::optional<PrintResult> Show(const RecordedJob& job, QWidget* parent,
                                  const QString& document_name);

  // The print dialog alone, then the job printed as above; nothing when the
  // dialog was cancelled.
  std::optional<PrintResult> Print(const RecordedJob& job, QWidget* parent,
                                   const QString& document_name);

  // The print dialog alone, for a job of `pages` pages on `paper` that is
  // made only once the choice is known: what the user chose, remembered as
  // the last choice, or nothing when cancelled.
  std::optional<PrintChoice> Ask(int64_t pages, const Paper& paper,
                                 QWidget* parent, const QString& document_name);

  void set_path(PrintPath& path) { path_ = &path; }

  // Keeps the last choice in `shared`, which other previews may share, so
  // that the printer chosen in one is offered by the next of any.
  void share_last_choice(std::optional<PrintChoice>& shared) {
    last_choice_ = &shared;
  }

 private:
  // Sets up `printer` for a job on `paper` and the last choice.
  void Prepare(QPrinter& printer, const Paper& paper,
               const QString& document_name) const;
  // The print dialog over `parent`, for a job of `pages` pages; the choice
  // when the user pressed "Stampa", nothing when cancelled.
  std::optional<PrintChoice> AskPrintChoice(QPrinter& printer, int pages,
                                            QWidget* parent);
  PrintResult PrintChosen(const RecordedJob& job, const PrintChoice& choice);

  PrintPath* path_;
  std::optional<PrintChoice> own_last_choice_;
  std::optional<PrintChoice>* last_choice_ = &own_last_choice_;
};

// Says that a paused queue took the cards and keeps them, and how to resume
// it: the user would otherwise wait at a printer that does nothing.
QString HeldJobMessage(const std::string& printer);

}  // namespace cartelle
