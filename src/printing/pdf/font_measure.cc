// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/pdf/font_measure.h"

namespace cartelle {
namespace {

constexpr double kUnitsPerPoint = 254.0 / 72.0;  // tenths of a millimetre
constexpr size_t kMaxFaces = 16;

}  // namespace

double FontMeasure::Width(const std::string& face, int32_t size,
                          const std::string& text) {
  // A run measures in one or two faces, the same again and again.
  if (last_font_ == nullptr || face != last_face_) {
    last_font_ = &FontOf(face);
    last_face_ = face;
  }
  return last_font_->Shape(text).advance * size / 10.0 * kUnitsPerPoint;
}

PdfFont& FontMeasure::FontOf(const std::string& face) {
  if (faces_.size() >= kMaxFaces) {
    faces_.clear();
    fonts_.clear();
  }
  auto found_face = faces_.find(face);
  if (found_face == faces_.end()) {
    found_face = faces_.emplace(face, FindFace(face)).first;
  }
  std::unique_ptr<PdfFont>& font = fonts_[found_face->second];
  if (font == nullptr) font = std::make_unique<PdfFont>(found_face->second);
  return *font;
}

}  // namespace cartelle
