// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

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
  // printer. A print server that cannot be reached, an unknown queue or one
  // that refuses jobs throws RunError when the job begins, before any page.
  explicit PrinterJob(std::string printer_name);
  ~PrinterJob() override;

  // Throws what BeginJob would find about the queue, without a job.
  static void CheckQueue(const std::string& printer_name);

  void BeginJob() override;
  void EndJob() override;

  // The queue was paused (disabled) when the job was handed over: CUPS holds
  // the job until someone resumes the queue.
  bool queue_paused() const { return queue_paused_; }
  const std::string& queue() const { return queue_; }

 private:
  std::string printer_name_;
  std::string queue_;  // the queue found when the job began
  bool queue_paused_ = false;
};

}  // namespace cartelle
