// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads printed PDF files back through poppler's command-line tools, so that
// tests check where ink lands on paper. Everything is in page units (tenths
// of a millimetre) from the top left corner of the page.
namespace cartelle::pdf_test {

// A word as `pdftotext -bbox` boxes it: from its first glyph's advance to its
// last's, and from the font's ascent line to its descent line.
struct PdfWord {
  std::string text;
  double left;
  double top;
  double right;
  double bottom;
};

struct PdfPage {
  double width;
  double height;
  std::vector<PdfWord> words;
};

// Every page of the file, in order. Throws std::runtime_error when poppler
// cannot read it.
std::vector<PdfPage> ReadPdfText(const std::string& pdf_path);

// The names of the fonts the file uses, as `pdffonts` lists them (without a
// subset prefix), in the order listed.
std::vector<std::string> ReadPdfFonts(const std::string& pdf_path);

// One page rendered in grey at 254 dots per inch, one pixel per page unit:
// pixel (x, y) covers page units x to x + 1 and y to y + 1.
class PageImage {
 public:
  PageImage(int width, int height, std::vector<uint8_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }

  // 0 is black, 255 white; outside the page is white.
  int Gray(int x, int y) const;

  // The number of pixels darker than mid-grey in the rectangle from (x1, y1)
  // to (x2, y2), both included.
  int DarkPixels(int x1, int y1, int x2, int y2) const;

  bool AllDark(int x1, int y1, int x2, int y2) const;
  bool AllBlank(int x1, int y1, int x2, int y2) const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// Page `page` (1 for the first) of the file, at 254 dots per inch unless
// said (then a pixel is no longer a page unit). Throws std::runtime_error
// when poppler cannot render it.
PageImage RenderPdfPage(const std::string& pdf_path, int page,
                        int dots_per_inch = 254);

}  // namespace cartelle::pdf_test
