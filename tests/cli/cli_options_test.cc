// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cli/cli_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace cartelle {
namespace {

using Args = std::vector<std::string>;

// One accepted command line and what the parser must make of it. The destination also decides
// which option the target is checked against, so a case with the wrong destination fails on the
// target too. Leaving verbose out of a case means that the flag must stay off.
struct GoodCase {
  std::string name;
  Args args;
  FieldTexts fields;
  Destination destination;
  std::string target;  // the output path or the printer name
  bool verbose = false;
};

// Expected field texts, with defaults equal to what the parser must supply when an option is
// absent: the Defaults case gives only a count and an output, yet expects Times New Roman, 24 and
// 170. The braced list follows the member order of FieldTexts, where the header comes after the
// offset, while the parameters take it second. Five of the values are strings, so swapping two of
// them would still compile.
FieldTexts Fields(std::string cards, std::string header = "",
                  std::string face = "Times New Roman", std::string size = "24",
                  std::string offset = "170", int cut_lines = 0) {
  return {std::move(cards),  std::move(face),   std::move(size),
          std::move(offset), std::move(header), cut_lines};
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// its type. A failing case is then shown by its name instead of a dump of its bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// Empty because it only ties the parameter type to the suite name that TEST_P and the
// instantiation below share.
class ParseGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ParseGood, GivesTheFieldTextsAsTyped) {
  const ParsedCommand parsed = ParseCommandLine(GetParam().args);
  // Fatal, since the options are worth comparing only after a command line was accepted; the
  // parser's own complaint is printed to show why it was not.
  ASSERT_EQ(parsed.action, CliAction::kRun) << parsed.usage_error;
  const CliOptions& options = parsed.options;
  const FieldTexts& want = GetParam().fields;
  // These are comparisons of text, not of numbers: "2,5" keeps its comma, "1e12" its exponent and
  // " 4 cartelle" its leading space and trailing word. Parsing may check a count, but it must not
  // rewrite it.
  EXPECT_EQ(options.fields.card_count, want.card_count);
  EXPECT_EQ(options.fields.header, want.header);
  EXPECT_EQ(options.fields.face, want.face);
  EXPECT_EQ(options.fields.size, want.size);
  EXPECT_EQ(options.fields.offset, want.offset);
  EXPECT_EQ(options.fields.cut_lines, want.cut_lines);
  EXPECT_EQ(options.destination, GetParam().destination);
  // Only the member that belongs to the chosen destination is compared; the other one is not
  // looked at.
  EXPECT_EQ(options.destination == Destination::kPdfFile ? options.output_path
                                                         : options.printer_name,
            GetParam().target);
  EXPECT_EQ(options.verbose, GetParam().verbose);
}

// In the equals form the value starts after the first equals sign, so --header=a=b gives "a=b",
// and --font= gives an empty face, not the default one. CountAtTheBound pairs with
// CountAboveTheBound further down: 1000000.9 is accepted and 1000001 refused, so a fraction above
// the last whole count does no harm.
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
                 "a.pdf"}),
    [](const ::testing::TestParamInfo<GoodCase>& info) {
      // The name becomes the last part of the test's full name, so it must be unique within the
      // table and made of letters, digits or underscores.
      return info.param.name;
    });

// One refused command line. The message part is a fragment that the error must contain, so the
// rest of the wording can change without touching the table.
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
  // A plain substring search, sensitive to case; npos would mean that the fragment is missing, and
  // the whole message is then printed.
  EXPECT_NE(parsed.usage_error.find(GetParam().message_part), std::string::npos)
      << parsed.usage_error;
}

