// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// PDF files a print shop takes: black in DeviceGray alone, fonts embedded,
// and a file poppler and Ghostscript read without a complaint.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card_grid.h"
#include "common/run_error.h"
#include "printing/board_sheet_layout.h"
#include "printing/card_sheet_layout.h"
#include "printing/pdf/pdf_font.h"
#include "printing/qt/logo_image.h"
#include "printing/qt/pdf_file_job.h"
#include "support/pdf_reader.h"

namespace cartelle {
namespace {

using ::testing::HasSubstr;

// Prints cards, a board and a logo into PDF files in a temporary directory, then judges the files
// by what other programs report about them. The test bodies finish their jobs first, then run
// pdfinfo, pdffonts, pdfimages or Ghostscript through one shell helper and match the text that
// comes back. Page colours are also checked directly, by inflating the file's streams and
// searching them for colour operators. The filter tests need no job: they feed bytes straight to
// the gray filter and compare what it passes on. The logo loader is tested on image files made on
// the spot.
struct Output {
  int status;
  std::string out;  // standard output and standard error together
};

// The status is what pclose returns, so 0 means success but a failing command's exit code is not
// given as such. It stays -1 when no pipe could be opened. A program the shell cannot find still
// yields output, because the shell's own message is caught too.
Output RunCommand(const std::string& command) {
  Output result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.out.append(buffer, read);
  }
  result.status = pclose(pipe);
  return result;
}

// A file that cannot be opened reads as empty, which then fails the callers' checks that something
// was found.
std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      bytes.append(buffer, read);
    }
    std::fclose(file);
  }
  return bytes;
}

// Every stream of the file that inflates, inflated.
std::vector<std::string> InflatedStreams(const std::string& pdf) {
  std::vector<std::string> streams;
  // The search also hits the tail of each "endstream" line. What follows there is plain object
  // text, not zlib data, so uncompress refuses it and nothing is added.
  for (size_t at = pdf.find("stream\n"); at != std::string::npos;
       at = pdf.find("stream\n", at + 1)) {
    const size_t begin = at + 7;
    const size_t end = pdf.find("endstream", begin);
    if (end == std::string::npos) break;
    // A stream that inflates to more than these 4 MiB makes uncompress fail and is left out, just
    // like one that is not zlib data.
    std::string out(1 << 22, '\0');
    uLongf size = out.size();
    // The range may include the line break before "endstream"; uncompress stops at the end of the
    // zlib data and ignores what trails it.
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(pdf.data() + begin),
                   end - begin) == Z_OK) {
      out.resize(size);
      streams.push_back(out);
    }
  }
  return streams;
}

// The colour operators of a content stream that paint in an RGB space.
std::vector<std::string> RgbOperators(const std::string& content) {
  // The lookahead leaves the blank after an operator unread, since the next match needs it as its
  // own leading blank. In "0 0 0 SCN\n0 0 0 scn" both are found; consuming the line break would
  // hide the second.
  static const std::regex kRgb(
      R"((^|\s)[-+.0-9]+\s+[-+.0-9]+\s+[-+.0-9]+\s+(rg|RG|scn|SCN|sc|SC)(?=\s|$))");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(content.begin(), content.end(), kRgb);
       it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

// One number in each column, 1, 11, 21 up to 81, stepping down a row each time, so row 0 holds 1,
// 31 and 61. That is enough ink for these tests but not a playable card of fifteen numbers.
CardGrid SampleCard() {
  CardGrid grid;
  for (int c = 0; c < 9; ++c)
    grid.SetCellText(c % 3, c, " " + std::to_string(10 * c + 1));
  return grid;
}

// Each test gets its own directory, deleted with the fixture, so fixed file names cannot clash.
class PrintReadyTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const {
    return dir_.filePath(name).toStdString();
  }
  QTemporaryDir dir_;
};

