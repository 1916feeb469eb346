// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "printing/print_component.h"
#include "printing/recorded_job.h"

class QPageLayout;
class QPagedPaintDevice;
class QPageRanges;
class QPrinter;

namespace cartelle {

// The page layout of `paper`, with no margins: a standard size by its name
// where the paper is one, landscape where it is wider than high.
QPageLayout PageLayoutOf(const Paper& paper);

// The one place where a print call becomes ink: a PrintComponent that draws
// every call at once onto a QPagedPaintDevice (a QPdfWriter, a printer, the
// printer of a preview). The page is the job's paper (SetPaper) with its
// origin at the paper's top left corner, whatever the device's resolution;
// page units are converted to device pixels here, so fonts keep their own
// point sizes and are never scaled twice.
class PagePainter : public PrintComponent {
 public:
  explicit PagePainter(QPagedPaintDevice& device);
  ~PagePainter() override;

  void BeginJob() override;
  void SetUnits(int32_t units) override;
  void SetPaper(const Paper& paper) override;
  int32_t PageNumber() override;
  void SetPageNumber(int32_t page) override;
  void SelectFont(const std::string& face, int32_t size, int32_t weight,
                  int32_t style) override;
  void SetTextAlign(int32_t align) override;
  void DrawText(int32_t x, int32_t y, const std::string& text) override;
  void SetPen(int32_t style, int32_t width, int32_t color) override;
  void SetFill(int32_t style, int32_t color) override;
  void DrawRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void DrawImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 const std::string& image) override;
  void EndJob() override;

  // Gives the painter the image a job will name `name`, already loaded (by
  // LoadLogoImage), for this job and every later one: a caller that has
  // checked the image before the run need not have it read twice.
  void KeepImage(const std::string& name, QImage image) {
    kept_images_[name] = std::move(image);
  }

 protected:
  // For components that make their device when the job begins.
  PagePainter() = default;
  void set_device(QPagedPaintDevice* device) { device_ = device; }

  // Stops painting without finishing the job, before the device goes away.
  void AbandonPainting();

  const Paper& paper() const { return paper_; }

 private:
  // A face at one size, resolved for the device, with the texts already
  // drawn in it. A run draws the same 90 numbers and one header again and
  // again in two fonts, so each text is converted, measured and, for a PDF
  // engine, laid out and shaped once; later draws only place its glyphs, the
  // glyphs and positions that drawing the text itself would give.
  struct FontEntry {
    FontEntry(const QFont& font, const QPagedPaintDevice* device,
              bool glyph_runs);
    struct Text {
      QString text;
      // Empty unless the entry keeps glyph runs. Positions in device pixels
      // from the left end of the baseline.
      QList<QGlyphRun> runs;
      double advance;  // device pixels
    };
    const Text& Lookup(const std::string& text);

    const QPagedPaintDevice* device;
    bool glyph_runs;
    QFont font;
    QFontMetricsF metrics;
    std::unordered_map<std::string, Text> texts;
  };

  void CheckOpen() const;
  void StartPainting();
  QPointF ToDevice(int32_t x, int32_t y) const;

  QPagedPaintDevice* device_ = nullptr;
  QPainter painter_;
  double pixels_per_unit_x_ = 1.0;  // device pixels per tenth of a millimetre
  double pixels_per_unit_y_ = 1.0;
  int32_t page_number_ = 0;
  bool open_ = false;  // between BeginJob and EndJob
  Paper paper_;
  std::map<std::pair<std::string, int32_t>, std::unique_ptr<FontEntry>>
      fonts_;                  // by face and size in tenths of a point
  FontEntry* font_ = nullptr;  // null: a size of 0 or below draws no text
  // The images of the job by name, each loaded once: the same QImage drawn
  // again is the same image to a PDF engine, which writes it once.
  std::map<std::string, QImage> images_;
  std::map<std::string, QImage> kept_images_;  // KeepImage's, for every job
  // Whether texts go to the device as glyph runs. Only a PDF engine takes
  // them as text; any other (the preview's recording of pages) would turn
  // them into outlines, slower to make and to show than the text itself.
  bool glyph_runs_ = false;
  int32_t align_ = kAlignLeft;
};

// Draws a finished job onto `device`, every page in order.
void PaintJob(const RecordedJob& job, QPagedPaintDevice& device);

// Draws a finished job onto `printer`, only the pages of the range the user
// chose in the print dialog (all when none). Settings made on skipped pages
// still take effect, since they carry over from page to page.
void PaintJob(const RecordedJob& job, QPrinter& printer);

// Draws a finished job through `out`, which begins and ends its own job
// (a PDF file, a printer queue), only the pages in `ranges` (all when empty);
// with `with`, its end joined to that commit (PrintComponent::EndJobWith).
void PaintJob(const RecordedJob& job, PrintComponent& out,
              const QPageRanges& ranges, const JobCommit& with = {});

}  // namespace cartelle
