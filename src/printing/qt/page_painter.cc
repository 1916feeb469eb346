// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/page_painter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPrinter>
#include <QString>
#include <QTextLayout>

#include "common/message.h"
#include "common/run_error.h"
#include "printing/qt/logo_image.h"

namespace cartelle {
namespace {

constexpr double kUnitsPerInch = 254.0;  // tenths of a millimetre

// Bounds on what PagePainter keeps of fonts and texts, so that a job of
// ever-changing texts still takes constant memory.
constexpr size_t kMaxFonts = 16;
constexpr size_t kMaxTextsPerFont = 4096;

// Replays the pages of `job` for which `selected(page number)` holds.
template <typename Selected>
void PaintPages(const RecordedJob& job, PrintComponent& out, Selected selected,
                const JobCommit& with = {}) {
  // A range that misses every page would still feed one blank sheet.
  bool any_wanted = job.page_count() == 0;
  for (size_t index = 0; index < job.page_count() && !any_wanted; ++index) {
    any_wanted = selected(static_cast<int>(index + 1));
  }
  if (!any_wanted) {
    throw RunError(
        Message("Nessuna pagina del lavoro nell'intervallo scelto (il lavoro "
                "ha {} pagine).",
                std::to_string(job.page_count())));
  }
  out.BeginJob();
  out.SetPaper(job.paper());
  bool painted_a_page = false;
  for (size_t index = 0; index < job.page_count(); ++index) {
    const bool wanted = selected(static_cast<int>(index + 1));
    if (wanted && painted_a_page) out.SetPageNumber(out.PageNumber() + 1);
    // Settings carry over to the next page, so they reach the device even
    // from a page that is not printed. The job's own calls are left out: the
    // painter opens, turns and ends its pages itself.
    for (const PrintCommand& call : job.PageCalls(index)) {
      const command::Kind kind = KindOf(call);
      if (kind == command::Kind::kSetting ||
          (wanted && kind == command::Kind::kMark)) {
        Replay(call, out);
      }
    }
    painted_a_page = painted_a_page || wanted;
  }
  if (with) {
    out.EndJobWith(with);
  } else {
    out.EndJob();
  }
}

}  // namespace

QPageLayout PageLayoutOf(const Paper& paper) {
  // Qt keeps a page size upright and turns it with the orientation.
  const bool landscape = paper.width > paper.height;
  const double across = (landscape ? paper.height : paper.width) / 10.0;
  const double down = (landscape ? paper.width : paper.height) / 10.0;
  return QPageLayout(QPageSize(QSizeF(across, down), QPageSize::Millimeter,
                               QString(), QPageSize::FuzzyMatch),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PagePainter::PagePainter(QPagedPaintDevice& device) : device_(&device) {}

PagePainter::~PagePainter() { AbandonPainting(); }

void PagePainter::AbandonPainting() {
  if (painter_.isActive()) painter_.end();
  open_ = false;
}

void PagePainter::BeginJob() {
  AbandonPainting();
  if (device_ == nullptr)
    throw RunError(Message("Nessun dispositivo di stampa."));
  pixels_per_unit_x_ = device_->logicalDpiX() / kUnitsPerInch;
  pixels_per_unit_y_ = device_->logicalDpiY() / kUnitsPerInch;
  page_number_ = 1;
  paper_ = ClassicLayout().paper;
  fonts_.clear();
  font_ = nullptr;
  images_.clear();
  align_ = kAlignLeft;
  glyph_runs_ = device_->paintEngine() != nullptr &&
                device_->paintEngine()->type() == QPaintEngine::Pdf;
  open_ = true;
}

void PagePainter::SetUnits(int32_t units) {
  CheckOpen();
  CheckUnits(units);
}

void PagePainter::SetPaper(const Paper& paper) {
  CheckOpen();
  if (painter_.isActive()) {
    throw RunError(
        Message("La carta di un lavoro di stampa si sceglie prima di "
                "disegnare."));
  }
  paper_ = paper;
}

int32_t PagePainter::PageNumber() {
  CheckOpen();
  return page_number_;
}

void PagePainter::SetPageNumber(int32_t page) {
  StartPainting();
  CheckNextPage(page_number_, page);
  if (!device_->newPage()) {
    throw RunError(Message("Impossibile iniziare una nuova pagina di stampa."));
  }
  page_number_ = page;
}

void PagePainter::SelectFont(const std::string& face, int32_t size,
                             int32_t /*weight*/, int32_t /*style*/) {
  StartPainting();
  if (size <= 0) {
    font_ = nullptr;
    return;
  }
  auto key = std::make_pair(face, size);
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    if (fonts_.size() >= kMaxFonts) {
      fonts_.clear();
      font_ = nullptr;
    }
    QFont font(QString::fromStdString(face));
    // The point size is resolved against the device's own resolution, which
    // is why positions are converted by hand and the painter is never scaled.
    font.setPointSizeF(size / 10.0);
    found = fonts_
                .emplace(std::move(key), std::make_unique<FontEntry>(
                                             font, device_, glyph_runs_))
                .first;
  }
  if (font_ != found->second.get()) {
    font_ = found->second.get();
    // Glyph runs carry their own font.
    if (!glyph_runs_) painter_.setFont(font_->font);
  }
}

void PagePainter::SetTextAlign(int32_t align) {
  StartPainting();
  align_ = align;
}

void PagePainter::DrawText(int32_t x, int32_t y, const std::string& text) {
  StartPainting();
  if (text.empty() || font_ == nullptr) return;
  const FontEntry::Text& entry = font_->Lookup(text);
  QPointF origin = ToDevice(x, y);
  if (align_ == kAlignCenter) origin.rx() -= entry.advance / 2.0;
  if (align_ == kAlignRight) origin.rx() -= entry.advance;
  // y names the top of the text; Qt draws at the baseline.
  origin.ry() += font_->metrics.ascent();
  if (glyph_runs_) {
    for (const QGlyphRun& run : entry.runs) painter_.drawGlyphRun(origin, run);
  } else {
    painter_.drawText(origin, entry.text);
  }
}

void PagePainter::SetPen(int32_t /*style*/, int32_t width, int32_t /*color*/) {
  StartPainting();
  QPen pen(Qt::black, width * pixels_per_unit_x_, Qt::SolidLine, Qt::FlatCap,
           Qt::MiterJoin);
  painter_.setPen(pen);
}

void PagePainter::SetFill(int32_t style, int32_t /*color*/) {
  StartPainting();
  painter_.setBrush(style == kHollowFill ? QBrush(Qt::NoBrush)
                                         : QBrush(Qt::black));
}

void PagePainter::DrawRectangle(int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) {
  StartPainting();
  painter_.drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
}

void PagePainter::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  StartPainting();
  painter_.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
}

void PagePainter::DrawImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            const std::string& image) {
  StartPainting();
  auto found = kept_images_.find(image);
  if (found == kept_images_.end()) {
    found = images_.find(image);
    if (found == images_.end()) {
      constexpr size_t kMaxImages = 8;
      if (images_.size() >= kMaxImages) images_.clear();
      found = images_.emplace(image, LoadLogoImage(image)).first;
    }
  }
  painter_.drawImage(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized(),
                     found->second);
}