TEST_F(PrintReadyTest, CardsAndBoardPrintInBlackInkAlone) {
  const std::string cards = Path("cartelle.pdf");
  const std::string board = Path("tabellone.pdf");
  {
    PdfFileJob job(cards);
    job.BeginJob();
    job.SetUnits(PrintComponent::kPageUnits);
    FieldTexts values;
    values.header = "Tombolata";
    values.cut_lines = 1;
    FixedFieldSource fields(values);
    for (const int32_t offset : {0, 990, 1980}) {
      DrawCard(SampleCard(), fields, job, offset);
    }
    job.EndJob();
    PdfFileJob board_job(board);
    board_job.set_title("Tabellone Tombola");
    PrintBoard(board_job, "Tombolata");
  }
  for (const auto& [path, title] : {std::pair{cards, "Cartelle Tombola"},
                                    std::pair{board, "Tabellone Tombola"}}) {
    SCOPED_TRACE(path);
    const std::string pdf = ReadAll(path);
    size_t contents = 0;
    for (const std::string& stream : InflatedStreams(pdf)) {
      if (stream.find("BT\n") == std::string::npos) continue;
      ++contents;
      EXPECT_EQ(RgbOperators(stream), std::vector<std::string>{});
      EXPECT_THAT(stream, HasSubstr("0 g"));
      EXPECT_THAT(stream, HasSubstr("0 G"));
    }
    EXPECT_GE(contents, 1u);
    EXPECT_EQ(pdf.find("/DeviceCMYK"), std::string::npos);

    // poppler finds every object where the cross-reference table says, and
    // every stream as long as its length: it says nothing on standard error.
    const Output info = RunCommand("pdfinfo '" + path + "'");
    EXPECT_EQ(info.status, 0);
    EXPECT_THAT(info.out, HasSubstr(std::string("Title:           ") + title));
    EXPECT_THAT(info.out, ::testing::Not(HasSubstr("Error")));
    const Output check = RunCommand("qpdf --check '" + path + "'");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_THAT(check.out, HasSubstr("No syntax or stream encoding errors"));
    // pdffonts: name, type, encoding, then emb, sub, uni, object, generation.
    const Output fonts = RunCommand("pdffonts '" + path + "'");
    const std::regex kFont(
        R"(^([A-Z]{6})?\+?\S+\s.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
    size_t font_count = 0;
    std::istringstream lines(fonts.out);
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, kFont)) continue;
      ++font_count;
      // Embedded, a subset (its name tagged), with a map back to the text.
      EXPECT_TRUE(match[1].matched) << line;
      EXPECT_EQ(match[2], "yes") << line;
      EXPECT_EQ(match[3], "yes") << line;
      EXPECT_EQ(match[4], "yes") << line;
    }
    EXPECT_GE(font_count, 1u) << fonts.out;

    const Output ink = RunCommand("gs -q -o - -sDEVICE=inkcov '" + path + "'");
    if (ink.status != 0 && ink.out.find("not found") != std::string::npos) {
      GTEST_SKIP() << "Ghostscript is not installed: scripts/setup.sh adds it.";
    }
    // One line per page: C M Y K coverage.
    const std::regex kPage(
        R"(([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s+CMYK OK)");
    size_t pages = 0;
    for (auto it = std::sregex_iterator(ink.out.begin(), ink.out.end(), kPage);
         it != std::sregex_iterator(); ++it) {
      ++pages;
      EXPECT_EQ(std::stod((*it)[1]), 0.0) << it->str();
      EXPECT_EQ(std::stod((*it)[2]), 0.0) << it->str();
      EXPECT_EQ(std::stod((*it)[3]), 0.0) << it->str();
      EXPECT_GT(std::stod((*it)[4]), 0.0) << it->str();
    }
    EXPECT_GE(pages, 1u) << ink.out;
    EXPECT_THAT(ink.out, ::testing::Not(HasSubstr("Error")));
  }
}

TEST(LoadLogoImage, TakesPngJpegAndSvgSmallAndOpaque) {
  QTemporaryDir dir;
  const std::string png = dir.filePath("logo.png").toStdString();
  const std::string jpeg = dir.filePath("logo.jpg").toStdString();
  // Twice as wide as high and larger than the limit, so the test sees both the scaling and the
  // kept proportions.
  QImage big(2000, 1000, QImage::Format_ARGB32);
  big.fill(Qt::transparent);
  ASSERT_TRUE(big.save(QString::fromStdString(png)));
  ASSERT_TRUE(big.save(QString::fromStdString(jpeg)));
  for (const std::string& path :
       {png, jpeg, std::string(CARTELLE_DATA_DIR "/cartelle-tombola.svg")}) {
    SCOPED_TRACE(path);
    const QImage image = LoadLogoImage(path);
    EXPECT_EQ(image.height(), kLogoPixels);
    EXPECT_FALSE(image.hasAlphaChannel());
    // The SVG's proportions are not known here, so its width is not checked.
    if (path != png && path != jpeg) continue;
    EXPECT_EQ(image.width(), 2 * kLogoPixels);
    // What was transparent is white, where JPEG keeps no transparency.
    if (path == png) {
      EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    }
  }
  const std::string text = dir.filePath("logo.txt").toStdString();
  {
    QFile file(QString::fromStdString(text));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
  }
  // ThrowsMessage calls its argument itself, so the load is wrapped in a lambda. An unreadable
  // file and a missing one must give different messages.
  EXPECT_THAT([&] { LoadLogoImage(text); },
              ::testing::ThrowsMessage<RunError>(
                  HasSubstr("non si legge come immagine")));
  EXPECT_THAT([&] { LoadLogoImage(dir.filePath("none.png").toStdString()); },
              ::testing::ThrowsMessage<RunError>(HasSubstr("non c'è")));
}

