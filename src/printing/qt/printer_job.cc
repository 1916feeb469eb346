#include "printing/qt/printer_job.h"

#include <QPrinterInfo>

#include "common/run_error.h"

namespace cartelle {

PrinterJob::PrinterJob(std::string printer_name)
    : printer_name_(std::move(printer_name)),
      printer_(QPrinter::HighResolution) {}

PrinterJob::~PrinterJob() { AbandonPainting(); }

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
  printer_.setPrinterName(info.printerName());
  printer_.setOutputFormat(QPrinter::NativeFormat);
  printer_.setDocName(QStringLiteral("Cartelle Tombola"));
  set_device(&printer_);
  PagePainter::BeginJob();
}

void PrinterJob::EndJob() {
  PagePainter::EndJob();
  if (printer_.printerState() == QPrinter::Error) {
    throw RunError("La stampante " + printer_.printerName().toStdString() +
                   " ha rifiutato il lavoro.");
  }
}

}  // namespace cartelle
