// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as the batch command's arguments (NUL separates
// them) and checks what main relies on: parsing never throws, a usage error
// says why, a run has one destination and a count that makes cards (or is
// the board), every serial fits, a register comes with serials, a winners
// check has its register and good drawn numbers, and the options of a run or
// a check parse back to themselves in either spelling of an option
// ("--size=30" and "--size 30").
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "fuzz_report.h"
#include "game/drawn_numbers.h"
#include "game/pot.h"
#include "game/rule_set.h"
#include "printing/print_run.h"

namespace {

using cartelle::CheckOptions;
using cartelle::CliAction;
using cartelle::CliOptions;
using cartelle::Destination;
using cartelle::ParseCommandLine;
using cartelle::ParsedCommand;

constexpr size_t kMaxArgs = 64;

// Each argument is quoted on its own, so empty arguments and spaces inside one stay visible in the
// report.
void PrintArgs(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    std::fputc(' ', stderr);
    cartelle::fuzz::PrintQuoted(arg);
  }
  std::fputc('\n', stderr);
}

// abort() makes libFuzzer save the input and report it as a crash.
void Require(bool holds, const char* what,
             const std::vector<std::string>& args) {
  if (holds) return;
  std::fprintf(stderr, "Broken: %s; arguments:", what);
  PrintArgs(args);
  std::abort();
}

// A field added to CliOptions has to be added here and to ArgumentsFor as well; otherwise its loss
// in the parse back goes unnoticed.
bool SameOptions(const CliOptions& a, const CliOptions& b) {
  return a.fields.card_count == b.fields.card_count &&
         a.fields.face == b.fields.face && a.fields.size == b.fields.size &&
         a.fields.offset == b.fields.offset &&
         a.fields.header == b.fields.header &&
         a.fields.cut_lines == b.fields.cut_lines &&
         a.destination == b.destination && a.output_path == b.output_path &&
         a.printer_name == b.printer_name && a.verbose == b.verbose &&
         a.pdfa == b.pdfa && a.series == b.series && a.numbered == b.numbered &&
         a.first_serial == b.first_serial &&
         a.register_path == b.register_path && a.append == b.append &&
         a.board == b.board;
}

// Appends option `name` with `value`, after "=" or as the next argument.
void AddOption(std::vector<std::string>& args, bool separate_values,
               const std::string& name, const std::string& value) {
  if (separate_values) {
    args.push_back(name);
    args.push_back(value);
  } else {
    args.push_back(name + "=" + value);
  }
}

// The arguments that ask for exactly `options`, each value after "=" or as
// the next argument.
std::vector<std::string> ArgumentsFor(const CliOptions& options,
                                      bool separate_values) {
  std::vector<std::string> args;
  const auto add = [&](const std::string& name, const std::string& value) {
    AddOption(args, separate_values, name, value);
  };
  // Written even when empty, so that an empty header is stated and not left to the parser's
  // default.
  add("--header", options.fields.header);
  // A board run writes none of the card options, yet SameOptions still compares them. The parse
  // back therefore holds only if a board's count, font, size, offset and serials are what the
  // parser gives when they are not named.
  if (options.board) {
    args.emplace_back("--tabellone");
  } else {
    // A run has either series or a card count. The caller has already required the count to be
    // empty when there are series, so nothing is lost by writing only one.
    if (options.series > 0) {
      add("--series", std::to_string(options.series));
    } else {
      add("--cards", options.fields.card_count);
    }
    add("--font", options.fields.face);
    add("--size", options.fields.size);
    add("--offset", options.fields.offset);
    // Only 1 is written and 0 is told by the option's absence, which is why any other value is
    // refused before this is called.
    if (options.fields.cut_lines == 1) args.emplace_back("--cut-lines");
    if (options.numbered) args.emplace_back("--numbered");
    if (!options.register_path.empty())
      add("--register", options.register_path);
    if (options.append) args.emplace_back("--append");
    // Without --numbered the first serial is not written, so an unnumbered run must hold the
    // parser's default for it.
    if (options.numbered) add("--first", std::to_string(options.first_serial));
  }
  if (options.verbose) args.emplace_back("--verbose");
  if (options.pdfa) args.emplace_back("--pdfa");
  if (options.destination == Destination::kPdfFile) {
    add("--output", options.output_path);
  } else {
    add("--printer", options.printer_name);
  }
  return args;
}

