// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/printer_job.h"

#include <cups/cups.h>

#include <QPrinterInfo>

#include "common/run_error.h"

namespace cartelle {

// The settings as CUPS job options, added to the `count` options there.
static int AddSettings(const PrinterSettings& settings, int count,
                       cups_option_t** options) {
  for (const auto& [name, value] : settings.more) {
    count = cupsAddOption(name.c_str(), value.c_str(), count, options);
  }
  count = cupsAddIntegerOption("copies", settings.copies, count, options);
  if (!settings.page_ranges.empty()) {
    count = cupsAddOption("page-ranges", settings.page_ranges.c_str(), count,
                          options);
  }
  const char* sides = "one-sided";
  if (settings.sides == PrinterSettings::Sides::kLongEdge) {
    sides = "two-sided-long-edge";
  } else if (settings.sides == PrinterSettings::Sides::kShortEdge) {
    sides = "two-sided-short-edge";
  }
  count = cupsAddOption("sides", sides, count, options);
  // "collate" for drivers that read it, the IPP attribute for the rest.
  count = cupsAddOption("collate", settings.collate ? "true" : "false", count,
                        options);
  return cupsAddOption("multiple-document-handling",
                       settings.collate
                           ? "separate-documents-collated-copies"
                           : "separate-documents-uncollated-copies",
                       count, options);
}

PrinterJob::PrinterJob(std::string printer_name)
    : PdfFileJob(std::string()), printer_name_(std::move(printer_name)) {}

PrinterJob::PrinterJob(std::string printer_name, PrinterSettings settings)
    : PrinterJob(std::move(printer_name)) {
  settings_ = std::move(settings);
}

PrinterJob::~PrinterJob() {
  // The spool file goes with the job; end the painting into it first.
  AbandonPainting();
}

void PrinterJob::BeginJob() {
  AbandonPainting();
  const bool use_default = printer_name_.empty() || printer_name_ == "default";
  const QPrinterInfo info =
      use_default
          ? QPrinterInfo::defaultPrinter()
          : QPrinterInfo::printerInfo(QString::fromStdString(printer_name_));
  if (info.isNull()) {
    throw RunError(use_default ? std::string("Nessuna stampante predefinita.")
                               : "Stampante sconosciuta: " + printer_name_);
  }
  queue_ = info.printerName().toStdString();
  spool_ = std::make_unique<QTemporaryDir>();
  if (!spool_->isValid()) {
    throw RunError("Impossibile preparare il lavoro di stampa: " +
                   spool_->errorString().toStdString());
  }
  set_path(spool_->filePath(QStringLiteral("cartelle.pdf")).toStdString());
  PdfFileJob::BeginJob();
}

void PrinterJob::EndJob() {
  PdfFileJob::EndJob();
  cups_option_t* options = nullptr;
  int option_count = cupsAddOption("media", "A4", 0, &options);
  if (settings_) option_count = AddSettings(*settings_, option_count, &options);
  const int job_id = cupsPrintFile(queue_.c_str(), path().c_str(),
                                   "Cartelle Tombola", option_count, options);
  cupsFreeOptions(option_count, options);
  if (job_id == 0) {
    throw RunError("La stampante " + queue_ +
                   " ha rifiutato il lavoro: " + cupsLastErrorString());
  }
}

}  // namespace cartelle