// The fragment is not always the option at fault: an empty printer must be answered with the word
// "default", an empty layout with --layouts, and too many series with the bound itself. That bound
// follows from six cards to a serie: 166667 would make 1000002 cards, over the million. Series
// take bare digits, so 3.0, +3 and 1e9 fail although a card count may have a fraction. In
// LastSerialPastTheBound the five cards end at 2147483644 + 4 = 2147483648, one more than a signed
// 32-bit integer holds.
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
        BadCase{"EmptyPrinter", {"--cards", "3", "--printer="}, "default"},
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
                "--cards"},
        BadCase{
            "SeriesZero", {"--series", "0", "--output", "a.pdf"}, "--series"},
        BadCase{"SeriesNotANumber",
                {"--series", "abc", "--output", "a.pdf"},
                "--series"},
        BadCase{"SeriesWithAnExponent",
                {"--series", "1e9", "--output", "a.pdf"},
                "--series"},
        BadCase{"SeriesWithAFraction",
                {"--series", "3.0", "--output", "a.pdf"},
                "--series"},
        BadCase{"SeriesWithASign",
                {"--series", "+3", "--output", "a.pdf"},
                "--series"},
        BadCase{"SeriesAboveTheBound",
                {"--series", "166667", "--output", "a.pdf"},
                "166666"},
        BadCase{"SeriesHuge",
                {"--series", "99999999999999999999999", "--output", "a.pdf"},
                "--series"},
        BadCase{"SeriesWithCards",
                {"--cards", "6", "--series", "1", "--output", "a.pdf"},
                "--cards"},
        BadCase{"FirstNegative",
                {"--cards", "3", "--numbered", "--first", "-4", "--output",
                 "a.pdf"},
                "--first"},
        BadCase{
            "FirstZero",
            {"--cards", "3", "--numbered", "--first", "0", "--output", "a.pdf"},
            "--first"},
        BadCase{"FirstWithoutNumbering",
                {"--cards", "3", "--first", "5", "--output", "a.pdf"},
                "--numbered"},
        BadCase{"LastSerialPastTheBound",
                {"--cards", "5", "--numbered", "--first", "2147483644",
                 "--output", "a.pdf"},
                "2147483648"},
        BadCase{"EmptyRegister",
                {"--series", "1", "--register=", "--output", "a.pdf"},
                "--register"},
        // "-" is standard output for the PDF; a register is only ever a
        // file that takes the old one's place when the run is done.
        BadCase{"RegisterOnStandardOutput",
                {"--series", "1", "--register", "-", "--output", "a.pdf"},
                "--register -"},
        BadCase{"NumberedWithValue",
                {"--cards", "3", "--numbered=1", "--output", "a.pdf"},
                "--numbered"},
        BadCase{"BoardWithCards",
                {"--tabellone", "--cards", "3", "--output", "a.pdf"},
                "--cards"},
        BadCase{"BoardWithCutLines",
                {"--tabellone", "--cut-lines", "--output", "a.pdf"},
                "--cut-lines"},
        BadCase{"BoardWithoutDestination", {"--tabellone"}, "--output"},
        BadCase{"EmptyLayout",
                {"--cards", "3", "--layout=", "--output", "a.pdf"},
                "--layouts"},
        BadCase{"EmptyLogo",
                {"--cards", "3", "--logo", "", "--output", "a.pdf"},
                "--logo"},
        BadCase{"BoardWithLogo",
                {"--tabellone", "--logo", "a.png", "--output", "a.pdf"},
                "--logo"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      return info.param.name;
    });

// One accepted command line for series, numbering, register or board, with the values the parsed
// options must hold.
struct NightCase {
  std::string name;
  Args args;
  // Zero when the run is not made of series, as for classic cards and the board.
  int32_t series;
  bool numbered;
  // Stays 1 when --first is not given, even if the cards are not numbered.
  int64_t first_serial;
  std::string register_path;
  bool board;
  int64_t cards;  // CardsOfRun
};

void PrintTo(const NightCase& c, std::ostream* os) { *os << c.name; }

class ParseNight : public ::testing::TestWithParam<NightCase> {};

TEST_P(ParseNight, GivesTheRunOfTheNight) {
  const NightCase& want = GetParam();
  const ParsedCommand parsed = ParseCommandLine(want.args);
  ASSERT_EQ(parsed.action, CliAction::kRun) << parsed.usage_error;
  const CliOptions& options = parsed.options;
  EXPECT_EQ(options.series, want.series);
  EXPECT_EQ(options.numbered, want.numbered);
  EXPECT_EQ(options.first_serial, want.first_serial);
  EXPECT_EQ(options.register_path, want.register_path);
  EXPECT_EQ(options.board, want.board);
  // The count is worked out from the options: six for each serie (3 gives 18), the whole part of
  // the typed count otherwise (4.5 gives 4), and none for the board.
  EXPECT_EQ(CardsOfRun(options), want.cards);
}

