// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "printing/card_text.h"

namespace cartelle {

// Measures texts as the page painter draws them into a PDF file: in the
// face's metrics at a PDF writer's resolution, whose measures the painter's
// own are too (a screen's would round each glyph to whole pixels). Needs a
// QGuiApplication. Keeps what it measured, within bounds.
class PdfTextMeasure : public TextMeasure {
 public:
  PdfTextMeasure();
  double Width(const std::string& face, int32_t size,
               const std::string& text) override;

 private:
  struct Font {
    QFontMetricsF metrics;
    std::unordered_map<std::string, double> widths;  // page units
  };

  QBuffer nowhere_;
  QPdfWriter device_;
  std::map<std::pair<std::string, int32_t>, std::unique_ptr<Font>> fonts_;
};

}  // namespace cartelle
