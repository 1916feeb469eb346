// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// A tombola night through the built cartelle-cli: serie and numbered cards
// with their register, and the caller's board, read back with poppler; and
// the bad input that must leave every file as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cards/card_code.h"
#include "cli_test_support.h"
#include "support/pdf_reader.h"
#include "support/printed_cards.h"

namespace cartelle::testing {
namespace {

using pdf_test::DrawnCentre;
using pdf_test::PageImage;
using pdf_test::PdfPage;
using pdf_test::PdfWord;
using pdf_test::ReadPdfText;
using pdf_test::RenderPdfPage;

constexpr double kTolerance = 2.0;  // page units, 0.2 mm
constexpr double kStripHeight = 990.0;
constexpr double kHeaderBandBottom = 110.0;  // below the strip's top

ProgramResult RunCli(const std::vector<std::string>& args) {
  return RunProgram(CARTELLE_CLI_PATH, args);
}

bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
    return ch >= '0' && ch <= '9';
  });
}

// A card as printed: its 27 cells (0 empty) found from where each number
// stands, and the words of its header band left to right.
struct ReadCard {
  int cells[3][9] = {};
  std::vector<PdfWord> band;
};

// The cards of a page by strip, each number placed in the cell whose column
// centre (235 + 200c) and row top (170 + 235r below the strip's top) it
// stands on; a number off every cell fails the test.
std::map<int, ReadCard> ReadCards(const PdfPage& page) {
  std::map<int, ReadCard> cards;
  for (const PdfWord& word : page.words) {
    const int strip =
        std::clamp(static_cast<int>(word.top / kStripHeight), 0, 2);
    const double top = word.top - kStripHeight * strip;
    ReadCard& card = cards[strip];
    if (top < kHeaderBandBottom) {
      card.band.push_back(word);
      continue;
    }
    EXPECT_TRUE(IsNumber(word.text)) << word.text << " in a card's table";
    const double column = (DrawnCentre(word) - 235.0) / 200.0;
    const double row = (top - 170.0) / 235.0;
    const int c = static_cast<int>(std::lround(column));
    const int r = static_cast<int>(std::lround(row));
    EXPECT_NEAR(column * 200.0, c * 200.0, kTolerance) << word.text;
    EXPECT_NEAR(row * 235.0, r * 235.0, kTolerance) << word.text;
    if (r < 0 || r >= 3 || c < 0 || c >= 9) {
      ADD_FAILURE() << word.text << " outside the card's table";
      continue;
    }
    EXPECT_EQ(card.cells[r][c], 0) << "two numbers in one cell";
    card.cells[r][c] = std::stoi(word.text);
  }
  for (auto& [strip, card] : cards) {
    std::sort(
        card.band.begin(), card.band.end(),
        [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
  }
  return cards;
}

// The register line a card should have: serial, serie (empty for none), the
// check code printed on it, and each row's numbers left to right.
std::string RegisterLineOf(const ReadCard& card, int serial, int serie,
                           const std::string& code) {
  std::string line = std::to_string(serial) + "," +
                     (serie > 0 ? std::to_string(serie) : std::string()) + "," +
                     code;
  for (int r = 0; r < 3; ++r) {
    line += ",";
    std::string row;
    for (int c = 0; c < 9; ++c) {
      if (card.cells[r][c] == 0) continue;
      row += (row.empty() ? "" : " ") + std::to_string(card.cells[r][c]);
    }
    line += row;
  }
  return line + "\r\n";
}

struct NightCase {
  std::string name;
  std::vector<std::string> args;  // before --header, --register, --output
  int cards;
  int first_serial;
  bool serie;
};

void PrintTo(const NightCase& c, std::ostream* os) { *os << c.name; }

class CliNightPrint : public ::testing::TestWithParam<NightCase> {};

TEST_P(CliNightPrint, EveryPrintedCardAgreesWithItsRegisterLine) {
  const NightCase& night = GetParam();
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const std::string csv = dir.path() + "/registro.csv";
  std::vector<std::string> args = night.args;
  for (const std::string& arg :
       {std::string("--header"), std::string("Tombolata"),
        std::string("--register"), csv, std::string("--output"), pdf}) {
    args.push_back(arg);
  }
  const ProgramResult run = RunCli(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"cartelle.pdf", "registro.csv"}));

  const std::vector<PdfPage> pages = ReadPdfText(pdf);
  ASSERT_EQ(pages.size(), static_cast<size_t>((night.cards + 2) / 3));
  std::string expected = "cartella,serie,codice,riga1,riga2,riga3\r\n";
  std::set<std::string> codes;
  std::set<int> serie_numbers;
  int k = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const auto& [strip, card] : ReadCards(pages[p])) {
      ++k;
      SCOPED_TRACE("card " + std::to_string(k));
      EXPECT_EQ(strip, (k - 1) % 3);
      EXPECT_EQ(p, static_cast<size_t>((k - 1) / 3));
      const int serial = night.first_serial + k - 1;
      const int serie = night.serie ? (k - 1) / 6 + 1 : 0;

      int numbers = 0;
      for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(
            std::count_if(std::begin(card.cells[r]), std::end(card.cells[r]),
                          [](int n) { return n != 0; }),
            5);
        for (int c = 0; c < 9; ++c) {
          const int n = card.cells[r][c];
          if (n == 0) continue;
          ++numbers;
          EXPECT_EQ(std::min(n / 10, 8), c) << n << " off its decade";
          if (night.serie) {
            EXPECT_TRUE(serie_numbers.insert(n).second) << n << " twice";
          }
        }
      }
      EXPECT_EQ(numbers, 15);

      // The header at the left of the band, the serial ending at 1930.
      ASSERT_GE(card.band.size(), 2u);
      EXPECT_EQ(card.band.front().text, "Tombolata");
      std::string serial_text;
      for (size_t i = 1; i < card.band.size(); ++i) {
        serial_text += (i > 1 ? " " : "") + card.band[i].text;
        EXPECT_NEAR(card.band[i].top, kStripHeight * strip + 58, kTolerance);
      }
      // Then the check code, a fresh one on every card.
      const std::string serial_part =
          (serie > 0 ? "Serie " + std::to_string(serie) + " - "
                     : std::string()) +
          "N. " + std::to_string(serial) + " \u00b7 ";
      EXPECT_EQ(serial_text.substr(0, serial_part.size()), serial_part);
      const std::string code =
          serial_text.substr(std::min(serial_part.size(), serial_text.size()));
      ASSERT_TRUE(ReadCardCode(code).has_value()) << serial_text;
      EXPECT_EQ(CardCodeText(*ReadCardCode(code)), code);
      EXPECT_TRUE(codes.insert(code).second) << code << " twice";
      EXPECT_NEAR(card.band.back().right, 1930, kTolerance);

      expected += RegisterLineOf(card, serial, serie, code);
      if (night.serie && k % 6 == 0) {
        EXPECT_EQ(serie_numbers.size(), 90u) << "serie " << serie;
        serie_numbers.clear();
      }
    }
  }
  EXPECT_EQ(k, night.cards);
  EXPECT_EQ(ReadFile(csv), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliNightPrint,
    ::testing::Values(NightCase{"ThreeSerieFromSerial41",
                                {"--series", "3", "--first", "41"},
                                18,
                                41,
                                true},
                      NightCase{
                          "FourClassicCards", {"--cards", "4"}, 4, 1, false}),
    [](const ::testing::TestParamInfo<NightCase>& info) {
      return info.param.name;
    });

