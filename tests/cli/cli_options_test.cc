// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace cartelle {
namespace {

using Args = std::vector<std::string>;

struct GoodCase {
  std::string name;
  Args args;
  FieldValues fields;
  Destination destination;
  std::string target;  // the output path or the printer name
  bool verbose = false;
};

FieldValues Fields(std::string cards, std::string header = "",
                   std::string face = "Times New Roman",
                   std::string size = "24", std::string offset = "170",
                   int cut_lines = 0) {
  return {std::move(cards),  std::move(face),   std::move(size),
          std::move(offset), std::move(header), cut_lines};
}

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class ParseGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ParseGood, GivesTheFieldTextsAsTyped) {
  const ParsedCommand parsed = ParseCommandLine(GetParam().args);
  ASSERT_EQ(parsed.action, CliAction::kRun) << parsed.usage_error;
  const CliOptions& options = parsed.options;
  const FieldValues& want = GetParam().fields;
  EXPECT_EQ(options.fields.card_count, want.card_count);
  EXPECT_EQ(options.fields.header, want.header);
  EXPECT_EQ(options.fields.face, want.face);
  EXPECT_EQ(options.fields.size, want.size);
  EXPECT_EQ(options.fields.offset, want.offset);
  EXPECT_EQ(options.fields.cut_lines, want.cut_lines);
  EXPECT_EQ(options.destination, GetParam().destination);
  EXPECT_EQ(options.destination == Destination::kPdfFile ? options.output_path
                                                         : options.printer_name,
            GetParam().target);
  EXPECT_EQ(options.verbose, GetParam().verbose);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseGood,
    ::testing::Values(
        GoodCase{"Defaults",
                 {"--cards", "7", "--output", "a.pdf"},
                 Fields("7"),
                 Destination::kPdfFile,
                 "a.pdf"},
        GoodCase{"EveryOption",
                 {"--header", "Natale – è", "--font", "DejaVu Sans", "--size",
                  "12,5", "--offset", "170.5", "--cut-lines", "--cards", "2,5",
                  "--printer", "cartelle-pdf", "--verbose"},
                 Fields("2,5", "Natale – è", "DejaVu Sans", "12,5", "170.5", 1),
                 Destination::kPrinter,
                 "cartelle-pdf",
                 true},
        GoodCase{"EqualsForm",
                 {"--cards=3.5", "--header=a=b", "--font=", "--size=1e12",
                  "--offset=-50", "--output=out.pdf"},
                 Fields("3.5", "a=b", "", "1e12", "-50"),
                 Destination::kPdfFile,
                 "out.pdf"},
        // A value is the next argument even when it looks like an option.
        GoodCase{"ValueThatBeginsWithDashes",
                 {"--cards", "3", "--header", "--verbose", "--offset", "-1",
                  "--output", "-"},
                 Fields("3", "--verbose", "Times New Roman", "24", "-1"),
                 Destination::kPdfFile,
                 "-"},
        GoodCase{
            "LastValueWins",
            {"--cards", "1", "--cards", " 4 cartelle", "--printer", "default"},
            Fields(" 4 cartelle"),
            Destination::kPrinter,
            "default"},
        GoodCase{"CountAtTheBound",
                 {"--cards", "1000000.9", "--output", "a.pdf"},
                 Fields("1000000.9"),
                 Destination::kPdfFile,
                 "a.pdf"},
        GoodCase{"EmptyPrinterIsTheDefault",
                 {"--cards", "1", "--printer="},
                 Fields("1"),
                 Destination::kPrinter,
                 "default"}),
    [](const ::testing::TestParamInfo<GoodCase>& info) {
      return info.param.name;
    });

struct BadCase {
  std::string name;
  Args args;
  std::string message_part;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ParseBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ParseBad, IsAUsageErrorThatSaysWhy) {
  const ParsedCommand parsed = ParseCommandLine(GetParam().args);
  ASSERT_EQ(parsed.action, CliAction::kUsageError);
  EXPECT_NE(parsed.usage_error.find(GetParam().message_part), std::string::npos)
      << parsed.usage_error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseBad,
    ::testing::Values(
        BadCase{"NoArguments", {}, "--cards"},
        BadCase{"MissingCards", {"--output", "a.pdf"}, "--cards"},
        BadCase{"NoDestination", {"--cards", "3"}, "--output"},
        BadCase{"BothDestinations",
                {"--cards", "3", "--output", "a.pdf", "--printer", "x"},
                "--printer"},
        BadCase{"UnknownOption",
                {"--cards", "3", "--colour", "x", "--output", "a.pdf"},
                "--colour"},
        BadCase{"ShortOption", {"-c", "3", "--output", "a.pdf"}, "-c"},
        BadCase{"Positional", {"--cards", "3", "a.pdf"}, "a.pdf"},
        BadCase{"MissingValue", {"--output", "a.pdf", "--cards"}, "--cards"},
        BadCase{"FlagWithValue",
                {"--cards", "3", "--cut-lines=1", "--output", "a.pdf"},
                "--cut-lines"},
        BadCase{"EmptyOutput", {"--cards", "3", "--output="}, "--output"},
        BadCase{"EmptyCount", {"--cards", "", "--output", "a.pdf"}, "--cards"},
        BadCase{"CountZero", {"--cards", "0", "--output", "a.pdf"}, "--cards"},
        BadCase{
            "CountNegative", {"--cards", "-1", "--output", "a.pdf"}, "--cards"},
        BadCase{"CountBelowOne",
                {"--cards", "0.99", "--output", "a.pdf"},
                "--cards"},
        BadCase{"CountNotANumber",
                {"--cards", "abc", "--output", "a.pdf"},
                "--cards"},
        BadCase{"CountAboveTheBound",
                {"--cards", "1000001", "--output", "a.pdf"},
                "--cards"},
        BadCase{"CountInfinite",
                {"--cards", "1e400", "--output", "a.pdf"},
                "--cards"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      return info.param.name;
    });

TEST(ParseCommandLine, HelpAndVersionNeedNothingElse) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, CliAction::kHelp);
  EXPECT_EQ(ParseCommandLine({"-h"}).action, CliAction::kHelp);
  EXPECT_EQ(ParseCommandLine({"--cards", "0", "--help"}).action,
            CliAction::kHelp);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, CliAction::kVersion);
  for (const char* option :
       {"--cards", "--header", "--font", "--size", "--offset", "--cut-lines",
        "--output", "--printer", "--verbose", "--version"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

TEST(RunErrorLine, NamesTheOptionOfTheFieldThatFailed) {
  const std::pair<Field, std::string> cases[] = {
      {Field::kSize, "--size"},
      {Field::kOffset, "--offset"},
  };
  for (const auto& [field, option] : cases) {
    EXPECT_EQ(RunErrorLine(RunError("Valore troppo grande.", field)),
              "cartelle-cli: errore in " + option + ": Valore troppo grande.");
  }
  EXPECT_EQ(RunErrorLine(RunError("Stampante sconosciuta: x")),
            "cartelle-cli: errore: Stampante sconosciuta: x");
}

}  // namespace
}  // namespace cartelle
