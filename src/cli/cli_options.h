// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <vector>

#include "common/run_error.h"
#include "printing/run_fields.h"

namespace cartelle {

inline constexpr char kCliName[] = "cartelle-cli";

// The most cards one run of the batch command makes: 333,334 pages, about
// half a gigabyte of PDF. Pages are streamed, so memory sets no limit, but a
// count such as 1e400 (read as infinity) would otherwise never end.
inline constexpr double kMaxCliCards = 1'000'000;

// Where the job of a run goes.
enum class Destination { kPdfFile, kPrinter };

// One run of the batch command: the window's fields as texts, exactly as the
// window would read them, and the job's destination.
struct CliOptions {
  FieldValues fields;
  Destination destination = Destination::kPdfFile;
  std::string output_path;   // the PDF file, with kPdfFile
  std::string printer_name;  // a CUPS queue or "default", with kPrinter
  bool verbose = false;
};

// A winners check (--check REGISTER --drawn NUMBERS): who has won what on
// the cards of a register. It makes no cards, so it takes no other option.
struct CheckOptions {
  std::string register_path;
  std::string drawn;  // the numbers as given, already found good; "-" for
                      // standard input, read and checked when the check runs
};

enum class CliAction { kRun, kCheck, kHelp, kVersion, kUsageError };

struct ParsedCommand {
  CliAction action = CliAction::kRun;
  CliOptions options;       // meaningful with kRun
  CheckOptions check;       // meaningful with kCheck
  std::string usage_error;  // one Italian sentence, with kUsageError
};

// Parses the arguments after the program's name. Options take their value as
// the next argument or after "=" ("--size 30", "--size=30"); a value is taken
// as it stands even when it begins with "-", since a field may hold "-1".
// A count that makes no card, or more than kMaxCliCards, is a usage error
// too, so that nothing is begun.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

// The text of --help and of --version, each ending in a newline.
std::string UsageText();
std::string VersionText();

// The option that sets `field`, "" for kNone.
std::string OptionForField(Field field);

// The one line (without newline) that reports a run error on standard error,
// naming the option to correct when the error came from a field:
// "cartelle-cli: errore in --size: ...".
std::string RunErrorLine(const RunError& error);

// The one line that reports a usage error.
std::string UsageErrorLine(const std::string& message);

}  // namespace cartelle
