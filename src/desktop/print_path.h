// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

#include "printing/qt/printer_job.h"
#include "printing/recorded_job.h"

class QPrinter;

namespace cartelle {

// Where the print dialog sends a job: a system queue with its settings, or
// a PDF file ("Stampa su file (PDF)").
struct PrintChoice {
  std::string printer;   // the queue; empty when printing to a file
  std::string pdf_file;  // the file, when printing to one
  PrinterSettings settings;
  bool pdfa = false;  // "PDF/A per la tipografia": the file is PDF/A-1b

  bool operator==(const PrintChoice&) const = default;
};

// Reads what the print dialog left on `printer` once accepted.
PrintChoice ChoiceOf(const QPrinter& printer);

// What became of a job that a print path took.
enum class JobState {
  kDone,  // written to its file, or taken by a queue that prints
  kHeld,  // taken by a queue that is paused: it prints once someone resumes it
};

// How the window prints a finished job once the print dialog is answered;
// tests give their own.
class PrintPath {
 public:
  virtual ~PrintPath() = default;
  // Prints the pages of `job` that the choice names, all of them or none: a
  // failure throws RunError naming the printer or file and the reason.
  virtual JobState Print(const RecordedJob& job, const PrintChoice& choice) = 0;
  // Print with the job's end joined to another commit (the register of its
  // cards: PrintComponent::EndJobWith). A path that writes no file of its
  // own prints in the hand-over.
  virtual JobState PrintJoined(const RecordedJob& job,
                               const PrintChoice& choice,
                               const JobCommit& with) {
    if (!with) return Print(job, choice);
    JobState state = JobState::kDone;
    with(nullptr, [&] { state = Print(job, choice); });
    return state;
  }
};

// The system's print path, the batch command's own: the pages are written
// into a PDF file that is handed to the queue (PrinterJob) or put in place
// (PdfFileJob) only once complete. Qt's own printing to a queue drops the
// queue's errors, and a refused job would pass for a printed one.
class SystemPrintPath : public PrintPath {
 public:
  JobState Print(const RecordedJob& job, const PrintChoice& choice) override {
    return PrintJoined(job, choice, {});
  }
  JobState PrintJoined(const RecordedJob& job, const PrintChoice& choice,
                       const JobCommit& with) override;
};

}  // namespace cartelle
