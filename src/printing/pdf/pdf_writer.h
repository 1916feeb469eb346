// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "printing/job_title.h"
#include "printing/pdf/font_measure.h"
#include "printing/pdf/pdf_file_body.h"
#include "printing/pdf/pdf_font.h"
#include "printing/print_component.h"

namespace cartelle {

// An image as a PDF file takes it: a JPEG file's own bytes, passed through,
// or 8-bit samples row by row, grey (one byte a pixel) or RGB (three).
struct PdfImage {
  int32_t width = 0;  // pixels
  int32_t height = 0;
  int32_t components = 3;  // 1 grey, 3 RGB
  bool jpeg = false;       // `bytes` is a JPEG file, not samples
  std::string bytes;
};

// The PDF writer of the cards and the board: a PrintComponent that writes
// each page's content itself as the page is drawn, in DeviceGray (black
// lines, rectangles and text; only a logo keeps its colours), its texts as
// glyph runs of the faces chosen, and compresses it once when the page is
// done. Fonts are embedded as subsets at the end of the job. What it keeps
// for the whole file is the place of each object, so a run of any size
// takes the same memory.
//
// Page content is in page units (a scale at the top of each page makes
// them so), y growing downwards as the print component's.
class PdfWriter : public PrintComponent {
 public:
  PdfWriter();
  ~PdfWriter() override;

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
  // Writes the fonts, the page tree and the cross-reference table.
  void EndJob() override;

  // What the file holds, its title: "Cartelle Tombola" unless set before
  // the job ends.
  void set_title(std::string title) { title_ = std::move(title); }
  const std::string& title() const { return title_; }

  // Makes the file PDF/A-1b, as a print shop archives and prints it: the
  // colour profile its colours are meant in, the description in XMP, and
  // the file's identifier. Set before the job begins.
  void set_pdfa(bool pdfa) { pdfa_ = pdfa; }
  bool pdfa() const { return pdfa_; }

  // Measures texts as this job draws them, in its own fonts while the job
  // is open, so that a text measured to fit (a card's serial) is shaped once
  // for its measure and its drawing; outside a job as FontMeasure does.
  TextMeasure& measure() { return measure_; }

 protected:
  // Takes the file's bytes, a block at a time, in order. Throws RunError
  // when they cannot be written.
  virtual void WriteBytes(std::string_view bytes) = 0;

  // The image `name` names, as DrawImage draws it; throws RunError when it
  // cannot be had.
  virtual PdfImage LoadImage(const std::string& name) = 0;

  // Whether a job is open, between BeginJob and EndJob.
  bool open() const { return open_; }
  const Paper& paper() const { return paper_; }

  // Drops the job without finishing its file.
  void AbandonJob();

 private:
  struct Font {
    std::unique_ptr<PdfFont> font;
    int32_t number;        // the Type 0 font's object
    std::string resource;  // "F1"
  };
  struct Image {
    int32_t number;
    std::string resource;  // "I1"
  };

  class JobMeasure : public TextMeasure {
   public:
    explicit JobMeasure(PdfWriter* writer) : writer_(writer) {}
    double Width(const std::string& face, int32_t size,
                 const std::string& text) override;

   private:
    PdfWriter* writer_;
    FontMeasure outside_job_;
  };

  void CheckOpen() const;
  Font& FontFor(const std::string& face);  // the job's font for a face name
  void StartDrawing();  // the paper is fixed from the first mark or page on
  void BeginPage();
  void EndPage();
  void EndText();
  void StartPath();  // lines and outlines follow, in the current pen
  void WriteImage(const PdfImage& image, int32_t number);
  void WriteRoot();

  std::unique_ptr<PdfFileBody> body_;
  bool open_ = false;
  bool drawing_ = false;
  std::string title_ = kCardsJobTitle;
  bool pdfa_ = false;
  Paper paper_;
  int32_t page_number_ = 0;

  // Fixed objects, numbered when the job begins and written at its end.
  int32_t catalog_ = 0;
  int32_t pages_ = 0;
  int32_t resources_ = 0;
  int32_t info_ = 0;

  // The page tree: leaves of up to kLeafPages pages, each written once full.
  int32_t leaf_ = 0;
  std::vector<int32_t> leaf_pages_;
  std::vector<int32_t> leaves_;
  int64_t page_count_ = 0;

  std::string content_;  // the current page's content, uncompressed

  // Faces by file, and the face names already found.
  std::map<FaceFile, Font> fonts_;
  std::map<std::string, FaceFile> faces_;
  Font* font_ = nullptr;    // null: no text (no font, or a size of 0)
  std::string named_face_;  // the face name last selected, and its font
  Font* named_font_ = nullptr;
  double font_size_ = 0.0;      // page units
  std::string font_selection_;  // "/F1 84.67 Tf", written at the next text
  bool font_written_ = false;
  bool in_text_ = false;
  int32_t align_ = kAlignLeft;

  std::string pen_;  // "10 w"
  bool pen_written_ = false;
  bool fill_ = false;

  std::map<std::string, Image> images_;
  JobMeasure measure_;
};

}  // namespace cartelle