void PagePainter::EndJob() {
  StartPainting();
  open_ = false;
  if (!painter_.end()) {
    throw RunError(Message("Impossibile completare la stampa."));
  }
}

PagePainter::FontEntry::FontEntry(const QFont& font,
                                  const QPagedPaintDevice* device,
                                  bool glyph_runs)
    : device(device),
      glyph_runs(glyph_runs),
      font(font, device),
      metrics(this->font) {}

const PagePainter::FontEntry::Text& PagePainter::FontEntry::Lookup(
    const std::string& text) {
  auto found = texts.find(text);
  if (found != texts.end()) return found->second;
  if (texts.size() >= kMaxTextsPerFont) texts.clear();
  Text entry{QString::fromStdString(text), {}, 0.0};
  entry.advance = metrics.horizontalAdvance(entry.text);
  if (glyph_runs) {
    // One line as wide as the text needs: the shaping that drawing the text
    // as it stands would do, blanks and all.
    QTextLayout layout(entry.text, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QPointF baseline(line.x(), line.y() + line.ascent());
    entry.runs = layout.glyphRuns();
    for (QGlyphRun& run : entry.runs) {
      QList<QPointF> positions = run.positions();
      for (QPointF& position : positions) position -= baseline;
      run.setPositions(positions);
    }
  }
  return texts.emplace(text, std::move(entry)).first->second;
}

void PagePainter::CheckOpen() const {
  if (!open_) throw RunError(Message("Nessun lavoro di stampa aperto."));
}

// The device takes its paper before the first page is begun, and that is
// when painting begins: at the job's first setting or mark, once its paper
// is known.
void PagePainter::StartPainting() {
  CheckOpen();
  if (painter_.isActive()) return;
  if (auto* printer = dynamic_cast<QPrinter*>(device_)) {
    printer->setFullPage(true);
  }
  device_->setPageLayout(PageLayoutOf(paper_));
  if (!painter_.begin(device_)) {
    open_ = false;
    throw RunError(
        Message("Impossibile iniziare la stampa sul dispositivo scelto."));
  }
  painter_.setRenderHint(QPainter::Antialiasing);
  // A logo keeps its sharp edges: the PDF takes it without JPEG's loss.
  painter_.setRenderHint(QPainter::LosslessImageRendering);
  painter_.setPen(QPen(Qt::black, 0));
  painter_.setBrush(Qt::NoBrush);
  if (font_ != nullptr && !glyph_runs_) painter_.setFont(font_->font);
}

QPointF PagePainter::ToDevice(int32_t x, int32_t y) const {
  return QPointF(x * pixels_per_unit_x_, y * pixels_per_unit_y_);
}

void PaintJob(const RecordedJob& job, QPagedPaintDevice& device) {
  PagePainter out(device);
  PaintPages(job, out, [](int) { return true; });
}

void PaintJob(const RecordedJob& job, QPrinter& printer) {
  PagePainter out(printer);
  PaintJob(job, out, printer.pageRanges());
}

void PaintJob(const RecordedJob& job, PrintComponent& out,
              const QPageRanges& ranges, const JobCommit& with) {
  PaintPages(
      job, out,
      [&ranges](int page) { return ranges.isEmpty() || ranges.contains(page); },
      with);
}

}  // namespace cartelle