// Values at their default are left out, so the parse back also checks that the parser restores
// those defaults.
std::vector<std::string> ArgumentsFor(const CheckOptions& check,
                                      bool separate_values) {
  std::vector<std::string> args;
  const auto add = [&](const std::string& name, const std::string& value) {
    AddOption(args, separate_values, name, value);
  };
  // A saved game takes a bare --check. With separate values the next argument is then --game,
  // which must not be read as the path of a register.
  if (!check.game_path.empty()) {
    args.emplace_back("--check");
    add("--game", check.game_path);
  } else {
    add("--check", check.register_path);
    add("--drawn", check.drawn);
  }
  // When every card is sold no list is written at all, so later lists beside it would be lost and
  // the parse back would fail.
  if (!check.sold.all()) {
    // Each later list whole, from its draw on.
    std::string sold = check.sold.Text();
    for (const cartelle::SoldFrom& later : check.sold_later) {
      for (const cartelle::SoldCards::Range& range : later.sold.ranges()) {
        // Cards 101 to 120 joining after draw 15 add ", 101-120@15"; a single card 7 is written as
        // the range "7-7@15".
        sold += ", " + std::to_string(range.first) + "-" +
                std::to_string(range.last) + "@" + std::to_string(later.after);
      }
    }
    add("--sold", sold);
  }
  if (check.rules != cartelle::RuleSetId::kTombola) {
    add("--rules", cartelle::RuleSetOf(check.rules).name);
  }
  // A price of 0 is still written when it is per strip, because the "/serie" suffix is all that
  // carries that flag.
  if (check.pot.price != 0 || check.pot.per_strip) {
    add("--price", cartelle::CentsText(check.pot.price) +
                       (check.pot.per_strip ? "/serie" : ""));
  }
  if (!check.pot.shares.empty()) {
    add("--shares", cartelle::SharesText(check.pot.shares));
  }
  if (check.tombolino) args.emplace_back("--tombolino");
  // This tests whether a claim is present, not its value: a claim by card 0 would be written too,
  // but RequireGoodCheck refuses it first.
  if (check.claim) add("--claim", std::to_string(*check.claim));
  if (check.prize) add("--prize", cartelle::PrizeName(*check.prize));
  if (!check.code.empty()) add("--code", check.code);
  return args;
}

