// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <hb.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "printing/pdf/pdf_file_body.h"

namespace cartelle {

// A font file and the face in it that a face name stands for.
struct FaceFile {
  std::string path;
  int index = 0;

  auto operator<=>(const FaceFile&) const = default;
};

// The outline face (TrueType or CFF) that fontconfig gives for `face` in
// its regular weight and upright, as the windows' own fonts find it: the
// face itself where it is installed, else the one that stands in for it.
// Throws RunError when the system has none.
FaceFile FindFace(const std::string& face);

// One face as a PDF file embeds it. Texts are shaped with HarfBuzz, as the
// windows shape them, into glyph runs; the face keeps which glyphs the job
// drew, and what text each stands for, and at the end of the job is written
// as a subset of those glyphs, their glyph numbers kept, with a map back to
// the text for reading and searching.
class PdfFont {
 public:
  // Throws RunError when the file cannot be read as a font.
  explicit PdfFont(const FaceFile& file);
  ~PdfFont();
  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;

  struct Run {
    std::string shown;  // the operand and operator that show it: "<0014>Tj"
    double advance;     // in ems
  };

  // The run of `text`, shaped once and kept (within bounds).
  const Run& Shape(const std::string& text);

  // Whether no text of the job used the face: it is then not written.
  bool unused() const { return used_.empty(); }

  // From the baseline up to the top of a line of text, in ems, as the
  // windows' text measures take it.
  double ascent() const { return ascent_; }

  // Writes the font's objects, the Type 0 font under `number` (reserved
  // earlier), with what PDF/A asks besides when `pdfa` holds.
  void Write(PdfFileBody& body, int32_t number, bool pdfa) const;

 private:
  std::string SubsetTag() const;

  hb_blob_t* blob_ = nullptr;
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  unsigned int units_per_em_ = 1000;
  unsigned int glyph_count_ = 0;
  bool cff_ = false;

  // The font descriptor's values, in font units unless said.
  std::string postscript_name_;
  double ascent_ = 0.0;  // ems
  int32_t ascender_ = 0;
  int32_t descender_ = 0;
  int32_t cap_height_ = 0;
  int32_t bbox_[4] = {0, 0, 0, 0};
  double italic_angle_ = 0.0;  // degrees
  bool fixed_pitch_ = false;
  bool italic_ = false;

  // Every glyph drawn, with the text it stands for (empty for the second
  // and later glyphs of one character).
  std::map<uint32_t, std::u32string> used_;
  std::unordered_map<std::string, Run> runs_;
};

}  // namespace cartelle
