// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The same picture everywhere: a job drawn by Qt, through the page painter
// that draws the preview, and the same job written by the PDF writer, both
// rendered by poppler at 150 dpi, put their ink in the same places to within
// one pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <QPageRanges>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "printing/board_sheet_layout.h"
#include "printing/card_sheet_layout.h"
#include "printing/layout_library.h"
#include "printing/numbered_run.h"
#include "printing/qt/page_painter.h"
#include "printing/qt/pdf_file_job.h"
#include "printing/qt/pdf_text_measure.h"
#include "printing/recorded_job.h"
#include "support/pdf_reader.h"

namespace cartelle {
namespace {

using pdf_test::PageImage;

constexpr int kDotsPerInch = 150;

// Cards that differ from one another and use every column.
class SampleCards : public CardSource {
 public:
  NumberCard Next() override {
    ++made_;
    NumberCard card;
    for (int r = 0; r < 3; ++r) {
      for (int c = 2 * r; c < 2 * r + 5; ++c) {
        card.Set(r, c,
                 c == 0 ? 1 + (made_ + r) % 9 : 10 * c + (made_ + r) % 10);
      }
    }
    return card;
  }
  bool InSeries() const override { return false; }

 private:
  int made_ = 0;
};

// A pixel at least half covered by ink, and one touched by it (a quarter),
// which is what a solid pixel moved by part of a pixel leaves.
bool Dark(const PageImage& page, int x, int y) { return page.Gray(x, y) < 128; }
bool Inked(const PageImage& page, int x, int y) {
  return page.Gray(x, y) < 192;
}

// The dark pixels of `a` that have no inked pixel of `b` within one pixel's
// position (itself and its eight neighbours), as "x,y" for the first few, and
// how many.
std::pair<int, std::string> Unmatched(const PageImage& a, const PageImage& b) {
  int count = 0;
  std::string where;
  const int width = std::min(a.width(), b.width());
  const int height = std::min(a.height(), b.height());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!Dark(a, x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          near = Inked(b, x + dx, y + dy);
        }
      }
      if (near) continue;
      if (++count <= 5)
        where += std::to_string(x) + "," + std::to_string(y) + " ";
    }
  }
  return {count, where};
}

struct Case {
  std::string name;
  RecordedJob job;
};

class PictureTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  // Both drawings of `job`, page by page.
  void ExpectSamePicture(const Case& drawn) {
    SCOPED_TRACE(drawn.name);
    const std::string by_qt = Path(drawn.name + "-qt.pdf");
    const std::string by_writer = Path(drawn.name + ".pdf");
    {
      QPdfWriter writer(QString::fromStdString(by_qt));
      PaintJob(drawn.job, writer);
    }
    {
      PdfFileJob file(by_writer);
      PaintJob(drawn.job, file, QPageRanges());
    }
    ASSERT_GE(drawn.job.page_count(), 1u);
    for (size_t page = 1; page <= drawn.job.page_count(); ++page) {
      SCOPED_TRACE(page);
      const PageImage qt =
          pdf_test::RenderPdfPage(by_qt, static_cast<int>(page), kDotsPerInch);
      const PageImage ours = pdf_test::RenderPdfPage(
          by_writer, static_cast<int>(page), kDotsPerInch);
      // The same paper: Qt rounds a page to whole points, two pixels here.
      EXPECT_NEAR(qt.width(), ours.width(), 2);
      EXPECT_NEAR(qt.height(), ours.height(), 2);
      const auto [missing, missing_at] = Unmatched(qt, ours);
      const auto [extra, extra_at] = Unmatched(ours, qt);
      EXPECT_EQ(missing, 0) << "inked by Qt only at " << missing_at;
      EXPECT_EQ(extra, 0) << "inked by the writer only at " << extra_at;
      EXPECT_GT(ours.DarkPixels(0, 0, ours.width(), ours.height()), 1000);
    }
  }

  // A numbered run of `cards` cards with a header and cut lines.
  static Case Cards(const std::string& name, const SheetLayout& layout,
                    const std::string& size, int64_t cards,
                    const Logo* logo = nullptr) {
    Case drawn{name, {}};
    FieldTexts values;
    values.header = "Tombolata di Natale";
    values.cut_lines = 1;
    values.size = size;
    FixedFieldSource fields(values);
    SampleCards source;
    PdfTextMeasure measure;
    NumberedRunPlan plan{cards, true, 41};
    plan.layout = &layout;
    plan.measure = layout.fit_header ? &measure : nullptr;
    plan.logo = logo;
    EXPECT_EQ(NumberedRun(plan, fields, source, drawn.job),
              RunOutcome::kCompleted);
    drawn.job.EndJob();
    return drawn;
  }

  QTemporaryDir dir_;
};

TEST_F(PictureTest, EveryLayoutLooksTheSameInThePreviewAndThePdf) {
  for (const char* name :
       {"classica", "serie-a4", "a5", "cartoncino", "letter"}) {
    const SheetLayout layout = FindLayout(name);
    ExpectSamePicture(Cards(name, layout, "24",
                            static_cast<int64_t>(layout.cards_per_sheet())));
  }
}

TEST_F(PictureTest, EachFontSizeLooksTheSame) {
  for (const char* size : {"8", "14", "24", "40"}) {
    ExpectSamePicture(
        Cards(std::string("size-") + size, ClassicLayout(), size, 3));
  }
}

TEST_F(PictureTest, TheBoardAndALogoLookTheSame) {
  Case board{"tabellone", {}};
  PrintBoard(board.job, "Tombolata di Natale");
  ExpectSamePicture(board);

  QImage picture(600, 300, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int x = 0; x < 600; x += 40) {
    for (int y = 0; y < 300; ++y)
      picture.setPixelColor(x + y % 20, y, Qt::black);
  }
  const std::string png = Path("logo.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  for (const std::string& path :
       {png, std::string(CARTELLE_DATA_DIR "/cartelle-tombola.svg")}) {
    const Logo logo{path, path == png ? 2.0 : 1.0};
    ExpectSamePicture(Cards(path == png ? "logo-png" : "logo-svg",
                            ClassicLayout(), "24", 3, &logo));
  }
}

}  // namespace
}  // namespace cartelle