TEST(CliNight, NumberedWithoutRegisterWritesOnlyThePdf) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--series", "1", "--numbered", "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"});
  const std::vector<PdfPage> pages = ReadPdfText(pdf);
  ASSERT_EQ(pages.size(), 2u);
  const std::map<int, ReadCard> cards = ReadCards(pages[1]);
  ASSERT_EQ(cards.size(), 3u);
  std::string serial;
  for (const PdfWord& word : cards.at(2).band) {
    serial += (serial.empty() ? "" : " ") + word.text;
  }
  EXPECT_EQ(serial, "Serie 1 - N. 6");
}

// The board's columns are 180 units apart, rows too, with 60 more between
// blocks: centres and tops as the board's layout puts them.
constexpr double kBoardColumnCentres[] = {210,  390,  570,  750,  930,
                                          1170, 1350, 1530, 1710, 1890};
constexpr double kBoardRowTops[] = {423,  603,  783,  1023, 1203,
                                    1383, 1623, 1803, 1983};

TEST(CliNight, BoardPrintsNinetyNumbersInSixBlocksAndTheirTokens) {
  TempDir dir;
  const std::string pdf = dir.path() + "/tabellone.pdf";
  const ProgramResult run =
      RunCli({"--tabellone", "--header", "Tombolata", "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<PdfPage> pages = ReadPdfText(pdf);
  ASSERT_EQ(pages.size(), 2u);

  std::map<int, PdfWord> board;
  std::vector<PdfWord> others;
  for (const PdfWord& word : pages[0].words) {
    if (IsNumber(word.text)) {
      EXPECT_TRUE(board.emplace(std::stoi(word.text), word).second);
    } else {
      others.push_back(word);
    }
  }
  ASSERT_EQ(board.size(), 90u);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].text, "Tombolata");
  EXPECT_NEAR((others[0].left + others[0].right) / 2, 1050, kTolerance);
  EXPECT_LT(others[0].bottom, kBoardRowTops[0]) << "the header is above";
  for (int n = 1; n <= 90; ++n) {
    const PdfWord& word = board.at(n);
    const int r = (n - 1) / 10;
    const int c = (n - 1) % 10;
    EXPECT_NEAR((word.left + word.right) / 2, kBoardColumnCentres[c],
                kTolerance)
        << n;
    EXPECT_NEAR(word.top, kBoardRowTops[r], kTolerance) << n;
  }
  // In millimetres: 18 between neighbours, 24 across a gap between blocks.
  const auto centre = [&board](int n) {
    return (board.at(n).left + board.at(n).right) / 20.0;
  };
  EXPECT_NEAR(centre(5) - centre(4), 18.0, 0.3);
  EXPECT_NEAR(centre(6) - centre(5), 24.0, 0.3);
  EXPECT_NEAR((board.at(31).top - board.at(21).top) / 10.0, 24.0, 0.3);
  EXPECT_NEAR((board.at(21).top - board.at(11).top) / 10.0, 18.0, 0.3);

  // The gaps between blocks hold no ink; the blocks' frames do.
  const PageImage image = RenderPdfPage(pdf, 1);
  EXPECT_TRUE(image.AllBlank(1030, 400, 1070, 2140));
  EXPECT_TRUE(image.AllBlank(120, 950, 1980, 990));
  EXPECT_TRUE(image.AllDark(1016, 420, 1024, 920));

  std::map<int, PdfWord> tokens;
  for (const PdfWord& word : pages[1].words) {
    ASSERT_TRUE(IsNumber(word.text)) << word.text;
    EXPECT_TRUE(tokens.emplace(std::stoi(word.text), word).second);
  }
  ASSERT_EQ(tokens.size(), 90u);
  for (int n = 1; n <= 90; ++n) {
    const PdfWord& word = tokens.at(n);
    const int row = (n - 1) / 10;
    const int column = (n - 1) % 10;
    EXPECT_NEAR((word.left + word.right) / 2, 195 + 190 * column, kTolerance)
        << n;
    EXPECT_NEAR(word.top, 328 + 190 * row, kTolerance) << n;
  }
  const PageImage cuts = RenderPdfPage(pdf, 2);
  // A cut line across between the second and third rows, one down between
  // the fifth and sixth columns.
  EXPECT_GT(cuts.DarkPixels(100, 678, 2000, 682), 1850);
  EXPECT_GT(cuts.DarkPixels(1048, 300, 1052, 2010), 1650);
}

TEST(CliNight, InterruptedSerieLeaveTheRegisterByteIdentical) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const std::string csv = dir.path() + "/registro.csv";
  const std::string old_register = "cartella,serie,riga1,riga2,riga3\r\n";
  WriteFile(csv, old_register);
  const ProgramResult run =
      RunProgram(CARTELLE_CLI_PATH,
                 {"--series", "166666", "--register", csv, "--output", pdf},
                 std::chrono::milliseconds(500));
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(ReadFile(csv), old_register);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"registro.csv"});
}

}  // namespace
}  // namespace cartelle::testing
