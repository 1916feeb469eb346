// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/page_painter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "cards/system_sources.h"
#include "common/run_error.h"
#include "printing/print_run.h"
#include "printing/recorded_job.h"
#include "support/pdf_reader.h"

namespace cartelle {
namespace {

using pdf_test::PageImage;
using pdf_test::PdfPage;
using pdf_test::PdfWord;
using pdf_test::ReadPdfText;
using pdf_test::RenderPdfPage;

constexpr double kTolerance = 2.0;  // page units: 0.2 mm

// The metrics of `face` at `size` tenths of a point, in page units: a device
// of 254 dots per inch has one pixel per tenth of a millimetre.
QFontMetricsF MetricsInPageUnits(const char* face, int32_t size) {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_Grayscale8);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    return image;
  }();
  QFont font{QString(face)};
  font.setPointSizeF(size / 10.0);
  return QFontMetricsF(font, &device);
}

double Advance(const char* face, int32_t size, const char* text) {
  return MetricsInPageUnits(face, size).horizontalAdvance(QString(text));
}

const PdfWord& FindWord(const PdfPage& page, const std::string& text) {
  for (const PdfWord& word : page.words) {
    if (word.text == text) return word;
  }
  ADD_FAILURE() << "no word " << text;
  static const PdfWord kNone{};
  return kNone;
}

// An open job in page units whose texts are Times New Roman at 24 points.
RecordedJob JobInTimes24() {
  RecordedJob job;
  job.BeginJob();
  job.SetUnits(PrintComponent::kPageUnits);
  job.SelectFont("Times New Roman", 240, 0, 0);
  return job;
}

// A number, a header, the frame and rules of a card, a cut line and a free
// line with open ends.
RecordedJob KnownPage() {
  RecordedJob job = JobInTimes24();
  job.SetTextAlign(PrintComponent::kAlignCenter);
  job.DrawText(235, 170, " 42");
  job.SelectFont("Tahoma", 115, 0, 0);
  job.SetTextAlign(PrintComponent::kAlignLeft);
  job.DrawText(170, 58, "Intestazione");
  job.SetPen(0, 10, 0);
  job.SetFill(PrintComponent::kHollowFill, 0);
  job.DrawRectangle(150, 50, 1950, 810);
  job.SetPen(0, 6, 0);
  job.DrawLine(150, 340, 1950, 340);
  job.DrawLine(550, 110, 550, 810);
  job.DrawLine(300, 1500, 900, 1500);
  job.SetPen(0, 2, 0);
  job.DrawLine(0, 1000, 2100, 1000);
  job.EndJob();
  return job;
}

class PagePainterTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  std::string PaintToPdfWriter(const RecordedJob& job,
                               const std::string& name) {
    const std::string path = Path(name);
    QPdfWriter writer(QString::fromStdString(path));
    PaintJob(job, writer);
    return path;
  }

  std::string PaintToPdfPrinter(const RecordedJob& job, const std::string& name,
                                const QPageRanges& ranges = {}) {
    const std::string path = Path(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageRanges(ranges);
    PaintJob(job, printer);
    return path;
  }

  QTemporaryDir dir_;
};

TEST_F(PagePainterTest, TextsLandAtTheirTopAndAlignment) {
  const std::string path = PaintToPdfWriter(KnownPage(), "known.pdf");
  const std::vector<PdfPage> pages = ReadPdfText(path);
  ASSERT_EQ(pages.size(), 1u);
  // Faces that are not installed come as fontconfig's substitutes.
  const std::vector<std::string> fonts = pdf_test::ReadPdfFonts(path);
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0], "LiberationSerif");

  // " 42" is centred with its blank: the digits begin one blank's advance
  // right of the whole text's left edge.
  const double whole = Advance("Times New Roman", 240, " 42");
  const double blank = Advance("Times New Roman", 240, " ");
  const PdfWord& number = FindWord(pages[0], "42");
  EXPECT_NEAR(number.left, 235 - whole / 2 + blank, kTolerance);
  EXPECT_NEAR(number.right, 235 + whole / 2, kTolerance);
  EXPECT_NEAR(number.top, 170, kTolerance);

  const PdfWord& header = FindWord(pages[0], "Intestazione");
  EXPECT_NEAR(header.left, 170, kTolerance);
  EXPECT_NEAR(header.top, 58, kTolerance);
}

