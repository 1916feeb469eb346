// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <map>
#include <memory>
#include <string>

#include "printing/card_text.h"
#include "printing/pdf/pdf_font.h"

namespace cartelle {

// Measures texts as the PDF writer draws them: shaped by HarfBuzz in the
// face fontconfig gives for the name, at the font's own advances. Keeps the
// faces and the texts it measured, within bounds.
class FontMeasure : public TextMeasure {
 public:
  double Width(const std::string& face, int32_t size,
               const std::string& text) override;

 private:
  PdfFont& FontOf(const std::string& face);

  std::string last_face_;
  PdfFont* last_font_ = nullptr;  // last_face_'s
  std::map<std::string, FaceFile> faces_;
  std::map<FaceFile, std::unique_ptr<PdfFont>> fonts_;
};

}  // namespace cartelle
