// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "printing/qt/pdf_file_job.h"

namespace cartelle {

// A print job for a printer queue of the system (CUPS). The pages are
// streamed into a private PDF file, and only a job that EndJob has finished
// is handed to the queue: a run that stops half way prints nothing, which
// painting straight onto a QPrinter could not promise, since Qt sends its job
// whenever painting ends.
class PrinterJob : public PdfFileJob {
 public:
  // The name of a queue, or "default" (or "") for the system's default
  // printer. An unknown queue throws RunError when the job begins.
  explicit PrinterJob(std::string printer_name);
  ~PrinterJob() override;

  void BeginJob() override;
  void EndJob() override;

 private:
  std::string printer_name_;
  std::string queue_;  // the queue found when the job began
  std::unique_ptr<QTemporaryDir> spool_;
};

}  // namespace cartelle