// However many cards carry it, the PDF holds the logo once: every card
// draws the one image object. A JPEG goes in as it is, the others as their
// pixels, and each keeps its colours.
TEST_F(PrintReadyTest, ALogoIsEmbeddedOnceAndDrawnOnEveryCard) {
  QImage picture(600, 300, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 30));
  const std::string png = Path("logo.png");
  const std::string jpeg = Path("logo.jpg");
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  ASSERT_TRUE(picture.save(QString::fromStdString(jpeg)));
  const std::pair<std::string, const char*> cases[] = {
      {CARTELLE_DATA_DIR "/cartelle-tombola.svg", "image"},
      {png, "image"},
      {jpeg, "jpeg"},
  };
  for (const auto& [logo_path, encoding] : cases) {
    SCOPED_TRACE(logo_path);
    const std::string path = Path("logo.pdf");
    const Logo logo{logo_path, 2.0};
    {
      PdfFileJob job(path);
      job.BeginJob();
      job.SetUnits(PrintComponent::kPageUnits);
      FixedFieldSource fields(FieldTexts{});
      CardExtras extras;
      extras.logo = &logo;
      for (int card = 0; card < 7; ++card) {
        if (card % 3 == 0 && card > 0) job.SetPageNumber(job.PageNumber() + 1);
        DrawCard(SampleCard(), fields, job,
                 ClassicLayout().card_slots[card % 3], extras);
      }
      job.EndJob();
    }
    const Output images = RunCommand("pdfimages -list '" + path + "'");
    ASSERT_EQ(images.status, 0) << images.out;
    // page num type width height color comp bpc enc interp object ID ...
    const std::regex kImage(
        R"(^\s*(\d+)\s+\d+\s+image\s+\d+\s+300\s+(\w+)\s+\d+\s+\d+\s+(\w+)\s+\w+\s+(\d+)\s+0\s)");
    std::vector<int> pages;
    std::set<std::string> objects;
    std::istringstream lines(images.out);
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, kImage)) continue;
      pages.push_back(std::stoi(match[1]));
      EXPECT_EQ(match[2], "rgb") << line;
      EXPECT_EQ(match[3], encoding) << line;
      objects.insert(match[4]);
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 1, 2, 2, 2, 3})) << images.out;
    EXPECT_EQ(objects.size(), 1u) << images.out;
    EXPECT_EQ(RunCommand("qpdf --check '" + path + "'").status, 0);
  }
}

// Texts come back as they were drawn, whatever their letters, however the
// face kerns them and whatever its outlines, and a file of many pages keeps
// a sound page tree; a face that draws nothing is not embedded.
TEST_F(PrintReadyTest, TextsReadBackAndManyPagesStaySound) {
  const std::string path = Path("testi.pdf");
  const std::vector<std::string> texts = {"AVVISO: WAVE, Tà", "Città però",
                                          " 90", "Lì, «zero» €"};
  constexpr int kPages = 130;  // past two leaves of the page tree
  {
    PdfFileJob job(path);
    job.BeginJob();
    job.SetUnits(PrintComponent::kPageUnits);
    for (int page = 1; page <= kPages; ++page) {
      if (page > 1) job.SetPageNumber(page);
      // TrueType faces, and an OpenType one of PostScript outlines (CFF).
      static const char* const kFaces[] = {"DejaVu Sans", "Times New Roman",
                                           "Nimbus Sans"};
      job.SelectFont("Liberation Mono", 240, 0, 0);  // never drawn in
      job.SelectFont(kFaces[page % 3], 240, 0, 0);
      for (size_t i = 0; i < texts.size(); ++i) {
        job.DrawText(200, 200 + 300 * static_cast<int32_t>(i), texts[i]);
      }
      job.DrawLine(100, 100, 2000, 100);
    }
    job.EndJob();
  }
  EXPECT_EQ(RunCommand("qpdf --check '" + path + "'").status, 0);
  std::vector<std::string> fonts = pdf_test::ReadPdfFonts(path);
  std::sort(fonts.begin(), fonts.end());
  EXPECT_EQ(fonts, (std::vector<std::string>{"DejaVuSans", "LiberationSerif",
                                             "NimbusSans-Regular"}));
  const std::vector<pdf_test::PdfPage> pages = pdf_test::ReadPdfText(path);
  ASSERT_EQ(pages.size(), static_cast<size_t>(kPages));
  for (const int page : {0, 1, 64, kPages - 1}) {
    SCOPED_TRACE(page);
    std::string words;
    for (const pdf_test::PdfWord& word : pages[page].words) {
      words += word.text + " ";
    }
    EXPECT_EQ(words, "AVVISO: WAVE, Tà Città però 90 Lì, «zero» € ");
  }
}