// RegisterNumbers passes no --numbered and still expects numbering, because a register turns it
// on. LastSerialAtTheBound is the accepted neighbour of the refused case above: 2147483643 + 4 =
// 2147483647, the last serial allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNight,
    ::testing::Values(
        NightCase{"ClassicCards",
                  {"--cards", "4.5", "--output", "a.pdf"},
                  0,
                  false,
                  1,
                  "",
                  false,
                  4},
        NightCase{"SerieUnnumbered",
                  {"--series", "3", "--output", "a.pdf"},
                  3,
                  false,
                  1,
                  "",
                  false,
                  18},
        NightCase{"SerieAtTheBound",
                  {"--series", "166666", "--output", "a.pdf"},
                  166666,
                  false,
                  1,
                  "",
                  false,
                  999996},
        NightCase{"RegisterNumbers",
                  {"--series=2", "--register=r.csv", "--printer", "x"},
                  2,
                  true,
                  1,
                  "r.csv",
                  false,
                  12},
        NightCase{"FirstWithLeadingZeros",
                  {"--cards", "4", "--numbered", "--first", "007", "--output",
                   "a.pdf"},
                  0,
                  true,
                  7,
                  "",
                  false,
                  4},
        NightCase{"LastSerialAtTheBound",
                  {"--cards", "5", "--numbered", "--first", "2147483643",
                   "--output", "a.pdf"},
                  0,
                  true,
                  2147483643,
                  "",
                  false,
                  5},
        NightCase{"Board",
                  {"--tabellone", "--header", "Natale", "--output", "t.pdf"},
                  0,
                  false,
                  1,
                  "",
                  true,
                  0}),
    [](const ::testing::TestParamInfo<NightCase>& info) {
      return info.param.name;
    });

// Uses real files, because links can only be recognised by asking the file system.
TEST(RegisterNamesOutput, KnowsTheOutputUnderAnyNameThatReachesIt) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() /
                       ("cartelle-options-" + std::to_string(getpid()));
  // The subdirectory must exist for "sub/.." to be a path the system can follow.
  fs::create_directories(dir / "sub");
  // The temporary stream closes at the end of this statement, so the file is there before the hard
  // link below needs it.
  std::ofstream(dir / "out.pdf") << "%PDF";
  // A relative link target is resolved from the link's own directory, hence the bare file name
  // here and the full path for the hard link.
  fs::create_symlink("out.pdf", dir / "link.pdf");
  fs::create_hard_link(dir / "out.pdf", dir / "hard.pdf");

  const auto names_output = [&dir](const std::string& register_path,
                                   const std::string& output) {
    CliOptions options;
    options.output_path = (dir / output).string();
    // An empty register path is passed on as it is; joined to the directory it would name the
    // directory and no longer mean "no register".
    options.register_path =
        register_path.empty() ? std::string() : (dir / register_path).string();
    return RegisterNamesOutput(options);
  };
  EXPECT_TRUE(names_output("out.pdf", "out.pdf"));
  EXPECT_TRUE(names_output("sub/../out.pdf", "out.pdf"));
  EXPECT_TRUE(names_output("link.pdf", "out.pdf"));
  // Neither path leads to the other here, so comparing resolved paths is not enough; the two names
  // must be recognised as one file.
  EXPECT_TRUE(names_output("hard.pdf", "out.pdf"));
  // With no file to identify, the answer has to come from the paths: once the dot parts are
  // reduced, both are new.pdf in the test directory.
  EXPECT_TRUE(names_output("./new.pdf", "sub/../new.pdf")) << "neither exists";
  EXPECT_FALSE(names_output("registro.csv", "out.pdf"));
  EXPECT_FALSE(names_output("", "out.pdf"));
  // A printer run has no output file, so a register of any name cannot collide with it.
  CliOptions printer;
  printer.destination = Destination::kPrinter;
  printer.register_path = "out.pdf";
  EXPECT_FALSE(RegisterNamesOutput(printer));
  // The checks above are all non-fatal, so a failed one still reaches this removal.
  fs::remove_all(dir);
}

TEST(ParseCommandLine, HelpAndVersionNeedNothingElse) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, CliAction::kHelp);
  EXPECT_EQ(ParseCommandLine({"-h"}).action, CliAction::kHelp);
  // A count of zero is a usage error by itself, as CountZero shows; a request for help must win
  // over it.
  EXPECT_EQ(ParseCommandLine({"--cards", "0", "--help"}).action,
            CliAction::kHelp);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, CliAction::kVersion);
  EXPECT_EQ(ParseCommandLine({"--layouts"}).action, CliAction::kLayouts);
  const ParsedCommand layout =
      ParseCommandLine({"--tabellone", "--layout", "a5", "--output", "t.pdf"});
  ASSERT_EQ(layout.action, CliAction::kRun);
  EXPECT_EQ(layout.options.layout, "a5");
  // The list is kept by hand: an option added to the parser is checked against the usage text only
  // once it is added here too.
  for (const char* option :
       {"--cards", "--header", "--font", "--size", "--offset", "--cut-lines",
        "--output", "--printer", "--verbose", "--version", "--series",
        "--numbered", "--first", "--register", "--tabellone", "--layout",
        "--layouts", "--logo"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

// An error that carries a field must name the option the user typed for it; one without a field
// drops the "in" part. The message itself passes through unchanged in both forms.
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
