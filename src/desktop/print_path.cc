// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "desktop/print_path.h"

#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <set>

#include "common/message.h"
#include "common/run_error.h"
#include "printing/qt/page_painter.h"
#include "printing/qt/pdf_file_job.h"

namespace cartelle {
namespace {

// The key under which Qt's CUPS support keeps the job options that the print
// dialog set beyond QPrinter's own properties (page set, pages per sheet,
// banners, the driver's choices), as name, value, name, value...
constexpr auto kCupsOptionsKey =
    static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);

// Options that PrinterSettings sets on its own, and the paper, which stays
// the job's own: the cards are laid out for it alone.
bool SetElsewhere(const std::string& name) {
  static const std::set<std::string> kNames = {
      "copies", "page-ranges", "sides", "collate", "multiple-document-handling",
      "media",  "PageSize"};
  return kNames.count(name) > 0;
}

// A range that names no page of the job would print nothing, or a blank
// sheet: it is refused before anything is sent. `file` is the PDF file
// chosen, "" for the printer `printer`.
void CheckRanges(const QPageRanges& ranges, size_t page_count,
                 const std::string& file, const std::string& printer) {
  if (ranges.isEmpty()) return;
  for (size_t page = 1; page <= page_count; ++page) {
    if (ranges.contains(static_cast<int>(page))) return;
  }
  const std::string chosen = ranges.toString().toStdString();
  const std::string pages = std::to_string(page_count);
  if (!file.empty()) {
    throw RunError(
        Message("Nessuna delle pagine scelte per il file {} ({}) è tra le {} "
                "pagine delle cartelle: scegliere pagine da 1 a {}.",
                file, chosen, pages, pages));
  }
  throw RunError(Message(
      "Nessuna delle pagine scelte per la stampante {} ({}) è tra le {} "
      "pagine delle cartelle: scegliere pagine da 1 a {}.",
      printer, chosen, pages, pages));
}

}  // namespace

PrintChoice ChoiceOf(const QPrinter& printer) {
  PrintChoice choice;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    choice.pdf_file = printer.outputFileName().toStdString();
  } else {
    choice.printer = printer.printerName().toStdString();
  }
  PrinterSettings& settings = choice.settings;
  settings.copies = printer.copyCount();
  settings.page_ranges = printer.pageRanges().toString().toStdString();
  switch (printer.duplex()) {
    case QPrinter::DuplexNone:
      settings.sides = PrinterSettings::Sides::kOneSided;
      break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
      settings.sides = PrinterSettings::Sides::kLongEdge;
      break;
    case QPrinter::DuplexShortSide:
      settings.sides = PrinterSettings::Sides::kShortEdge;
      break;
  }
  settings.collate = printer.collateCopies();
  const QStringList more =
      printer.printEngine()->property(kCupsOptionsKey).toStringList();
  for (qsizetype i = 0; i + 1 < more.size(); i += 2) {
    std::string name = more[i].toStdString();
    if (!SetElsewhere(name)) {
      settings.more.emplace_back(std::move(name), more[i + 1].toStdString());
    }
  }
  return choice;
}

JobState SystemPrintPath::PrintJoined(const RecordedJob& job,
                                      const PrintChoice& choice,
                                      const JobCommit& with) {
  const QPageRanges ranges = QPageRanges::fromString(
      QString::fromStdString(choice.settings.page_ranges));
  if (!choice.pdf_file.empty()) {
    CheckRanges(ranges, job.page_count(), choice.pdf_file, {});
    PdfFileJob file(choice.pdf_file);
    file.set_title(job.title());
    file.set_pdfa(choice.pdfa);
    PaintJob(job, file, ranges, with);
    return JobState::kDone;
  }
  CheckRanges(ranges, job.page_count(), {}, choice.printer);
  // The queue leaves out the pages outside the range itself.
  PrinterJob printer(choice.printer, choice.settings);
  printer.set_title(job.title());
  printer.set_pdfa(choice.pdfa);
  PaintJob(job, printer, QPageRanges(), with);
  return printer.queue_paused() ? JobState::kHeld : JobState::kDone;
}

}  // namespace cartelle
