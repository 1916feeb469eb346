// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The core's messages as a user of cartelle-cli reads them: in English under
// an English locale, and under an Italian one the Italian text as it always
// was.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace cartelle::testing {
namespace {

struct CoreMessageCase {
  const char* name;
  std::vector<std::string> args;  // with {dir} for the test's folder
  int status;
  // What the core says, after the command's "cartelle-cli: error: ".
  const char* english;
  const char* italian;
};

void PrintTo(const CoreMessageCase& c, std::ostream* os) { *os << c.name; }

class CliCoreMessages : public ::testing::TestWithParam<CoreMessageCase> {
 protected:
  void SetUp() override {
    // A register whose second line has four fields, one less a row.
    WriteFile(dir_.path() + "/rotto.csv",
              "cartella,serie,codice,riga1,riga2,riga3\r\n"
              "1,1,,1 10 20 30 40\r\n");
    // A saved game whose register is a number, not a text.
    WriteFile(dir_.path() + "/partita.json", "{\"registro\": 1}\n");
  }

  // The run under `locale`, with nothing else saying the language.
  ProgramResult Run(const std::string& locale) const {
    std::vector<std::string> args = {"-u",
                                     "LANGUAGE",
                                     "-u",
                                     "LC_ALL",
                                     "-u",
                                     "LC_MESSAGES",
                                     "LANG=" + locale,
                                     CARTELLE_CLI_PATH};
    for (const std::string& arg :
         WithValues(GetParam().args, {{"{dir}", dir_.path()}})) {
      args.push_back(arg);
    }
    return RunProgram("env", args);
  }

  std::string Shown(const char* text) const {
    std::string shown = text;
    for (size_t at; (at = shown.find("{dir}")) != std::string::npos;) {
      shown.replace(at, 5, dir_.path());
    }
    return shown + "\n";
  }

  TempDir dir_;
};

// The one line on standard error, and nothing on standard output.
void ExpectTheLine(const ProgramResult& run, int status,
                   const std::string& line) {
  EXPECT_EQ(run.status, status) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, line);
}

TEST_P(CliCoreMessages, EnglishUnderAnEnglishLocaleItalianUnderAnItalianOne) {
  const CoreMessageCase& c = GetParam();
  ExpectTheLine(Run("en_GB.UTF-8"), c.status,
                "cartelle-cli: error: " + Shown(c.english));
  ExpectTheLine(Run("it_IT.UTF-8"), c.status,
                "cartelle-cli: errore: " + Shown(c.italian));
  // Nothing was made beside the test's own files.
  EXPECT_EQ(dir_.Entries(),
            (std::vector<std::string>{"partita.json", "rotto.csv"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CliCoreMessages,
    ::testing::Values(
        CoreMessageCase{
            "BrokenRegister",
            {"--check", "{dir}/rotto.csv", "--drawn", "1"},
            1,
            "Register \"{dir}/rotto.csv\", line 2: it has 4 fields instead "
            "of 6.",
            "Registro \"{dir}/rotto.csv\", riga 2: ha 4 campi invece di 6."},
        CoreMessageCase{"MissingRegister",
                        {"--check", "{dir}/manca.csv", "--drawn", "1"},
                        1,
                        "Register \"{dir}/manca.csv\": cannot open it (the "
                        "file does not exist).",
                        "Registro \"{dir}/manca.csv\": impossibile aprirlo (il "
                        "file non esiste)."},
        CoreMessageCase{"MissingFolder",
                        {"--cards", "6", "--output", "{dir}/manca/c.pdf"},
                        1,
                        "Cannot write the file {dir}/manca/c.pdf: no such "
                        "folder.",
                        "Impossibile scrivere il file {dir}/manca/c.pdf: "
                        "cartella inesistente."},
        CoreMessageCase{"BrokenSavedGame",
                        {"--check", "--game", "{dir}/partita.json"},
                        1,
                        "\"{dir}/partita.json\", line 1: expected '\"'",
                        "\"{dir}/partita.json\", riga 1: atteso '\"'"}),
    [](const ::testing::TestParamInfo<CoreMessageCase>& info) {
      return info.param.name;
    });

}  // namespace
}  // namespace cartelle::testing
