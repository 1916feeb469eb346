// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace cartelle {
namespace {

using Args = std::vector<std::string>;

TEST(ParseCheck, TakesTheRegisterAndTheDrawnNumbersInEitherSpelling) {
  struct Case {
    Args args;
    std::string register_path;
    std::string drawn;
  };
  const Case cases[] = {
      {{"--check", "registro.csv", "--drawn", "45 3,90"},
       "registro.csv",
       "45 3,90"},
      {{"--drawn=-", "--check=/tmp/r.csv"}, "/tmp/r.csv", "-"},
      {{"--check", "-r.csv", "--drawn", ""}, "-r.csv", ""},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.args);
    ASSERT_EQ(parsed.action, CliAction::kCheck) << parsed.usage_error;
    EXPECT_EQ(parsed.check.register_path, c.register_path);
    EXPECT_EQ(parsed.check.drawn, c.drawn);
  }
}

TEST(ParseCheck, HalfACheckOrACheckThatWouldMakeCardsIsAUsageError) {
  struct Case {
    Args args;
    std::string message_part;
  };
  const Case cases[] = {
      {{"--check", "r.csv"}, "--check vuole anche --drawn"},
      {{"--drawn", "1 2"}, "--drawn va con --check"},
      {{"--drawn", "1 2", "--cards", "3", "--output", "a.pdf"},
       "--drawn va con --check"},
      {{"--check", "r.csv", "--drawn", "1", "--cards", "3"}, "--cards"},
      {{"--output", "a.pdf", "--check", "r.csv", "--drawn", "1"}, "--output"},
      {{"--check", "r.csv", "--drawn", "1", "--printer", "x"}, "--printer"},
      {{"--check", "r.csv", "--drawn", "1", "--cut-lines"}, "--cut-lines"},
      {{"--check", "r.csv", "--drawn", "1", "--header=x"}, "--header"},
      {{"--check", "", "--drawn", "1"}, "--check vuole il nome di un file"},
      {{"--check", "r.csv", "--drawn"}, "--drawn vuole un valore"},
      {{"--check", "r.csv", "--drawn", "4 91"},
       "--drawn: il numero estratto \"91\" è fuori da 1-90."},
      {{"--check", "r.csv", "--drawn", "4,x"},
       "--drawn: il numero estratto \"x\" non è un numero."},
      {{"--check", "r.csv", "--drawn", "4 8 4"},
       "--drawn: il 4 è estratto due volte."},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, CliAction::kUsageError) << c.message_part;
    EXPECT_NE(parsed.usage_error.find(c.message_part), std::string::npos)
        << parsed.usage_error;
  }
}

TEST(ParseCheck, HelpListsTheCheckOptions) {
  for (const char* option : {"--check REGISTRO", "--drawn NUMERI"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace cartelle
