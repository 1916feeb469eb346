// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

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
  // printer. A print server that cannot be reached, an unknown queue or one
  // that refuses jobs throws RunError when the job begins, before any page.
  explicit PrinterJob(std::string printer_name);
  // The same, with the copies, pages, sides and collation of `settings`;
  // without them the queue's own defaults hold.
  PrinterJob(std::string printer_name, PrinterSettings settings);
  ~PrinterJob() override;

  // Throws what BeginJob would find about the queue, without a job.
  static void CheckQueue(const std::string& printer_name);

  void BeginJob() override;
  void EndJob() override;
  // The spool complete, then `with` given the hand-over to the queue.
  void EndJobWith(const JobCommit& with) override;

  // The queue was paused (disabled) when the job was handed over: CUPS holds
  // the job until someone resumes the queue.
  bool queue_paused() const { return queue_paused_; }
  const std::string& queue() const { return queue_; }

 private:
  void HandOver();  // the finished spool to the queue

  std::string printer_name_;
  std::string queue_;  // the queue found when the job began
  bool queue_paused_ = false;
  std::optional<PrinterSettings> settings_;
};

}  // namespace cartelle
