// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/page_painter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QString>
#include <type_traits>

#include "common/run_error.h"

namespace cartelle {
namespace {

constexpr double kUnitsPerInch = 254.0;  // tenths of a millimetre

// Bounds on what PagePainter keeps of fonts and texts, so that a job of
// ever-changing texts still takes constant memory.
constexpr size_t kMaxFonts = 16;
constexpr size_t kMaxTextsPerFont = 4096;

QPageLayout A4Portrait() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Calls that only change a setting, and so must reach the device even from a
// page that is not printed.
bool IsSetting(const PrintCommand& call) {
  return std::holds_alternative<command::SetUnits>(call) ||
         std::holds_alternative<command::SelectFont>(call) ||
         std::holds_alternative<command::SetTextAlign>(call) ||
         std::holds_alternative<command::SetPen>(call) ||
         std::holds_alternative<command::SetFill>(call);
}

bool IsJobControl(const PrintCommand& call) {
  return std::holds_alternative<command::BeginJob>(call) ||
         std::holds_alternative<command::ReadPageNumber>(call) ||
         std::holds_alternative<command::SetPageNumber>(call) ||
         std::holds_alternative<command::EndJob>(call);
}

// Replays the pages of `job` for which `selected(page number)` holds.
template <typename Selected>
void PaintPages(const RecordedJob& job, PagePainter& out, Selected selected) {
  // A range that misses every page would still feed one blank sheet.
  bool any_wanted = job.page_count() == 0;
  for (size_t index = 0; index < job.page_count() && !any_wanted; ++index) {
    any_wanted = selected(static_cast<int>(index + 1));
  }
  if (!any_wanted) {
    throw RunError(
        "Nessuna pagina del lavoro nell'intervallo scelto (il "
        "lavoro ha " +
        std::to_string(job.page_count()) + " pagine).");
  }
  out.BeginJob();
  bool painted_a_page = false;
  for (size_t index = 0; index < job.page_count(); ++index) {
    const bool wanted = selected(static_cast<int>(index + 1));
    if (wanted && painted_a_page) out.SetPageNumber(out.PageNumber() + 1);
    for (const PrintCommand& call : job.PageCalls(index)) {
      if (IsJobControl(call)) continue;
      if (wanted || IsSetting(call)) Replay(call, out);
    }
    painted_a_page = painted_a_page || wanted;
  }
  out.EndJob();
}

}  // namespace

PagePainter::PagePainter(QPagedPaintDevice& device) : device_(&device) {}

PagePainter::~PagePainter() { AbandonPainting(); }

void PagePainter::AbandonPainting() {
  if (painter_.isActive()) painter_.end();
}

void PagePainter::BeginJob() {
  AbandonPainting();
  if (device_ == nullptr) throw RunError("Nessun dispositivo di stampa.");
  if (auto* printer = dynamic_cast<QPrinter*>(device_)) {
    printer->setFullPage(true);
  }
  device_->setPageLayout(A4Portrait());
  if (!painter_.begin(device_)) {
    throw RunError("Impossibile iniziare la stampa sul dispositivo scelto.");
  }
  pixels_per_unit_x_ = device_->logicalDpiX() / kUnitsPerInch;
  pixels_per_unit_y_ = device_->logicalDpiY() / kUnitsPerInch;
  page_number_ = 1;
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setPen(QPen(Qt::black, 0));
  painter_.setBrush(Qt::NoBrush);
  fonts_.clear();
  font_ = nullptr;
  align_ = kAlignLeft;
}

void PagePainter::SetUnits(int32_t units) {
  CheckPainting();
  CheckUnits(units);
}

int32_t PagePainter::PageNumber() {
  CheckPainting();
  return page_number_;
}

void PagePainter::SetPageNumber(int32_t page) {
  CheckPainting();
  CheckNextPage(page_number_, page);
  if (!device_->newPage()) {
    throw RunError("Impossibile iniziare una nuova pagina di stampa.");
  }
  page_number_ = page;
}

void PagePainter::SelectFont(const std::string& face, int32_t size,
                             int32_t /*weight*/, int32_t /*style*/) {
  CheckPainting();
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
    found =
        fonts_
            .emplace(std::move(key), std::make_unique<FontEntry>(font, device_))
            .first;
  }
  if (font_ != found->second.get()) {
    font_ = found->second.get();
    painter_.setFont(font_->font);
  }
}

void PagePainter::SetTextAlign(int32_t align) {
  CheckPainting();
  align_ = align;
}

void PagePainter::DrawText(int32_t x, int32_t y, const std::string& text) {
  CheckPainting();
  if (text.empty() || font_ == nullptr) return;
  const FontEntry::Text& entry = font_->Lookup(text);
  QPointF origin = ToDevice(x, y);
  if (align_ == kAlignCenter) origin.rx() -= entry.advance / 2.0;
  if (align_ == kAlignRight) origin.rx() -= entry.advance;
  // y names the top of the text; Qt draws at the baseline.
  origin.ry() += font_->metrics.ascent();
  painter_.drawText(origin, entry.text);
}

void PagePainter::SetPen(int32_t /*style*/, int32_t width, int32_t /*color*/) {
  CheckPainting();
  QPen pen(Qt::black, width * pixels_per_unit_x_, Qt::SolidLine, Qt::FlatCap,
           Qt::MiterJoin);
  painter_.setPen(pen);
}

void PagePainter::SetFill(int32_t style, int32_t /*color*/) {
  CheckPainting();
  painter_.setBrush(style == kHollowFill ? QBrush(Qt::NoBrush)
                                         : QBrush(Qt::black));
}

void PagePainter::DrawRectangle(int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) {
  CheckPainting();
  painter_.drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
}

void PagePainter::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  CheckPainting();
  painter_.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
}

void PagePainter::EndJob() {
  CheckPainting();
  if (!painter_.end()) {
    throw RunError("Impossibile completare la stampa.");
  }
}

PagePainter::FontEntry::FontEntry(const QFont& font,
                                  const QPagedPaintDevice* device)
    : font(font, device), metrics(this->font) {}

const PagePainter::FontEntry::Text& PagePainter::FontEntry::Lookup(
    const std::string& text) {
  auto found = texts.find(text);
  if (found == texts.end()) {
    if (texts.size() >= kMaxTextsPerFont) texts.clear();
    QString qtext = QString::fromStdString(text);
    const double advance = metrics.horizontalAdvance(qtext);
    found = texts.emplace(text, Text{std::move(qtext), advance}).first;
  }
  return found->second;
}

void PagePainter::CheckPainting() const {
  if (!painter_.isActive()) throw RunError("Nessun lavoro di stampa aperto.");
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

void PaintJob(const RecordedJob& job, PagePainter& out,
              const QPageRanges& ranges) {
  PaintPages(job, out, [&ranges](int page) {
    return ranges.isEmpty() || ranges.contains(page);
  });
}

}  // namespace cartelle
