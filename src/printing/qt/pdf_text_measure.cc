// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/pdf_text_measure.h"

#include <QFont>
#include <QString>

namespace cartelle {
namespace {

// Gives the width of a text in tenths of a millimetre, from font metrics taken at a PDF writer's
// resolution. Width looks up the font, then the text in that font, and measures only on a miss.
// Both caches are emptied whole when full, so a dropped entry costs only a new measurement.
constexpr double kUnitsPerInch = 254.0;  // tenths of a millimetre
constexpr size_t kMaxFonts = 16;
constexpr size_t kMaxTextsPerFont = 4096;

}  // namespace

// nowhere_ is declared before device_, so it exists before the writer and outlives it.
PdfTextMeasure::PdfTextMeasure() : device_(&nowhere_) {
  nowhere_.open(QIODevice::WriteOnly);
}

double PdfTextMeasure::Width(const std::string& face, int32_t size,
                             const std::string& text) {
  auto key = std::make_pair(face, size);
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    QFont font(QString::fromStdString(face));
    // Sizes come in tenths of a point: 125 is 12.5 points.
    font.setPointSizeF(size / 10.0);
    found =
        fonts_
            .emplace(std::move(key), std::make_unique<Font>(Font{
                                         QFontMetricsF(font, &device_), {}}))
            .first;
  }
  Font& measured = *found->second;
  const auto width = measured.widths.find(text);
  if (width != measured.widths.end()) return width->second;
  if (measured.widths.size() >= kMaxTextsPerFont) measured.widths.clear();
  // At 1200 dots per inch a unit is about 4.72 pixels, so an advance of 472 pixels is about 100
  // units.
  const double pixels_per_unit = device_.resolution() / kUnitsPerInch;
  const double units =
      measured.metrics.horizontalAdvance(QString::fromStdString(text)) /
      pixels_per_unit;
  measured.widths.emplace(text, units);
  return units;
}

}  // namespace cartelle