// The rules between options come before the parse back, since ArgumentsFor writes either the game
// or the register with its draws and would silently drop the other.
void RequireGoodCheck(const ParsedCommand& parsed,
                      const std::vector<std::string>& args) {
  const CheckOptions& check = parsed.check;
  Require(parsed.usage_error.empty(), "a check with a usage error", args);
  // Comparing the two empty() results with != makes this an exclusive or: exactly one path is set.
  Require(check.register_path.empty() != check.game_path.empty(),
          "a check without a register or a saved game, or with both", args);
  // "-" is no list of numbers, so it passes unparsed. A saved game has no drawn text, so an empty
  // one must parse without error too.
  Require(check.drawn == "-" ||
              cartelle::ParseDrawnNumbers(check.drawn).error.empty(),
          "a check with drawn numbers that cannot be used", args);
  Require(check.game_path.empty() ||
              (check.drawn.empty() && check.sold.all() && !check.tombolino),
          "a saved game judged with draws or rules of its own", args);
  // Draws must strictly ascend: 15 then 40 passes, 15 then 15 does not. 90 is excluded because no
  // draw follows it.
  for (size_t i = 0; i < check.sold_later.size(); ++i) {
    const cartelle::SoldFrom& later = check.sold_later[i];
    Require(later.after >= 1 && later.after <= 89 &&
                (i == 0 || later.after > check.sold_later[i - 1].after),
            "sold cards joining at a draw out of order", args);
  }
  Require(!check.prize || check.claim, "a prize claimed by no card", args);
  Require(check.code.empty() || check.claim, "a code shown for no card", args);
  // An absent prize differs from kTombolino and passes. A saved game is exempt because the check
  // above forbids it the tombolino flag.
  Require(check.prize != cartelle::Prize::kTombolino || check.tombolino ||
              !check.game_path.empty(),
          "a tombolino claimed in a night without it", args);
  Require(!check.claim || *check.claim >= 1, "a claim by card 0", args);
  const cartelle::RuleSet& rules = cartelle::RuleSetOf(check.rules);
  Require(!check.tombolino || rules.later.has_value(),
          "a later prize in a game without one", args);
  Require(!check.prize || !check.game_path.empty() ||
              cartelle::PlaysPrize(rules, *check.prize),
          "a prize of another game claimed", args);
  Require(check.game_path.empty() ||
              (check.rules == cartelle::RuleSetId::kTombola &&
               check.pot == cartelle::PotRules{}),
          "a saved game judged with rules or a pot of its own", args);
  for (const bool separate_values : {false, true}) {
    const ParsedCommand reparsed =
        ParseCommandLine(ArgumentsFor(check, separate_values));
    Require(reparsed.action == CliAction::kCheck && reparsed.check == check,
            "a check does not parse back to itself", args);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Starting with one empty argument gives the bytes before the first NUL a place, so n separators
  // make n + 1 arguments: "--size", NUL, "30" gives two.
  std::vector<std::string> args(1);
  // The 64th NUL opens a 65th argument and ends the loop, so that last one stays empty and the
  // remaining bytes are ignored.
  for (size_t i = 0; i < size && args.size() <= kMaxArgs; ++i) {
    if (data[i] == '\0') {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  // No bytes stand for no arguments, not for a single empty one.
  if (size == 0) args.clear();

  // Nothing here catches, so an exception from the parser ends the process and counts as a
  // failure.
  const ParsedCommand parsed = ParseCommandLine(args);
  switch (parsed.action) {
    case CliAction::kHelp:
    case CliAction::kVersion:
    case CliAction::kLayouts:
      return 0;
    case CliAction::kUsageError:
      Require(!parsed.usage_error.empty(), "a usage error without a message",
              args);
      return 0;
    case CliAction::kCheck:
      RequireGoodCheck(parsed, args);
      return 0;
    // Only a run goes on to the checks below; the other actions have returned.
    case CliAction::kRun:
      break;
  }

  const CliOptions& options = parsed.options;
  Require(parsed.usage_error.empty(), "a run with a usage error", args);
  if (options.board) {
    Require(options.series == 0 && !options.numbered &&
                options.register_path.empty() &&
                cartelle::CardsOfRun(options) == 0,
            "a board run that makes cards", args);
  } else if (options.series > 0) {
    Require(options.series <= cartelle::kMaxCliSeries &&
                options.fields.card_count.empty(),
            "a serie run with a count out of range or a card count", args);
  } else {
    // The count is still text in the options, so it is converted before it is compared.
    Require(cartelle::CardsForCount(options.fields.card_count) >= 1.0,
            "a run whose count makes no card", args);
  }
  Require(options.register_path.empty() || options.numbered,
          "a register of cards without serials", args);
  Require(!options.append || !options.register_path.empty(),
          "cards added to no register", args);
  // The last serial is first + cards - 1: 10 cards from serial 5 end at 14. A board run makes 0
  // cards, so its first serial alone decides.
  Require(options.first_serial >= 1 &&
              options.first_serial + cartelle::CardsOfRun(options) - 1 <=
                  cartelle::kMaxSerial,
          "a serial out of range", args);
  Require(options.fields.cut_lines == 0 || options.fields.cut_lines == 1,
          "cut lines neither 0 nor 1", args);
  if (options.destination == Destination::kPdfFile) {
    Require(!options.output_path.empty() && options.printer_name.empty(),
            "a PDF run without exactly its file", args);
  } else {
    Require(!options.printer_name.empty() && options.output_path.empty(),
            "a printer run without exactly its queue", args);
  }

  // Both spellings must give the same options. A failure prints the arguments of the input, not
  // the rewritten ones in `again`.
  for (const bool separate_values : {false, true}) {
    const std::vector<std::string> again =
        ArgumentsFor(options, separate_values);
    const ParsedCommand reparsed = ParseCommandLine(again);
    Require(reparsed.action == CliAction::kRun &&
                SameOptions(reparsed.options, options),
            separate_values ? "options do not parse back as \"--name value\""
                            : "options do not parse back as \"--name=value\"",
            args);
  }
  return 0;
}
