// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// --pdfa: the cards and the board as PDF/A-1b, as a print shop's checker
// (Apache PDFBox's Preflight) takes them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"

namespace cartelle::testing {
namespace {

using ::testing::HasSubstr;

// Preflight's verdict on `pdf`, from Debian's PDFBox and the two Java
// libraries its checker needs besides.
ProgramResult Preflight(const std::string& pdf) {
  const std::string jars = "/usr/share/java/";
  std::string path;
  for (const char* jar : {"preflight", "pdfbox2", "fontbox2", "xmpbox",
                          "commons-logging", "javax.activation", "jaxb-api"}) {
    if (!path.empty()) path += ":";
    path += jars + jar + ".jar";
  }
  return RunProgram(
      "java", {"-cp", path, "org.apache.pdfbox.preflight.Validator_A1b", pdf});
}

TEST(CliPdfa, CardsAndBoardAreValidPdfA) {
  TempDir dir;
  const std::string cards = dir.path() + "/cartelle.pdf";
  const std::string board = dir.path() + "/tabellone.pdf";
  const std::string plain = dir.path() + "/semplice.pdf";
  const std::vector<std::vector<std::string>> runs = {
      {"--series", "1", "--numbered", "--layout", "serie-a4", "--header",
       "Tombolata di Sant'Agata", "--logo",
       CARTELLE_DATA_DIR "/cartelle-tombola.svg", "--pdfa", "--output", cards},
      {"--tabellone", "--header", "Città", "--pdfa", "--output", board},
      {"--cards", "3", "--output", plain},
  };
  for (const std::vector<std::string>& args : runs) {
    const ProgramResult run = RunProgram(CARTELLE_CLI_PATH, args);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  for (const std::string& pdf : {cards, board}) {
    SCOPED_TRACE(pdf);
    const ProgramResult check = Preflight(pdf);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_THAT(check.out, HasSubstr("is a valid PDF/A-1b file"));
  }
  // Without --pdfa the file is a plain PDF, which Preflight refuses.
  const ProgramResult check = Preflight(plain);
  EXPECT_NE(check.status, 0);
  EXPECT_THAT(check.out, HasSubstr("not a valid PDF/A-1b file"));
}

}  // namespace
}  // namespace cartelle::testing
