// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_register.h"
#include "cards/register_file.h"
#include "common/language.h"
#include "common/run_error.h"
#include "game/pot.h"
#include "game/prize_check.h"
#include "game/sold_cards.h"
#include "printing/field_source.h"
#include "printing/sheet_layout.h"

namespace cartelle {

inline constexpr char kCliName[] = "cartelle-cli";

// The most cards one run of the batch command makes: 333,334 pages, about
// half a gigabyte of PDF. Pages are streamed, so memory sets no limit, but a
// count such as 1e400 (read as infinity) would otherwise never end.
inline constexpr double kMaxCliCards = 1'000'000;

// The most serie of six one run makes: as many cards as kMaxCliCards allows.
inline constexpr int32_t kMaxCliSeries = 166'666;

// The largest serial a card may carry. The register's readers include
// spreadsheets and scripts that take numbers as signed 32-bit integers, so the
// signed limit holds rather than the unsigned one.
inline constexpr int64_t kMaxSerial = 2'147'483'647;

// The name that stands for a standard stream instead of a file: standard
// output with --output, standard input with --drawn.
inline constexpr std::string_view kStandardStream = "-";

// Where the job of a run goes.
enum class Destination { kPdfFile, kPrinter };

// One run of the batch command: the window's fields as texts, exactly as the
// window would read them, and the job's destination.
struct CliOptions {
  FieldTexts fields;
  Destination destination = Destination::kPdfFile;
  std::string output_path;   // the PDF file, with kPdfFile
  std::string printer_name;  // a CUPS queue or "default", with kPrinter
  bool verbose = false;
  bool pdfa = false;  // --pdfa: the PDF is PDF/A-1b

  // A tombola night. All off: the classic run, exactly as the window's.
  int32_t series = 0;         // --series: serie of six cards; 0 for none
  bool numbered = false;      // --numbered or --register: a serial per card
  int64_t first_serial = 1;   // --first: the first card's serial
  std::string register_path;  // --register: the register file, "" for none
  bool append = false;        // --append: the register goes on from its file
  bool first_given = false;   // --first was given
  int64_t first_series = 1;   // the first serie's number, after --append
  bool board = false;         // --tabellone: the caller's board instead
  std::string layout;         // --layout: a layout's name or file; "" classic
  std::string logo_path;      // --logo: the image on every header, "" none
};

// The cards a run of `options` makes: 6 per serie, else what --cards makes;
// 0 for the board.
int64_t CardsOfRun(const CliOptions& options);

// A winners check (--check REGISTER --drawn NUMBERS): who has won what on
// the cards of a register, or (--claim) whether one card's claim wins. It
// makes no cards, so it takes no option that makes them.
struct CheckOptions {
  std::string register_path;
  std::string drawn;  // the numbers as given, already found good; "-" for
                      // standard input, read and checked when the check runs
  SoldCards sold;     // --sold: the cards that compete; every card when empty.
                      // Checked against the register when the check runs.
  // --sold with "@k": the whole list from the draw after each k on.
  std::vector<SoldFrom> sold_later;
  // --game: the saved game whose register, draws and rules are judged, in
  // place of register_path and drawn.
  std::string game_path;
  RuleSetId rules = RuleSetId::kTombola;  // --rules: the game's rules
  // --price and --shares: the pot, whose amounts the output then gives;
  // none without either.
  PotRules pot;
  bool tombolino = false;         // --tombolino: the second tombola is played
  std::optional<uint32_t> claim;  // --claim: the serial whose claim is judged
  std::optional<Prize> prize;     // --prize: the prize claimed; without it,
                                  // the highest the card has reached
  // --code: the check code on the claimed card, as written; "" for none.
  std::string code;

  bool operator==(const CheckOptions&) const = default;
};

// The exit status of a claim that does not win (late, not reached, unsold,
// unknown): neither a success nor a fault of the run.
inline constexpr int kClaimRefusedStatus = 3;

enum class CliAction {
  kRun,
  kCheck,
  kHelp,
  kVersion,
  kLayouts,  // --layouts: lists the layouts there are
  kUsageError
};

struct ParsedCommand {
  CliAction action = CliAction::kRun;
  CliOptions options;       // meaningful with kRun
  CheckOptions check;       // meaningful with kCheck
  std::string usage_error;  // one sentence, with kUsageError
};

// Parses the arguments after the program's name. Options take their value as
// the next argument or after "=" ("--size 30", "--size=30"); a value is taken
// as it stands even when it begins with "-", since a field may hold "-1".
// A count that makes no card, or more than kMaxCliCards, is a usage error
// too, so that nothing is begun; so is a serial beyond kMaxSerial. Nothing
// here looks at the file system (see RegisterNamesOutput).
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

// Whether the register of `options` would be the file its PDF goes to: the
// same path once resolved, or the same file reached another way (a link, a
// second hard link). Either would make the register overwrite the cards.
bool RegisterNamesOutput(const CliOptions& options);

// With --append, makes the run go on from the cards already in the register:
// its serials, and its serie, follow the largest there. A --first that a
// card of the register already has, or below it, or a last serial beyond
// kMaxSerial, is a usage error, returned as its sentence.
std::optional<std::string> ContinueRegister(CliOptions& options,
                                            const RegisterContinuation& next);

// The text of --layouts: one line for each layout, its name, its paper with
// its size in millimetres, the cards a sheet holds and its description.
std::string LayoutListText(const std::vector<SheetLayout>& layouts);

// The text of --help, ending in a newline; --version's is
// VersionText(kCliName) (common/program_text.h).
std::string UsageText();
// The help in `language`: UsageText() in Italian, its English translation
// otherwise (usage_text_en.cc), with the same options.
std::string UsageText(Language language);

// The option that sets `field`, "" for kNone.
std::string OptionForField(Field field);

// The one line (without newline) that reports a run error on standard error,
// naming the option to correct when the error came from a field:
// "cartelle-cli: errore in --size: ...".
std::string RunErrorLine(const RunError& error);

// The one line that reports a usage error.
std::string UsageErrorLine(const std::string& message);

// The line of a warning: the run goes on as asked.
std::string WarningLine(const std::string& warning);

}  // namespace cartelle