TEST_F(PagePainterTest, RightAlignedTextEndsAtX) {
  RecordedJob job = JobInTimes24();
  job.SelectFont("Tahoma", 115, 0, 0);
  job.SetTextAlign(PrintComponent::kAlignRight);
  job.DrawText(1930, 58, "N. 12");
  job.EndJob();
  const std::vector<PdfPage> pages =
      ReadPdfText(PaintToPdfWriter(job, "right.pdf"));
  ASSERT_EQ(pages.size(), 1u);
  const PdfWord& serial = FindWord(pages[0], "12");
  EXPECT_NEAR(serial.right, 1930, kTolerance);
  EXPECT_NEAR(FindWord(pages[0], "N.").left,
              1930 - Advance("Tahoma", 115, "N. 12"), kTolerance);
  EXPECT_NEAR(serial.top, 58, kTolerance);
}

TEST_F(PagePainterTest, BaselineIsOneAscentBelowTheTop) {
  const PageImage image =
      RenderPdfPage(PaintToPdfWriter(KnownPage(), "known.pdf"), 1);
  // Digits stand on the baseline: the last dark row of "42" is just above it.
  const double baseline =
      170 + MetricsInPageUnits("Times New Roman", 240).ascent();
  int last_dark_row = -1;
  for (int y = 100; y < 330; ++y) {
    if (image.DarkPixels(180, y, 300, y) > 0) last_dark_row = y;
  }
  EXPECT_NEAR(last_dark_row + 1, baseline, kTolerance);
}

