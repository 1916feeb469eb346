#pragma once

#include <QPrinter>
#include <string>

#include "printing/qt/page_painter.h"

namespace cartelle {

// A print job streamed to a printer queue of the system (CUPS), page by page.
class PrinterJob : public PagePainter {
 public:
  // The name of a queue, or "default" (or "") for the system's default
  // printer. An unknown queue throws RunError when the job begins.
  explicit PrinterJob(std::string printer_name);
  ~PrinterJob() override;

  void BeginJob() override;
  void EndJob() override;

 private:
  std::string printer_name_;
  QPrinter printer_;
};

}  // namespace cartelle
