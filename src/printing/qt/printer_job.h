// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printing/qt/pdf_file_job.h"

namespace cartelle {

// What a print dialog chose for a job on a queue, handed to CUPS with the
// job's file.
struct PrinterSettings {
  enum class Sides { kOneSided, kLongEdge, kShortEdge };

  int copies = 1;
  // The pages to print, 1-based, as CUPS writes them ("2-3", "1,4-6");
  // empty for every page.
  std::string page_ranges;
  Sides sides = Sides::kOneSided;
  bool collate = true;
  // Further CUPS options by name (page set, pages per sheet, banners, the
  // driver's own choices), sent as they are.
  std::vector<std::pair<std::string, std::string>> more;

  bool operator==(const PrinterSettings&) const = default;
};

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
  // The same, with the copies, pages, sides and collation of `settings`;
  // without them the queue's own defaults hold.
  PrinterJob(std::string printer_name, PrinterSettings settings);
  ~PrinterJob() override;

  void BeginJob() override;
  void EndJob() override;

 private:
  std::string printer_name_;
  std::string queue_;  // the queue found when the job began
  std::unique_ptr<QTemporaryDir> spool_;
  std::optional<PrinterSettings> settings_;
};

}  // namespace cartelle
