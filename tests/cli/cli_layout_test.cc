// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The batch command's layouts, read back with poppler: the paper of every
// page and the cards it holds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "support/pdf_reader.h"

namespace cartelle::testing {
namespace {

using pdf_test::PdfPage;
using pdf_test::PdfWord;
using pdf_test::ReadPdfText;
using ::testing::HasSubstr;

constexpr double kTolerance = 10.0;  // page units, about one point

// The texts of a page's serials, "Serie 3 - N. 14", read back word by word,
// as their serie numbers in the order pdftotext gives them.
std::vector<int> SeriesOnPage(const PdfPage& page) {
  std::vector<int> series;
  for (size_t i = 0; i + 1 < page.words.size(); ++i) {
    if (page.words[i].text == "Serie") {
      series.push_back(std::stoi(page.words[i + 1].text));
    }
  }
  return series;
}

// The serials and check codes of a page's cards, "N. 14 · K7F2-QX9M",
// read back word by word, as the register's "14,K7F2-QX9M".
std::vector<std::string> CodesOnPage(const PdfPage& page) {
  std::vector<std::string> codes;
  for (size_t i = 0; i + 3 < page.words.size(); ++i) {
    if (page.words[i].text == "N." && page.words[i + 2].text == "\u00b7") {
      codes.push_back(page.words[i + 1].text + "," + page.words[i + 3].text);
    }
  }
  return codes;
}

// The same of every card of a register: "serial,code" in its order.
std::vector<std::string> CodesOfRegister(const std::string& text) {
  std::vector<std::string> codes;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    const size_t serie_end = line.find(',', line.find(',') + 1);
    codes.push_back(line.substr(0, line.find(',')) + "," +
                    line.substr(serie_end + 1, 9));
  }
  return codes;
}

size_t HeadersOnPage(const PdfPage& page, const std::string& header) {
  size_t count = 0;
  for (const PdfWord& word : page.words) count += word.text == header;
  return count;
}

struct LayoutCase {
  const char* layout;
  double width;  // page units
  double height;
  size_t cards_per_page;
};

class CliLayout : public ::testing::TestWithParam<LayoutCase> {};

// Two serie on each layout: every page is the layout's paper, full but for
// the last, a sheet of six holds one whole serie, and every card shows the
// check code the register keeps for it.
TEST_P(CliLayout, PagesAreTheLayoutsPaperAndHoldItsCards) {
  const LayoutCase& c = GetParam();
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const std::string csv = dir.path() + "/registro.csv";
  const ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH,
      {"--series", "2", "--numbered", "--header", "Tombolata", "--layout",
       c.layout, "--cut-lines", "--register", csv, "--output", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<PdfPage> pages = ReadPdfText(out);
  const size_t cards = 12;
  ASSERT_EQ(pages.size(), (cards + c.cards_per_page - 1) / c.cards_per_page);
  size_t seen = 0;
  std::vector<std::string> printed_codes;
  for (size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> codes = CodesOnPage(pages[p]);
    printed_codes.insert(printed_codes.end(), codes.begin(), codes.end());
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_NEAR(pages[p].width, c.width, kTolerance);
    EXPECT_NEAR(pages[p].height, c.height, kTolerance);
    const size_t on_page = HeadersOnPage(pages[p], "Tombolata");
    EXPECT_EQ(on_page, std::min(c.cards_per_page, cards - seen));
    if (c.cards_per_page == 6) {
      EXPECT_EQ(SeriesOnPage(pages[p]),
                std::vector<int>(6, static_cast<int>(p + 1)));
    }
    seen += on_page;
  }
  EXPECT_EQ(seen, cards);
  std::sort(printed_codes.begin(), printed_codes.end());
  std::vector<std::string> registered = CodesOfRegister(ReadFile(csv));
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(printed_codes, registered);
  EXPECT_EQ(registered.size(), cards);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltIn, CliLayout,
    ::testing::Values(LayoutCase{"classica", 2100, 2970, 3},
                      LayoutCase{"serie-a4", 2100, 2970, 6},
                      LayoutCase{"a5", 1480, 2100, 2},
                      LayoutCase{"cartoncino", 1480, 1050, 1},
                      // 612 by 792 points
                      LayoutCase{"letter", 2159, 2794, 3}),
    [](const auto& info) {
      std::string name = info.param.layout;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

TEST(CliLayouts, TenSerieOnSerieA4AreTenSheets) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunProgram(CARTELLE_CLI_PATH, {"--series", "10", "--numbered", "--layout",
                                     "serie-a4", "--output", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<PdfPage> pages = ReadPdfText(out);
  ASSERT_EQ(pages.size(), 10u);
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(SeriesOnPage(pages[p]),
              std::vector<int>(6, static_cast<int>(p + 1)));
  }
}

TEST(CliLayouts, AUserFileIsTakenAndABrokenOneNamesItsLine) {
  TempDir dir;
  const std::string good = dir.path() + "/due.impaginazione";
  WriteFile(good,
            "descrizione Due grandi\ncarta A4\ncartella 0 0 1\n"
            "cartella 0 1400 1\n");
  const std::string out = dir.path() + "/cartelle.pdf";
  ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH, {"--cards", "3", "--header", "Mia", "--layout", good,
                          "--output", out, "--verbose"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("3 cartelle su 2 pagine"));
  const std::vector<PdfPage> pages = ReadPdfText(out);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(HeadersOnPage(pages[0], "Mia"), 2u);

  const std::string broken = dir.path() + "/rotta.impaginazione";
  WriteFile(broken, "carta A4\ncartella 0 0 1\ncartella 0 0 mezza\n");
  run = RunProgram(CARTELLE_CLI_PATH, {"--cards", "3", "--layout", broken,
                                       "--output", out + ".nuovo"});
  ExpectOneErrorLine(run, 1, "rotta.impaginazione\", riga 3: \"mezza\"");
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"cartelle.pdf", "due.impaginazione",
                                      "rotta.impaginazione"}));

  run = RunProgram(CARTELLE_CLI_PATH,
                   {"--cards", "3", "--layout", "nessuna", "--output", out});
  ExpectOneErrorLine(run, 1, "Impaginazione sconosciuta: \"nessuna\"");
}

TEST(CliLayouts, ListsEveryLayoutWithItsPaperAndCards) {
  const ProgramResult run = RunProgram(CARTELLE_CLI_PATH, {"--layouts"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* line :
       {"classica    A4 210x297 mm          3 per foglio  Tre cartelle",
        "serie-a4    A4 210x297 mm          6 per foglio  Sei cartelle",
        "a5          A5 148x210 mm          2 per foglio",
        "cartoncino  A6 148x105 mm          1 per foglio",
        "letter      Letter 215,9x279,4 mm  3 per foglio"}) {
    EXPECT_THAT(run.out, HasSubstr(line));
  }
  // In English, the shipped layouts' descriptions and a decimal point.
  const ProgramResult english =
      RunProgram("env", {"-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES",
                         "LANG=en_GB.UTF-8", CARTELLE_CLI_PATH, "--layouts"});
  ASSERT_EQ(english.status, 0) << english.err;
  for (const char* line :
       {"classica    A4 210x297 mm          3 per sheet  Three tickets to an "
        "A4 sheet, as the card window prints them",
        "letter      Letter 215.9x279.4 mm  3 per sheet  Three tickets to a US "
        "Letter sheet"}) {
    EXPECT_THAT(english.out, HasSubstr(line));
  }
}

// The board goes on the layout's paper, scaled to fit it.
TEST(CliLayouts, TheBoardTakesTheLayoutsPaper) {
  TempDir dir;
  const std::string out = dir.path() + "/tabellone.pdf";
  const ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH, {"--tabellone", "--layout", "a5", "--output", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<PdfPage> pages = ReadPdfText(out);
  ASSERT_EQ(pages.size(), 2u);
  for (const PdfPage& page : pages) {
    EXPECT_NEAR(page.width, 1480, kTolerance);
    size_t numbers = 0;
    for (const PdfWord& word : page.words) {
      numbers += word.right <= page.width && word.bottom <= page.height;
    }
    EXPECT_EQ(numbers, 90u);
  }
}

// The logo is read before the first card: a missing one leaves nothing
// behind. One that is there goes on every card, the PDF holding it once.
TEST(CliLayouts, ALogoIsCheckedFirstAndDrawnOnEveryCard) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH,
      {"--cards", "4", "--logo", dir.path() + "/nessuno.png", "--output", out});
  ExpectOneErrorLine(run, 1, "nessuno.png\" non c'è");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});

  run = RunProgram(CARTELLE_CLI_PATH,
                   {"--series", "1", "--layout", "serie-a4", "--logo",
                    CARTELLE_DATA_DIR "/cartelle-tombola.svg", "--header",
                    "Tombolata", "--output", out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const ProgramResult images = RunProgram("pdfimages", {"-list", out});
  ASSERT_EQ(images.status, 0) << images.err;
  // One line per drawing: page, num, type ... object, generation, ...
  size_t drawn = 0;
  std::set<std::string> objects;
  std::istringstream lines(images.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> word{std::istream_iterator<std::string>(words),
                                  std::istream_iterator<std::string>()};
    if (word.size() < 11 || word[2] != "image") continue;
    ++drawn;
    objects.insert(word[10]);
  }
  EXPECT_EQ(drawn, 6u) << images.out;
  EXPECT_EQ(objects.size(), 1u) << images.out;
  const std::vector<PdfPage> pages = ReadPdfText(out);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(HeadersOnPage(pages[0], "Tombolata"), 6u);
}

// The user's layouts as the command meets them, in a data folder of the
// test's own: a broken file is left out with one warning and the others are
// listed; a planted serie-a4 in a folder others may write gives way to the
// program's, six cards to the sheet, with one warning naming the folder.
TEST(CliLayouts, TheUsersLayoutsAreReadOnlyWhereNoOneElseWrites) {
  TempDir dir;
  const std::string user = dir.path() + "/cartelle-tombola/impaginazioni";
  std::filesystem::create_directories(user);
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  WriteFile(user + "/rotta.impaginazione", "carta A4\nbordo 3\n");
  ProgramResult run = RunProgram(CARTELLE_CLI_PATH, {"--layouts"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_THAT(run.err, HasSubstr("attenzione: Impaginazione \"" + user +
                                 "/rotta.impaginazione\", riga 2"));
  for (const char* name :
       {"classica", "a5", "cartoncino", "letter", "serie-a4"}) {
    EXPECT_THAT(run.out, HasSubstr(name));
  }
  run = RunProgram(CARTELLE_CLI_PATH, {"--cards", "1", "--layout", "nonesiste",
                                       "--output", dir.path() + "/x.pdf"});
  ExpectOneErrorLine(run, 1,
                     "Impaginazione sconosciuta: \"nonesiste\". Ci sono: "
                     "classica, a5, cartoncino, letter, serie-a4.");

  std::filesystem::remove(user + "/rotta.impaginazione");
  WriteFile(user + "/serie-a4.impaginazione",
            "carta A4\ncartella 0 0 1\ncartella 0 0 1\ncartella 0 0 1\n"
            "cartella 0 0 1\ncartella 0 0 1\ncartella 80000 0 1\n");
  chmod(user.c_str(), 0777);
  const std::string out = dir.path() + "/cartelle.pdf";
  run =
      RunProgram(CARTELLE_CLI_PATH, {"--series", "2", "--layout", "serie-a4",
                                     "--header", "Tombolata", "--output", out});
  unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_THAT(run.err, HasSubstr("La cartella \"" + user +
                                 "\" può essere scritta da altri utenti"));
  const std::vector<PdfPage> pages = ReadPdfText(out);
  ASSERT_EQ(pages.size(), 2u);
  for (const PdfPage& page : pages) {
    EXPECT_EQ(HeadersOnPage(page, "Tombolata"), 6u);
  }
}

// A logo draws only itself: one that names a picture of the user's, or a
// FIFO, is refused before the first card, naming it, with nothing written;
// one too long for the header is refused the same way, in little memory.
TEST(CliLayouts, ALogoThatReadsOtherFilesOrCannotFitIsRefused) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const std::string open =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
      "height=\"20\"><image width=\"40\" height=\"20\" xlink:href=\"";
  ASSERT_EQ(mkdir((dir.path() + "/private").c_str(), 0700), 0);
  WriteFile(dir.path() + "/private/photo.png", "a picture of the user's");
  ASSERT_EQ(mkfifo((dir.path() + "/fifo.png").c_str(), 0600), 0);
  struct Case {
    std::string name;
    std::string svg;
    std::string said;
  };
  const Case cases[] = {
      {"relative.svg", open + "private/photo.png\"/></svg>",
       "contiene l'immagine \"private/photo.png\""},
      {"absolute.svg", open + dir.path() + "/private/photo.png\"/></svg>",
       "contiene l'immagine \"" + dir.path() + "/private/photo.png\""},
      {"fifo.svg", open + dir.path() + "/fifo.png\"/></svg>",
       "contiene l'immagine \"" + dir.path() + "/fifo.png\""},
      {"wide.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10000 1\"/>",
       "è 10000 volte più largo che alto"},
      {"wider.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100000 1\"/>",
       "è 100000 volte più largo che alto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string logo = dir.path() + "/" + c.name;
    WriteFile(logo, c.svg);
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult run = RunProgram(
        CARTELLE_CLI_PATH, {"--cards", "1", "--logo", logo, "--output", out});
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(5));
    ExpectOneErrorLine(run, 1, c.said);
    EXPECT_LT(run.peak_kib, 200 * 1024);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// A long logo that the header can hold is fitted to its place, in its own
// shape, and its image in the PDF is no more than 4096 pixels long.
TEST(CliLayouts, ALongLogoIsFittedInItsShape) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const std::string logo = dir.path() + "/long.svg";
  WriteFile(logo,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 1\">"
            "<rect width=\"50\" height=\"1\"/></svg>");
  const ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH, {"--cards", "1", "--logo", logo, "--output", out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.peak_kib, 200 * 1024);
  const ProgramResult images = RunProgram("pdfimages", {"-list", out});
  ASSERT_EQ(images.status, 0) << images.err;
  // page num type width height color comp bpc enc interp object ID x-ppi y-ppi
  std::istringstream lines(images.out);
  std::vector<std::string> word;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    word.assign(std::istream_iterator<std::string>(words),
                std::istream_iterator<std::string>());
    if (word.size() >= 14 && word[2] == "image") break;
  }
  ASSERT_GE(word.size(), 14u) << images.out;
  EXPECT_EQ(word[3], "4096");
  EXPECT_EQ(word[4], "82");
  // Drawn 60 mm long and 1.2 mm high, at the same resolution both ways.
  EXPECT_NEAR(std::stod(word[12]), std::stod(word[13]), 2.0) << images.out;
}

// A header that is too long even at 6 points is said in one line; the
// classic layout says what it always has, for a header over the serial.
TEST(CliLayouts, AHeaderThatCannotFitIsSaid) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const std::string long_header(300, 'M');
  ProgramResult run =
      RunProgram(CARTELLE_CLI_PATH, {"--cards", "2", "--layout", "a5",
                                     "--header", long_header, "--output", out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("attenzione: con --header"));
  EXPECT_THAT(run.err, HasSubstr("nemmeno a 6 punti"));
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);

  // One that only needs to shrink is drawn smaller without a word.
  run = RunProgram(CARTELLE_CLI_PATH,
                   {"--cards", "2", "--layout", "a5", "--numbered", "--header",
                    std::string(60, 'M'), "--output", out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  run = RunProgram(CARTELLE_CLI_PATH, {"--cards", "2", "--numbered", "--header",
                                       std::string(60, 'M'), "--output", out});
  EXPECT_THAT(run.err, HasSubstr("arriva sul numero della cartella"));
}

}  // namespace
}  // namespace cartelle::testing