// Every number of the printed board lies inside its cell, clear of the
// cell's lines by 2 mm at least, as read back from the ink; so does each
// token's number inside its square.
TEST_F(PrintReadyTest, BoardNumbersStayInsideTheirCells) {
  const std::string board = Path("tabellone.pdf");
  {
    PdfFileJob job(board);
    PrintBoard(job, "");
  }
  using namespace board_sheet;
  constexpr int kClear = 17;  // 1.7 mm
  const pdf_test::PageImage page = pdf_test::RenderPdfPage(board, 1);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      SCOPED_TRACE(10 * r + c + 1);
      // Inside the cell's line (a block's, at most, half inside), a ring
      // 1.7 mm wide holds no ink (2 mm and more from the line's middle),
      // and the middle holds the number's.
      constexpr int kLine = kBlockPen / 2 + 1;
      const int left = BoardCellLeft(c) + kLine;
      const int top = BoardCellTop(r) + kLine;
      const int right = BoardCellLeft(c) + kCell - kLine;
      const int bottom = BoardCellTop(r) + kCell - kLine;
      EXPECT_TRUE(page.AllBlank(left, top, left + kClear, bottom));
      EXPECT_TRUE(page.AllBlank(right - kClear, top, right, bottom));
      EXPECT_TRUE(page.AllBlank(left, top, right, top + kClear));
      EXPECT_TRUE(page.AllBlank(left, bottom - kClear, right, bottom));
      EXPECT_GT(page.DarkPixels(left + kClear, top + kClear, right - kClear,
                                bottom - kClear),
                500);
    }
  }
  const pdf_test::PageImage tokens = pdf_test::RenderPdfPage(board, 2);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      SCOPED_TRACE(10 * r + c + 1);
      const int left = kTokenLeft + kToken * c + kCutLinePen;
      const int top = kTokenTop + kToken * r + kCutLinePen;
      const int right = left + kToken - 2 * kCutLinePen;
      const int bottom = top + kToken - 2 * kCutLinePen;
      EXPECT_TRUE(tokens.AllBlank(left, top, left + kClear, bottom));
      EXPECT_TRUE(tokens.AllBlank(right - kClear, top, right, bottom));
      EXPECT_TRUE(tokens.AllBlank(left, top, right, top + kClear));
      EXPECT_TRUE(tokens.AllBlank(left, bottom - kClear, right, bottom));
    }
  }
}

// A face whose licence forbids embedding it is refused with its name, not
// put into a file that goes to a print shop.
TEST_F(PrintReadyTest, AFaceThatMayNotBeEmbeddedIsRefused) {
  std::string font = ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_GT(font.size(), 12u);
  // The OS/2 table's entry in the table directory, then its fsType field:
  // 2, restricted licence embedding.
  const auto number = [&font](size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      value = value << 8 | static_cast<unsigned char>(font[at + i]);
    }
    return value;
  };
  const uint32_t tables = number(4, 2);
  bool patched = false;
  for (uint32_t table = 0; table < tables; ++table) {
    const size_t entry = 12 + 16 * table;
    if (font.compare(entry, 4, "OS/2") != 0) continue;
    const size_t fs_type = number(entry + 8, 4) + 8;
    font[fs_type] = 0;
    font[fs_type + 1] = 2;
    patched = true;
  }
  ASSERT_TRUE(patched);
  const std::string path = Path("riservato.ttf");
  {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(font.data(), static_cast<qint64>(font.size()));
  }
  EXPECT_THAT(
      [&] {
        PdfFont font_of(FaceFile{path, 0});
      },
      ::testing::ThrowsMessage<RunError>(
          HasSubstr("Il carattere \"DejaVu Sans\" non si può incorporare")));
  // The face as it comes is embedded.
  EXPECT_NO_THROW(PdfFont(FindFace("DejaVu Sans")));
}

}  // namespace
}  // namespace cartelle