// A 24-point "H" is as tall on paper as the font's cap height at 24 points;
// a point size scaled a second time by the painter would miss by far.
TEST_F(PagePainterTest, GlyphHeightMatchesThePointSize) {
  RecordedJob job = JobInTimes24();
  job.SetTextAlign(PrintComponent::kAlignLeft);
  job.DrawText(500, 500, "H");
  job.EndJob();
  const std::string path = PaintToPdfWriter(job, "h.pdf");

  const PageImage image = RenderPdfPage(path, 1);
  int first = -1;
  int last = -1;
  for (int y = 400; y < 800; ++y) {
    if (image.DarkPixels(450, y, 700, y) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  }
  const QFontMetricsF metrics = MetricsInPageUnits("Times New Roman", 240);
  ASSERT_GT(first, 0);
  EXPECT_NEAR(last - first + 1, metrics.capHeight(), 0.1 * metrics.capHeight());

  // The text box spans the font's ascent and descent at 24 points.
  const std::vector<PdfPage> pages = ReadPdfText(path);
  ASSERT_EQ(pages.size(), 1u);
  const PdfWord& word = FindWord(pages[0], "H");
  const double box = metrics.ascent() + metrics.descent();
  EXPECT_NEAR(word.bottom - word.top, box, 0.1 * box);
  EXPECT_NEAR(word.right - word.left, metrics.horizontalAdvance("H"),
              0.1 * box);
}

// Pixel n covers page units n to n + 1, so a pen of width w centred on c
// darkens the pixels from c - w/2 to c + w/2 - 1 and nothing beside them.
TEST_F(PagePainterTest, PensAreDarkExactlyOverTheirWidth) {
  const PageImage image =
      RenderPdfPage(PaintToPdfWriter(KnownPage(), "known.pdf"), 1);
  // A4 is 2970.0 units high; poppler rounds the last pixel row up.
  ASSERT_EQ(image.width(), 2100);
  ASSERT_NEAR(image.height(), 2970, 1);
  struct Band {
    const char* what;
    int x1, y1, x2, y2;  // dark, both corners included
    bool vertical;       // blank columns beside it rather than rows
  };
  const Band kBands[] = {
      {"frame left, pen 10", 145, 400, 154, 700, true},
      {"frame right, pen 10", 1945, 400, 1954, 700, true},
      {"frame top, pen 10", 1000, 45, 1500, 54, false},
      {"frame bottom, pen 10", 1000, 805, 1500, 814, false},
      {"horizontal rule, pen 6", 600, 337, 1900, 342, false},
      {"vertical rule, pen 6", 547, 400, 552, 700, true},
      {"free line, pen 6", 300, 1497, 899, 1502, false},
      {"cut line, pen 2", 0, 999, 2099, 1000, false},
  };
  for (const Band& band : kBands) {
    SCOPED_TRACE(band.what);
    EXPECT_TRUE(image.AllDark(band.x1, band.y1, band.x2, band.y2));
    if (band.vertical) {
      EXPECT_TRUE(image.AllBlank(band.x1 - 2, band.y1, band.x1 - 1, band.y2));
      EXPECT_TRUE(image.AllBlank(band.x2 + 1, band.y1, band.x2 + 2, band.y2));
    } else {
      EXPECT_TRUE(image.AllBlank(band.x1, band.y1 - 2, band.x2, band.y1 - 1));
      EXPECT_TRUE(image.AllBlank(band.x1, band.y2 + 1, band.x2, band.y2 + 2));
    }
  }
  // A line ends at its end points, without caps beyond them.
  EXPECT_TRUE(image.AllBlank(900, 1490, 910, 1510));
  EXPECT_TRUE(image.AllBlank(290, 1490, 299, 1510));
  // The hollow frame leaves its inside as it was.
  EXPECT_TRUE(image.AllBlank(600, 400, 1900, 800));
}

TEST_F(PagePainterTest, PositionsOffThePageFallOffIt) {
  RecordedJob job = JobInTimes24();
  job.SetTextAlign(PrintComponent::kAlignCenter);
  job.DrawText(-400, -300, " 7");
  job.DrawText(2500, 3500, " 7");
  job.SetPen(0, 10, 0);
  job.SetFill(PrintComponent::kHollowFill, 0);
  job.DrawRectangle(-50, -50, 2200, 3100);
  job.DrawLine(-100, -100, 3000, 4000);
  job.DrawLine(-2147483647, 1200, 2147483647, 1200);
  job.EndJob();
  const std::string path = PaintToPdfWriter(job, "off.pdf");

  const std::vector<PdfPage> pages = ReadPdfText(path);
  ASSERT_EQ(pages.size(), 1u);
  const PageImage image = RenderPdfPage(path, 1);
  // The diagonal keeps its slope across the page: at x 1000 it passes y 1355.
  EXPECT_GT(image.DarkPixels(995, 1350, 1005, 1360), 0);
  EXPECT_TRUE(image.AllBlank(995, 1300, 1005, 1330));
  EXPECT_TRUE(image.AllDark(0, 1196, 2099, 1203));
  // The rectangle's edges lie beyond the paper on every side.
  EXPECT_TRUE(image.AllBlank(0, 200, 40, 1100));
}

// Texts are shaped once and drawn from then on as glyph runs; each must stand
// where drawing the text itself onto the same writer puts it, blanks,
// kerning and ligatures included, to a micrometre.
TEST_F(PagePainterTest, ShapedTextsLandWhereDrawnTextsDo) {
  struct Face {
    const char* name;
    int32_t size;
  };
  const Face kFaces[] = {{"Times New Roman", 240}, {"Tahoma", 115}};
  const char* const kTexts[] = {
      " 7", " 42", " 90", "Tombola  di Natale", "AVA Wa ffi", "è à ü"};
  const int32_t kAligns[] = {PrintComponent::kAlignLeft,
                             PrintComponent::kAlignCenter};
  RecordedJob job = JobInTimes24();
  const std::string drawn = Path("drawn.pdf");
  {
    QPdfWriter writer(QString::fromStdString(drawn));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    const double scale = writer.logicalDpiX() / 254.0;
    int32_t y = 100;
    for (const Face& face : kFaces) {
      QFont font{QString(face.name)};
      font.setPointSizeF(face.size / 10.0);
      const QFontMetricsF metrics(font, &writer);
      painter.setFont(font);
      job.SelectFont(face.name, face.size, 0, 0);
      for (const int32_t align : kAligns) {
        job.SetTextAlign(align);
        for (const char* text : kTexts) {
          job.DrawText(1050, y, text);
          double x = 1050 * scale;
          if (align == PrintComponent::kAlignCenter) {
            x -= metrics.horizontalAdvance(QString(text)) / 2;
          }
          painter.drawText(QPointF(x, y * scale + metrics.ascent()),
                           QString(text));
          y += 110;
        }
      }
    }
  }
  job.EndJob();
  const std::vector<PdfPage> shaped =
      ReadPdfText(PaintToPdfWriter(job, "shaped.pdf"));
  const std::vector<PdfPage> expected = ReadPdfText(drawn);
  ASSERT_EQ(shaped.size(), 1u);
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_EQ(shaped[0].words.size(), expected[0].words.size());
  ASSERT_GT(shaped[0].words.size(), 40u);
  for (size_t i = 0; i < shaped[0].words.size(); ++i) {
    const PdfWord& word = shaped[0].words[i];
    const PdfWord& want = expected[0].words[i];
    SCOPED_TRACE(want.text);
    EXPECT_EQ(word.text, want.text);
    EXPECT_NEAR(word.left, want.left, 0.01);
    EXPECT_NEAR(word.right, want.right, 0.01);
    EXPECT_NEAR(word.top, want.top, 0.01);
    EXPECT_NEAR(word.bottom, want.bottom, 0.01);
  }
}

TEST_F(PagePainterTest, EmptyTextDrawsNothing) {
  RecordedJob job = JobInTimes24();
  for (int32_t align :
       {PrintComponent::kAlignCenter, PrintComponent::kAlignLeft}) {
    job.SetTextAlign(align);
    job.DrawText(235, 170, "");
  }
  job.SelectFont("Times New Roman", 0, 0, 0);
  job.DrawText(235, 405, " 42");
  job.EndJob();
  const std::string path = PaintToPdfWriter(job, "empty.pdf");
  const std::vector<PdfPage> pages = ReadPdfText(path);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].words.empty());
  const PageImage image = RenderPdfPage(path, 1);
  EXPECT_TRUE(image.AllBlank(0, 0, image.width() - 1, image.height() - 1));
}

