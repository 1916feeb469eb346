// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// A register and its cards as a pair: a second batch appended to the first,
// and runs on the same names in parallel, each read back from the PDF.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli_test_support.h"
#include "support/pdf_register.h"

namespace cartelle::testing {
namespace {

using pdf_test::RegisterOfPdf;

ProgramResult RunCli(const std::vector<std::string>& args) {
  return RunProgram(CARTELLE_CLI_PATH, args);
}

// A register as runs write it, and one written before cards had codes.
constexpr char kCodedHeader[] = "cartella,serie,codice,riga1,riga2,riga3\r\n";
constexpr char kHeader[] = "cartella,serie,riga1,riga2,riga3\r\n";

TEST(CliAppend, SecondBatchGoesOnFromTheLastSerialAndKeepsTheFirstLines) {
  TempDir dir;
  const std::string csv = dir.path() + "/registro.csv";
  const std::string first = dir.path() + "/prima.pdf";
  const std::string second = dir.path() + "/seconda.pdf";
  ASSERT_EQ(
      RunCli({"--series", "2", "--register", csv, "--output", first}).status,
      0);
  const std::string before = ReadFile(csv);
  const ProgramResult run = RunCli(
      {"--series", "1", "--register", csv, "--append", "--output", second});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string after = ReadFile(csv);
  ASSERT_EQ(after.substr(0, before.size()), before);
  // Serials 13 to 18, serie 3: the PDF of the second batch is exactly the
  // lines added.
  const std::string added =
      RegisterOfPdf(second).substr(sizeof kCodedHeader - 1);
  EXPECT_EQ(after.substr(before.size()), added);
  EXPECT_EQ(added.substr(0, 5), "13,3,");
  EXPECT_EQ(RegisterOfPdf(first), before);
}

// The register is also one written before cards had codes: the new cards
// join it without codes, in its columns.
TEST(CliAppend, ARegisterWithoutItsLastLineEndGetsOneBeforeTheNewCards) {
  TempDir dir;
  const std::string csv = dir.path() + "/registro.csv";
  const std::string line = "7,,1 10 20 30 40,2 11 21 31 41,3 12 22 32 42";
  WriteFile(csv, std::string(kHeader) + line);
  const std::string pdf = dir.path() + "/c.pdf";
  ASSERT_EQ(
      RunCli({"--cards", "1", "--register", csv, "--append", "--output", pdf})
          .status,
      0);
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + line + "\r\n" +
                               RegisterOfPdf(pdf).substr(sizeof kHeader - 1));
  EXPECT_EQ(ReadFile(csv).substr(sizeof kHeader - 1 + line.size() + 2, 2),
            "8,");
}

TEST(CliAppend, ClashesAndMissingRegistersAreRefusedWritingNothing) {
  TempDir dir;
  const std::string csv = dir.path() + "/registro.csv";
  const std::string pdf = dir.path() + "/c.pdf";
  ASSERT_EQ(
      RunCli({"--series", "1", "--register", csv, "--output", pdf}).status, 0);
  const std::string before = ReadFile(csv);
  const std::string old_pdf = ReadFile(pdf);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string part;
  };
  const std::vector<Case> cases = {
      {{"--series", "1", "--register", csv, "--append", "--first", "6"},
       2,
       "--first 6"},
      {{"--series", "1", "--register", dir.path() + "/manca.csv", "--append"},
       1,
       "manca.csv"},
      {{"--series", "1", "--append"}, 2, "--append"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", pdf});
    ExpectOneErrorLine(RunCli(args), c.status, c.part);
  }
  EXPECT_EQ(ReadFile(csv), before);
  EXPECT_EQ(ReadFile(pdf), old_pdf);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"c.pdf", "registro.csv"}));
  // A --first past the register's last serial is taken.
  EXPECT_EQ(RunCli({"--series", "1", "--register", csv, "--append", "--first",
                    "100", "--output", pdf})
                .status,
            0);
  EXPECT_EQ(RegisterOfPdf(pdf).substr(sizeof kCodedHeader - 1, 6), "100,2,");
}

// Runs on the same register and PDF at once: whichever commits last, its
// register and its cards are the pair that stays.
TEST(CliRegisterPair, ParallelRunsOnTheSameNamesLeaveAMatchingPair) {
  TempDir dir;
  const std::string csv = dir.path() + "/r.csv";
  const std::string pdf = dir.path() + "/o.pdf";
  constexpr int kRounds = 6;
  constexpr int kRuns = 12;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<int> status(kRuns, -1);
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i) {
      runs.emplace_back([&, i] {
        status[i] =
            RunCli({"--series", "5", "--register", csv, "--output", pdf})
                .status;
      });
    }
    for (std::thread& run : runs) run.join();
    for (int s : status) EXPECT_EQ(s, 0);
    ASSERT_EQ(RegisterOfPdf(pdf), ReadFile(csv));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"o.pdf", "r.csv"}));
  }
}

// Two appends to one register started together, 0 to 40 ms apart: the
// second waits for the first, and no serial is ever given twice.
TEST(CliAppend, TwoAppendsAtOnceNeverTakeTheSameSerials) {
  TempDir dir;
  const std::string csv = dir.path() + "/registro.csv";
  ASSERT_EQ(RunCli({"--series", "1", "--register", csv, "--output",
                    dir.path() + "/base.pdf"})
                .status,
            0);
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ProgramResult runs[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
      threads.emplace_back([&, i] {
        if (i == 1) {
          std::this_thread::sleep_for(
              std::chrono::milliseconds(round % 5 * 10));
        }
        runs[i] =
            RunCli({"--series", "1", "--register", csv, "--append", "--output",
                    dir.path() + "/" + std::to_string(i) + ".pdf"});
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (const ProgramResult& run : runs) ASSERT_EQ(run.status, 0) << run.err;
  }
  // Every card once, serials 1 to 6 * 81 in order.
  const std::string text = ReadFile(csv);
  std::vector<int> serials;
  for (size_t line = text.find('\n'); line + 1 < text.size();
       line = text.find('\n', line + 1)) {
    serials.push_back(std::stoi(text.substr(line + 1)));
  }
  ASSERT_EQ(serials.size(), 6u * (kRounds * 2 + 1));
  for (size_t k = 0; k < serials.size(); ++k) {
    ASSERT_EQ(serials[k], static_cast<int>(k) + 1);
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{
                               "0.pdf", "1.pdf", "base.pdf", "registro.csv"}));
}

}  // namespace
}  // namespace cartelle::testing
