// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The built cartelle-cli run as a user would run it, its PDF files read back
// with poppler.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "support/pdf_reader.h"
#include "support/printed_cards.h"

namespace cartelle::testing {
namespace {

using pdf_test::CardsOnPage;
using pdf_test::ExpectCardPages;
using pdf_test::PageImage;
using pdf_test::PdfPage;
using pdf_test::PdfWord;
using pdf_test::PrintedCard;
using pdf_test::ReadPdfText;
using pdf_test::RenderPdfPage;

constexpr char kAccentedHeader[] = "Tombolata di Natale – è più bella";

ProgramResult RunCli(const std::vector<std::string>& args) {
  return RunProgram(CARTELLE_CLI_PATH, args);
}

// Whether every pixel column of the page has a dark pixel within one unit of
// row `y`: a line drawn across the whole width there.
bool LineAcrossPage(const PageImage& page, int y) {
  for (int x = 0; x < std::min(page.width(), 2100); ++x) {
    if (page.DarkPixels(x, y - 1, x, y + 1) == 0) return false;
  }
  return true;
}

// Whether anything at all is drawn within two units of row `y`.
bool AnythingNearRow(const PageImage& page, int y) {
  return page.DarkPixels(0, y - 2, page.width() - 1, y + 2) > 0;
}

TEST(CliEndToEnd, SevenCardsFillThreeA4PagesAtTheirLayoutPositions) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run = RunCli({"--cards", "7", "--header", kAccentedHeader,
                                    "--cut-lines", "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "") << "a quiet success prints nothing";
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"});

  ExpectCardPages(ReadPdfText(pdf), {3, 3, 1}, 170, kAccentedHeader);

  const PageImage full = RenderPdfPage(pdf, 1);
  for (int y : {0, 990, 1980}) EXPECT_TRUE(LineAcrossPage(full, y)) << y;
  // The last page holds one card: one cut line on top, none below it.
  const PageImage last = RenderPdfPage(pdf, 3);
  EXPECT_TRUE(LineAcrossPage(last, 0));
  EXPECT_FALSE(AnythingNearRow(last, 990));
  EXPECT_FALSE(AnythingNearRow(last, 1980));
}

TEST(CliEndToEnd, OptionsReachTheFieldsAndNoCutLinesUnlessAsked) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--cards=3", "--offset=120", "--size=18", "--output=" + pdf});
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<PdfPage> pages = ReadPdfText(pdf);
  ExpectCardPages(pages, {3}, 120, "");
  ASSERT_EQ(pages.size(), 1u);
  std::vector<double> digit_widths;
  for (const PrintedCard& card : CardsOnPage(pages[0])) {
    for (const PdfWord& number : card.numbers) {
      digit_widths.push_back((number.right - number.left) / number.text.size());
    }
  }
  // A digit of the default face is half an em wide: 9 points at 18 points.
  // The median leaves out the few pairs that kerning narrows, such as "11".
  ASSERT_FALSE(digit_widths.empty());
  std::sort(digit_widths.begin(), digit_widths.end());
  EXPECT_NEAR(digit_widths[digit_widths.size() / 2], 9.0 * 254.0 / 72.0, 0.5);

  const PageImage page = RenderPdfPage(pdf, 1);
  for (int y : {0, 990, 1980}) EXPECT_FALSE(AnythingNearRow(page, y)) << y;
}

struct CountCase {
  std::string count;
  size_t cards;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << '"' << c.count << '"';
}

class CliCardCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(CliCardCount, MakesTheCardsTheFieldWould) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--cards", GetParam().count, "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  size_t cards = 0;
  for (const PdfPage& page : ReadPdfText(pdf))
    cards += CardsOnPage(page).size();
  EXPECT_EQ(cards, GetParam().cards);
}

INSTANTIATE_TEST_SUITE_P(Counts, CliCardCount,
                         ::testing::Values(CountCase{"2,5", 2},
                                           CountCase{"3.5", 3},
                                           CountCase{"1", 1},
                                           CountCase{" 4abc", 4}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A run that fails, for any reason, writes nothing and keeps the file that
// was there: {dir} and {out} stand for a fresh directory and the existing
// PDF file in it.
struct BadInputCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string message_part;  // the stderr line names what to correct
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class CliBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(CliBadInput, ReportsOneLineAndLeavesTheOutputAlone) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const std::string old_content = "%PDF-1.4 un file di prima\n";
  WriteFile(out, old_content);

  std::vector<std::string> args;
  for (std::string arg : GetParam().args) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{out}", out},
          {"{dir}", dir.path()}}) {
      if (const size_t at = arg.find(mark); at != std::string::npos) {
        arg.replace(at, mark.size(), value);
      }
    }
    args.push_back(arg);
  }
  const ProgramResult run = RunCli(args);

  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("cartelle-cli: errore", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(GetParam().message_part), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_EQ(ReadFile(out), old_content);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"})
      << "no temporary file may be left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadInput,
    ::testing::Values(
        BadInputCase{"SizeOverflow",
                     {"--cards", "3", "--size", "1e12", "--output", "{out}"},
                     1,
                     "--size"},
        BadInputCase{"OffsetOverflow",
                     {"--cards", "3", "--offset", "1e300", "--output", "{out}"},
                     1,
                     "--offset"},
        // Cards 1 and 2 fit below the 32-bit limit; the third card's rows do
        // not.
        BadInputCase{
            "OffsetOverflowAtTheThirdCard",
            {"--cards", "7", "--offset", "2147481647", "--output", "{out}"},
            1,
            "--offset"},
        BadInputCase{"OutputInAMissingDirectory",
                     {"--cards", "3", "--output", "{dir}/manca/cartelle.pdf"},
                     1,
                     "manca/cartelle.pdf"},
        BadInputCase{"OutputIsADirectory",
                     {"--cards", "3", "--output", "{dir}"},
                     1,
                     "è una cartella"},
        BadInputCase{"UnknownPrinter",
                     {"--cards", "3", "--printer", "coda-che-non-esiste"},
                     1,
                     "coda-che-non-esiste"},
        BadInputCase{
            "CountZero", {"--cards", "0", "--output", "{out}"}, 2, "--cards"},
        BadInputCase{"CountNotANumber",
                     {"--cards", "tante", "--output", "{out}"},
                     2,
                     "--cards"},
        BadInputCase{"CountBelowOne",
                     {"--cards", "0.5", "--output", "{out}"},
                     2,
                     "--cards"},
        BadInputCase{"UnknownOption",
                     {"--cards", "3", "--colore", "rosso", "--output", "{out}"},
                     2,
                     "--colore"},
        BadInputCase{"MissingCards", {"--output", "{out}"}, 2, "--cards"},
        BadInputCase{
            "BothDestinations",
            {"--cards", "3", "--output", "{out}", "--printer", "default"},
            2,
            "--output"},
        BadInputCase{"NoDestination", {"--cards", "3"}, 2, "--printer"},
        BadInputCase{
            "OptionWithoutValue", {"--cards", "3", "--output"}, 2, "--output"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) {
      return info.param.name;
    });

TEST(CliEndToEnd, InterruptedRunLeavesTheOutputAlone) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const std::string old_content = "%PDF-1.4 un file di prima\n";
  WriteFile(pdf, old_content);
  // Far more cards than are made in the half second before Ctrl-C.
  const ProgramResult run =
      RunProgram(CARTELLE_CLI_PATH, {"--cards", "1000000", "--output", pdf},
                 std::chrono::milliseconds(500));
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_NE(run.err.find("interrotto"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(pdf), old_content);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"});
}

TEST(CliEndToEnd, HelpAndVersionGoToStandardOutput) {
  const ProgramResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--cards"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const ProgramResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("cartelle-cli", 0), 0u);
}

TEST(CliEndToEnd, VerboseSaysWhatWasWritten) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--cards", "4", "--verbose", "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "cartelle-cli: 4 cartelle su 2 pagine scritte in " + pdf + "\n");
}

}  // namespace
}  // namespace cartelle::testing