TEST_F(PagePainterTest, SevenCardsMakeThreeA4PortraitPages) {
  RecordedJob job;
  CardGrid grid;
  LocalClock clock;
  CardGenerator generator(ProcessRandom(), clock);
  FieldTexts values;
  values.card_count = "7";
  FixedFieldSource fields(values);
  PrintRun(fields, grid, generator, job);

  const std::vector<PdfPage> pages =
      ReadPdfText(PaintToPdfWriter(job, "cards.pdf"));
  ASSERT_EQ(pages.size(), 3u);
  const size_t numbers_per_page[] = {45, 45, 15};
  for (size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(page + 1);
    EXPECT_NEAR(pages[page].width, 2100, 1);
    EXPECT_NEAR(pages[page].height, 2970, 1);
    EXPECT_EQ(pages[page].words.size(), numbers_per_page[page]);
  }
}

TEST_F(PagePainterTest, PdfPrinterPrintsLikePdfWriter) {
  const RecordedJob job = KnownPage();
  const std::string writer_path = PaintToPdfWriter(job, "writer.pdf");
  const std::string printer_path = PaintToPdfPrinter(job, "printer.pdf");

  const std::vector<PdfPage> expected = ReadPdfText(writer_path);
  const std::vector<PdfPage> printed = ReadPdfText(printer_path);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NEAR(printed[0].width, 2100, 1);
  EXPECT_NEAR(printed[0].height, 2970, 1);
  ASSERT_EQ(printed[0].words.size(), expected[0].words.size());
  for (size_t i = 0; i < printed[0].words.size(); ++i) {
    const PdfWord& word = printed[0].words[i];
    SCOPED_TRACE(word.text);
    EXPECT_EQ(word.text, expected[0].words[i].text);
    EXPECT_NEAR(word.left, expected[0].words[i].left, 0.5);
    EXPECT_NEAR(word.top, expected[0].words[i].top, 0.5);
  }

  const PageImage expected_image = RenderPdfPage(writer_path, 1);
  const PageImage printed_image = RenderPdfPage(printer_path, 1);
  EXPECT_TRUE(printed_image.AllDark(145, 400, 154, 700));
  EXPECT_TRUE(printed_image.AllBlank(143, 400, 144, 700));
  EXPECT_NEAR(printed_image.DarkPixels(0, 0, 2099, 2969),
              expected_image.DarkPixels(0, 0, 2099, 2969), 100);
}

// Pages whose font and alignment were set on a page left out of the range.
RecordedJob ThreeNamedPages() {
  RecordedJob job = JobInTimes24();
  job.SetTextAlign(PrintComponent::kAlignCenter);
  job.DrawText(1050, 500, "Uno");
  for (const char* name : {"Due", "Tre"}) {
    job.SetPageNumber(job.PageNumber() + 1);
    job.DrawText(1050, 500, name);
  }
  job.EndJob();
  return job;
}

TEST_F(PagePainterTest, PrinterRangePrintsOnlyItsPages) {
  struct Case {
    std::vector<std::pair<int, int>> ranges;
    std::vector<std::string> pages;
  };
  const Case kCases[] = {
      {{}, {"Uno", "Due", "Tre"}},
      {{{2, 3}}, {"Due", "Tre"}},
      {{{1, 1}, {3, 3}}, {"Uno", "Tre"}},
      {{{3, 7}}, {"Tre"}},
  };
  int file = 0;
  for (const Case& test : kCases) {
    QPageRanges ranges;
    for (const auto& [from, to] : test.ranges) ranges.addRange(from, to);
    SCOPED_TRACE(ranges.toString().toStdString());
    const std::vector<PdfPage> pages = ReadPdfText(PaintToPdfPrinter(
        ThreeNamedPages(), "range" + std::to_string(++file) + ".pdf", ranges));
    ASSERT_EQ(pages.size(), test.pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      ASSERT_EQ(pages[i].words.size(), 1u);
      const PdfWord& word = pages[i].words[0];
      EXPECT_EQ(word.text, test.pages[i]);
      EXPECT_NEAR((word.left + word.right) / 2, 1050, kTolerance);
      EXPECT_NEAR(word.top, 500, kTolerance);
    }
  }

  QPageRanges beyond;
  beyond.addRange(4, 9);
  EXPECT_THROW(PaintToPdfPrinter(ThreeNamedPages(), "beyond.pdf", beyond),
               RunError);
}

}  // namespace
}  // namespace cartelle
