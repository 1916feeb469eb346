// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cli/cli_options.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>

#include "cards/register_file.h"
#include "common/message.h"
#include "common/shown_value.h"
#include "common/whole_number.h"
#include "game/drawn_numbers.h"
#include "printing/print_run.h"

namespace cartelle {
namespace {

// Turns command line arguments into a ParsedCommand and makes the texts the command line prints.
// ParseCommandLine stores the raw values in one pass, so the rules that join several options are
// judged after it, whatever their order. A command with any option of a winners check then goes to
// CheckCommand; the others have their destination, counts and register checked, and CheckNight
// last. Bad input comes back as a message, not an exception. When a register is continued,
// ContinueRegister moves the parsed serials past those in it and tests the upper limit again.
struct FieldOption {
  std::string_view name;
  // Pointer to the member that receives the option's text, so the parser can fill any of these
  // fields with one loop over the table.
  std::string FieldTexts::*value;
};

// The options that stand for the window's text fields.
constexpr FieldOption kFieldOptions[] = {
    {"--cards", &FieldTexts::card_count}, {"--header", &FieldTexts::header},
    {"--font", &FieldTexts::face},        {"--size", &FieldTexts::size},
    {"--offset", &FieldTexts::offset},
};

constexpr std::string_view kCutLines = "--cut-lines";
constexpr std::string_view kPdfa = "--pdfa";
constexpr std::string_view kOutput = "--output";
constexpr std::string_view kPrinter = "--printer";
constexpr std::string_view kSeries = "--series";
constexpr std::string_view kNumbered = "--numbered";
constexpr std::string_view kFirst = "--first";
constexpr std::string_view kRegister = "--register";
constexpr std::string_view kAppend = "--append";
constexpr std::string_view kBoard = "--tabellone";
constexpr std::string_view kLayout = "--layout";
constexpr std::string_view kLogo = "--logo";

constexpr std::string_view kCheck = "--check";
constexpr std::string_view kDrawn = "--drawn";
constexpr std::string_view kSold = "--sold";
constexpr std::string_view kTombolino = "--tombolino";
constexpr std::string_view kClaim = "--claim";
constexpr std::string_view kPrize = "--prize";
constexpr std::string_view kCode = "--code";
constexpr std::string_view kGame = "--game";
constexpr std::string_view kRules = "--rules";
constexpr std::string_view kPrice = "--price";
constexpr std::string_view kShares = "--shares";

// The options of a winners check, which make no cards.
constexpr std::string_view kCheckOptions[] = {
    kCheck, kDrawn, kSold,  kTombolino, kClaim, kPrize,
    kCode,  kGame,  kRules, kPrice,     kShares};

// Expects the bare name: the parser cuts "=value" off before it asks. The answer decides both
// which kind of command an option belongs to and, in TakesValue, whether a value must follow.
bool IsCheckOption(std::string_view name) {
  return std::find(std::begin(kCheckOptions), std::end(kCheckOptions), name) !=
         std::end(kCheckOptions);
}

// What the board does not print, and so does not take.
constexpr std::string_view kCardOnlyOptions[] = {
    "--cards", "--font", "--size",  "--offset", "--cut-lines", kSeries,
    kNumbered, kFirst,   kRegister, kAppend,    kLogo,
};

// Starts from a new ParsedCommand, so options already read are dropped and the caller gets only
// the action and the message.
ParsedCommand UsageError(std::string message) {
  ParsedCommand parsed;
  parsed.action = CliAction::kUsageError;
  parsed.usage_error = std::move(message);
  return parsed;
}

// Also serves as the test for known options: the parser handles the flags before calling it, so
// false there means an unknown name. A name accepted here needs its own branch in ParseCommandLine
// or an entry in kFieldOptions, or else its value is dropped without an error. Among the check
// options only --tombolino is a flag.
bool TakesValue(std::string_view name) {
  for (const FieldOption& option : kFieldOptions) {
    if (option.name == name) return true;
  }
  return name == kOutput || name == kPrinter || name == kSeries ||
         name == kFirst || name == kRegister || name == kLayout ||
         name == kLogo || (IsCheckOption(name) && name != kTombolino);
}

// Settles the series and the numbering of a card run. The order matters: CardsOfRun needs
// options.series, and --first is allowed only once a register has switched numbering on. On an
// error the options may be half changed, which does no harm as ParseCommandLine then returns a
// fresh result.
std::optional<std::string> CheckNight(CliOptions& options,
                                      const std::optional<std::string>& series,
                                      const std::optional<std::string>& first) {
  if (series) {
    // "1e9", "-4" and "3.0" are refused rather than read as the window reads
    // a field.
    const std::optional<uint64_t> n = WholeNumber(*series, 1, kMaxCliSeries);
    if (!n) {
      return Message(
          "--series \"{}\" non è un numero di serie valido: serve un numero "
          "intero da 1 a 166666.",
          ShownValue(*series));
    }
    // The cast fits, as the largest value accepted is 166666; that many serie make 999996 cards,
    // just within the 1000000 that --cards allows.
    options.series = static_cast<int32_t>(*n);
    // From here on the series alone give the size of the run; no count may remain in the text
    // field beside them.
    options.fields.card_count.clear();
  }
  // The register names every card by its serial.
  if (!options.register_path.empty()) options.numbered = true;
  if (first) {
    if (!options.numbered) {
      return Message("--first vale solo con --numbered o --register.");
    }
    const std::optional<uint64_t> k = WholeNumber(*first, 1, kMaxSerial);
    if (!k) {
      return Message(
          "--first \"{}\" non è un numero di cartella valido: serve un numero "
          "intero da 1 a 2147483647.",
          ShownValue(*first));
    }
    options.first_serial = static_cast<int64_t>(*k);
    // Kept apart from the serial itself, since "--first 1" must differ from no --first at all:
    // ContinueRegister refuses a given serial that is already taken but replaces the default one.
    options.first_given = true;
    // Worked out in 64 bits, so that a sum past the 32-bit maximum can be compared instead of
    // overflowing. "--first 100 --series 2" ends at 100 + 12 - 1 = 111; "--first 2147483647
    // --series 1" would end at 2147483652 and is refused.
    const int64_t last = *k + CardsOfRun(options) - 1;
    if (last > kMaxSerial) {
      return Message(
          "--first {}: l'ultima cartella avrebbe il numero {}, oltre il "
          "massimo di 2147483647.",
          ShownValue(*first), std::to_string(last));
    }
  }
  return std::nullopt;
}

// The values of a winners check's options, as given.
struct CheckValues {
  // Optional, so that an option given with an empty value differs from one not given. CheckCommand
  // relies on it: an empty --check is right beside --game and an error without it.
  std::optional<std::string> check;
  std::optional<std::string> drawn;
  std::optional<std::string> sold;
  std::optional<std::string> claim;
  std::optional<std::string> prize;
  std::optional<std::string> code;
  std::optional<std::string> game;
  std::optional<std::string> rules;
  std::optional<std::string> price;
  std::optional<std::string> shares;
  bool tombolino = false;
  std::string first_given;  // the first check option given
  std::string other;        // the first option given that is no check's
};

// Checks the form of the command before the values, and the rule set before whatever depends on
// it: the tombolino, the shares and the prize. Files are only named here; RunCheck opens the saved
// game or the register, and reads the draws from standard input when they are "-".
ParsedCommand CheckCommand(const CheckValues& values) {
  // One check option is enough to come here, so "--drawn 5" on its own ends with this message
  // rather than with one about missing cards.
  if (!values.check) {
    return UsageError(
        Message("{} va con --check REGISTRO.", values.first_given));
  }
  // Holds for the options that change no card as well: --verbose beside --check is refused too.
  if (!values.other.empty()) {
    return UsageError(
        Message("--check non fa cartelle e non va con {}.", values.other));
  }
  ParsedCommand parsed;
  parsed.action = CliAction::kCheck;
  CheckOptions& check = parsed.check;
  if (values.game) {
    // The saved game holds the register, the draws and the rules.
    if (!values.check->empty()) {
      return UsageError(
          Message("--game legge il registro dalla partita: si scrive --check "
                  "--game PARTITA, senza REGISTRO."));
    }
    if (values.drawn || values.sold || values.tombolino || values.rules) {
      return UsageError(
          Message("--game legge estratti, cartelle vendute, tombolino e regole "
                  "dalla partita: non va con --drawn, --sold, --tombolino o "
                  "--rules."));
    }
    // --code, --claim and --prize are not in these lists: they question a saved game as they do a
    // register.
    if (values.price || values.shares) {
      return UsageError(
          Message("--game legge il montepremi dalla partita: non va con "
                  "--price o --shares."));
    }
    if (values.game->empty()) {
      return UsageError(
          Message("--game vuole il nome del file della partita."));
    }
    // A game path that is not empty is the sign of this form, here and in CheckedNight, which is
    // why an empty name is refused above.
    check.game_path = *values.game;
  } else {
    if (!values.drawn) {
      return UsageError(
          Message("--check vuole anche --drawn, i numeri estratti."));
    }
    if (values.check->empty()) {
      return UsageError(Message("--check vuole il nome di un file."));
    }
    check.register_path = *values.check;
    check.drawn = *values.drawn;
  }
  check.tombolino = values.tombolino;
  if (values.rules) {
    const std::optional<RuleSetId> rules = RuleSetNamed(*values.rules);
    if (!rules) {
      return UsageError(Message("--rules {} non è un gioco: tombola o bingo90.",
                                QuotedValue(*values.rules)));
    }
    check.rules = *rules;
  }
  // Without --rules this is the default set, and so it is with --game, whose own rules are known
  // only once the file is read. The prize checks below therefore leave a saved game out.
  const RuleSet& set = RuleSetOf(check.rules);
  if (check.tombolino && !set.later) {
    return UsageError(
        Message("--tombolino non va con --rules {}: il gioco non ha un premio "
                "dopo l'ultimo.",
                set.name));
  }
  if (values.price) {
    // "1,50" for a card, "9,00/serie" for a strip of six.
    std::string_view text = *values.price;
    constexpr std::string_view kPerStrip = "/serie";
    // "9,00/serie" sets per_strip and leaves "9,00" to be read as the amount; "1,50" is read
    // whole, as the price of one card.
    check.pot.per_strip = text.ends_with(kPerStrip);
    if (check.pot.per_strip) text.remove_suffix(kPerStrip.size());
    const std::optional<Cents> price = ReadAmount(text);
    if (!price) {
      return UsageError(
          Message("--price {} non è un prezzo: scrivi quello di una cartella, "
                  "come 1,50, o di una serie, come 9,00/serie.",
                  QuotedValue(*values.price)));
    }
    check.pot.price = *price;
  }
  if (values.shares) {
    // Read against the rule set chosen above, because the names of the prizes that can have a
    // share depend on it.
    SharesReading reading = ParseShares(*values.shares, set);
    if (!reading.error.empty()) {
      return UsageError(Message("--shares: {}.", reading.error));
    }
    check.pot.shares = std::move(reading.shares);
  }
  // Only the error is used here, so that bad numbers are refused before any file is opened;
  // CheckedNight parses the same text again for the numbers. With --game the text is empty, and
  // "-" has to wait until standard input is read.
  if (!check.drawn.empty() && check.drawn != kStandardStream) {
    const DrawnNumbers numbers = ParseDrawnNumbers(check.drawn);
    if (!numbers.error.empty()) {
      return UsageError(Message("--drawn: {}", numbers.error));
    }
  }
  if (values.sold) {
    SoldScheduleReading reading = ParseSoldSchedule(*values.sold);
    if (!reading.error.empty()) {
      return UsageError(Message("--sold: {}", reading.error));
    }
    // An empty list is every card, as without the option; commas without
    // a serial are a slip, and would otherwise stand for the whole register.
    if (reading.lists.front().sold.all() &&
        values.sold->find_first_not_of(" \t\n\r\v\f") != std::string::npos) {
      return UsageError(
          Message("--sold {} non nomina nessuna cartella: scrivi le cartelle "
                  "vendute, come 1-60, 73.",
                  QuotedValue(*values.sold)));
    }
    // The first list is in play from the start and the others from their own draw on: CheckedNight
    // gives the first one draw 0. In "1-60, 181-240@10" the cards from 181 to 240 join after the
    // tenth draw. Taking front() relies on a reading without an error holding at least one list.
    check.sold = std::move(reading.lists.front().sold);
    check.sold_later.assign(reading.lists.begin() + 1, reading.lists.end());
  }
  if (values.claim) {
    const std::optional<uint64_t> serial =
        WholeNumber(*values.claim, 1, kMaxSerial);
    if (!serial) {
      return UsageError(
          Message("--claim {} non è un numero di cartella: serve un numero "
                  "intero da 1 a 2147483647.",
                  QuotedValue(*values.claim)));
    }
    // Fits in 32 bits, as WholeNumber has refused 0 and whatever lies above 2147483647.
    check.claim = static_cast<uint32_t>(*serial);
  }
  if (values.code) {
    if (!values.claim) {
      return UsageError(Message("--code va con --claim CARTELLA."));
    }
    // An empty code is how Check knows that none was given, so letting one through would skip the
    // comparison with the register without a word.
    if (values.code->empty()) {
      return UsageError(Message(
          "--code vuole il codice stampato sulla cartella, come K7F2-QX9M."));
    }
    check.code = *values.code;
  }
  if (values.prize) {
    if (!values.claim) {
      return UsageError(Message("--prize va con --claim CARTELLA."));
    }
    check.prize = PrizeNamed(*values.prize);
    // A saved game's own rules judge the prize named, when it is one.
    if (!check.prize ||
        (check.game_path.empty() && !PlaysPrize(set, *check.prize))) {
      // The names as the option takes them, the last one apart: "ambo,
      // terno, ..." and "tombolino".
      std::string names;
      // Collects the names before the last, which the sentence joins with "o". For bingo90 that
      // gives "one-line, two-lines" here and "full-house" apart.
      for (const Prize prize : set.prizes_with_later) {
        if (prize == set.prizes_with_later.back()) break;
        if (!names.empty()) names += ", ";
        names += PrizeName(prize);
      }
      const std::string shown = QuotedValue(*values.prize);
      const char* last = PrizeName(set.prizes_with_later.back());
      return UsageError(
          set.id == RuleSetId::kTombola
              ? Message("--prize {} non è un premio della tombola: {} o {}.",
                        shown, names, last)
              : Message("--prize {} non è un premio del bingo 90: {} o {}.",
                        shown, names, last));
    }
    // In a rule set without a later prize, set.later is empty and equals no prize, so this can
    // only stop the tombolino. It is a separate case because the name is right and only the flag
    // is lacking.
    if (*check.prize == set.later && !check.tombolino &&
        check.game_path.empty()) {
      return UsageError(
          Message("--prize tombolino vuole anche --tombolino: senza, la "
                  "partita non lo gioca."));
    }
  }
  return parsed;
}

}  // namespace

// Given twice, an option keeps its last value. --help, --version and --layouts return at once, so
// what follows them is not looked at, while a mistake before them is still reported: "--help --x"
// shows the help, "--x --help" is an error.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommand parsed;
  FieldTexts& fields = parsed.options.fields;
  std::optional<std::string> cards;
  std::optional<std::string> output;
  std::optional<std::string> printer;
  std::optional<std::string> series;
  std::optional<std::string> first;
  std::optional<std::string> register_path;
  // Names seen so far, needed after the loop to find options that do not go with --tabellone.
  // std::less<> lets contains() look up a string_view without making a string.
  std::set<std::string, std::less<>> given;
  CheckValues check_values;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.action = CliAction::kHelp;
      return parsed;
    }
    if (arg == "--version") {
      parsed.action = CliAction::kVersion;
      return parsed;
    }
    if (arg == "--layouts") {
      parsed.action = CliAction::kLayouts;
      return parsed;
    }
    // Anything that does not begin with two dashes is refused, and so is "--" alone: there are no
    // positional arguments, and -h, handled above, is the one short option.
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      return UsageError(Message("argomento inatteso \"{}\".", ShownValue(arg)));
    }

    // Only the first "=" splits, so "--header=a=b" has the value "a=b". "--header=" has an empty
    // value, which is not a missing one and does not take the next argument.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) value = arg.substr(equals + 1);
    // The first name of each kind is kept for the messages of CheckCommand, and a name in
    // first_given is also what sends the command there.
    std::string& first_of_kind =
        IsCheckOption(name) ? check_values.first_given : check_values.other;
    if (first_of_kind.empty()) first_of_kind = name;

    if (name == kCutLines || name == "--verbose" || name == kNumbered ||
        name == kBoard || name == kAppend || name == kTombolino ||
        name == kPdfa) {
      // "--append=" is refused too, since an empty value is still a value.
      if (value) {
        return UsageError(
            Message("l'opzione {} non vuole un valore.", ShownValue(name)));
      }
      given.insert(name);
      if (name == kCutLines) {
        fields.cut_lines = 1;
      } else if (name == kNumbered) {
        parsed.options.numbered = true;
      } else if (name == kBoard) {
        parsed.options.board = true;
      } else if (name == kAppend) {
        parsed.options.append = true;
      } else if (name == kTombolino) {
        check_values.tombolino = true;
      } else if (name == kPdfa) {
        parsed.options.pdfa = true;
      } else {
        // Reached by --verbose alone. A flag added to the condition above needs a branch of its
        // own before this one, or it would switch this on.
        parsed.options.verbose = true;
      }
      continue;
    }
    if (!TakesValue(name)) {
      return UsageError(
          Message("opzione sconosciuta \"{}\".", ShownValue(name)));
    }
    // "--check --game PARTITA": the register is the saved game's.
    if (!value && name == kCheck && i + 1 < args.size() &&
        args[i + 1].starts_with(kGame) &&
        (args[i + 1].size() == kGame.size() ||
         args[i + 1][kGame.size()] == '=')) {
      // The index stays where it is, so the next turn reads --game as an option. The test wants
      // the exact name or "--game=" after --check; "--check --games" takes "--games" as the
      // register's name.
      value = "";
    }
    if (!value) {
      if (i + 1 == args.size()) {
        return UsageError(Message("l'opzione {} vuole un valore.", name));
      }
      // The next argument is taken whatever it looks like, which lets "--output -" work; it also
      // means that "--header --help" prints "--help" as the header and shows no help.
      value = args[++i];
    }

    given.insert(name);
    if (name == kCheck) {
      check_values.check = *value;
    } else if (name == kGame) {
      check_values.game = *value;
    } else if (name == kRules) {
      check_values.rules = *value;
    } else if (name == kPrice) {
      check_values.price = *value;
    } else if (name == kShares) {
      check_values.shares = *value;
    } else if (name == kDrawn) {
      check_values.drawn = *value;
    } else if (name == kSold) {
      check_values.sold = *value;
    } else if (name == kClaim) {
      check_values.claim = *value;
    } else if (name == kPrize) {
      check_values.prize = *value;
    } else if (name == kCode) {
      check_values.code = *value;
    } else if (name == kOutput) {
      output = *value;
    } else if (name == kPrinter) {
      printer = *value;
    } else if (name == kSeries) {
      series = *value;
    } else if (name == kFirst) {
      first = *value;
    } else if (name == kRegister) {
      register_path = *value;
    } else if (name == kLayout) {
      if (value->empty()) {
        return UsageError(
            Message("--layout vuole il nome di un'impaginazione (--layouts le "
                    "elenca) o un file."));
      }
      parsed.options.layout = *value;
    } else if (name == kLogo) {
      if (value->empty()) {
        return UsageError(Message("--logo vuole il nome di un file."));
      }
      parsed.options.logo_path = *value;
    } else {
      for (const FieldOption& option : kFieldOptions) {
        if (option.name == name) fields.*option.value = *value;
      }
      // Kept beside the field so that a count given can be told from none: "--cards=" is reported
      // as a count that makes no cards, not as a missing option.
      if (name == "--cards") cards = *value;
    }
  }

  // Comes before the rules on cards and destination, because a winners check has neither.
  if (!check_values.first_given.empty()) return CheckCommand(check_values);
  // The board needs no number of cards, so the tests for --cards and --series are skipped; the
  // destination is still required below.
  if (parsed.options.board) {
    for (const std::string_view option : kCardOnlyOptions) {
      if (given.contains(option)) {
        return UsageError(Message(
            "--tabellone stampa solo il tabellone e non va con {}.", option));
      }
    }
  } else if (series && cards) {
    return UsageError(
        Message("--series e --cards non vanno insieme: le serie fanno sei "
                "cartelle l'una."));
  } else if (!cards && !series) {
    return UsageError(
        Message("manca --cards, il numero di cartelle (o --series, il numero "
                "di serie)."));
  }
  // Equal means both or neither, and both cases are wrong. An empty "--output=" counts as given
  // and gets its own message below.
  if (output.has_value() == printer.has_value()) {
    return UsageError(Message(
        "serve una sola destinazione: --output FILE oppure --printer NOME."));
  }
  if (output) {
    if (output->empty()) {
      return UsageError(Message("--output vuole il nome di un file."));
    }
    parsed.options.destination = Destination::kPdfFile;
    parsed.options.output_path = *output;
  } else {
    parsed.options.destination = Destination::kPrinter;
    if (printer->empty()) {
      return UsageError(
          Message("--printer vuole il nome di una coda, o \"default\" per la "
                  "stampante predefinita."));
    }
    parsed.options.printer_name = *printer;
  }
  // This limit and the next come before CheckNight, which calls CardsOfRun and so casts the count
  // to a whole number. "0.5" stops here, while "3.5" passes and makes three cards.
  if (cards && CardsForCount(*cards) < 1.0) {
    return UsageError(Message(
        "--cards \"{}\" non fa nessuna cartella: serve un numero da 1 in su.",
        ShownValue(*cards)));
  }
  if (cards && CardsForCount(*cards) > kMaxCliCards) {
    return UsageError(
        Message("--cards \"{}\" chiede troppe cartelle: al massimo 1000000 "
                "per volta.",
                ShownValue(*cards)));
  }
  if (register_path) {
    if (register_path->empty()) {
      return UsageError(Message("--register vuole il nome di un file."));
    }
    if (*register_path == kStandardStream) {
      return UsageError(
          Message("--register - non va: il registro si scrive in un file, che "
                  "prende il posto del vecchio solo a lavoro finito (./- per "
                  "un file di nome \"-\")."));
    }
    // Must be set before CheckNight, which switches numbering on when there is a register and
    // would otherwise refuse --first without --numbered.
    parsed.options.register_path = *register_path;
  }
  if (parsed.options.append && !register_path) {
    return UsageError(Message("--append vale solo con --register FILE."));
  }
  // Runs last because the check on the final serial needs the count, the series and the register
  // already in place.
  if (const auto error = CheckNight(parsed.options, series, first)) {
    return UsageError(*error);
  }
  return parsed;
}

// The board is asked first and makes no cards; then a positive series outweighs the count field.
// Two serie give 12 and the count "3.5" gives 3. The 64-bit six keeps the product from being
// worked out in 32 bits.
int64_t CardsOfRun(const CliOptions& options) {
  if (options.board) return 0;
  if (options.series > 0) return int64_t{6} * options.series;
  return static_cast<int64_t>(CardsForCount(options.fields.card_count));
}

// Tells whether the register and the PDF would be the same file, in which case one would replace
// the other. Without a register, or when printing, there is nothing to compare.
bool RegisterNamesOutput(const CliOptions& options) {
  if (options.register_path.empty() ||
      options.destination != Destination::kPdfFile) {
    return false;
  }
  struct stat a {};
  struct stat b {};
  if (stat(options.register_path.c_str(), &a) == 0 &&
      stat(options.output_path.c_str(), &b) == 0) {
    // Device and inode together identify a file, so two different names are matched even through a
    // symbolic or hard link.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }
  // Neither exists yet, or one does not: the resolved paths tell.
  std::error_code error;
  // weakly_canonical accepts a path whose last parts do not exist yet: it resolves the part that
  // exists and tidies the rest, so "a.pdf" and "./a.pdf" come out the same.
  const auto resolved = [&error](const std::string& path) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path),
                                             error);
  };
  const std::filesystem::path register_path = resolved(options.register_path);
  const std::filesystem::path output_path = resolved(options.output_path);
  return register_path == output_path ||
         options.register_path == options.output_path;
}

// Call it with options that ParseCommandLine accepted and the continuation of the register they
// name. If the register ends at 60, the new cards start at 61; "--first 100" is kept and leaves 61
// to 99 unused, and "--first 50" is refused. A message means that the run must not go on, as the
// options may already be changed.
std::optional<std::string> ContinueRegister(CliOptions& options,
                                            const RegisterContinuation& next) {
  if (options.first_given && options.first_serial < next.first_serial) {
    return Message(
        "--first {}: il registro {} ha già cartelle fino al numero {}; con "
        "--append si continua da {} in su.",
        std::to_string(options.first_serial), ShownValue(options.register_path),
        std::to_string(next.first_serial - 1),
        std::to_string(next.first_serial));
  }
  if (!options.first_given) options.first_serial = next.first_serial;
  options.first_series = next.first_series;
  // CheckNight tested this limit with the serial known before the register was read, so it is
  // tested again. Twelve cards from 2147483640 would end at 2147483651 and are refused.
  const int64_t last = options.first_serial + CardsOfRun(options) - 1;
  if (last > kMaxSerial) {
    return Message(
        "--append: l'ultima cartella avrebbe il numero {}, oltre il massimo "
        "di 2147483647.",
        std::to_string(last));
  }
  return std::nullopt;
}

// Limits, defaults and exit statuses stand here as plain text, such as 1000000 cards, 166666 serie
// and status 3 for a refused claim, so a change to the constants or the parser has to be repeated
// here. The text begins with a std::string so that + joins strings.
std::string UsageText() {
  // Every form of the command on one line of its own, each beginning with
  // the program's name: help2man makes the manual page's synopsis of them.
  return std::string("Uso: ") + kCliName +
         " (--cards NUMERO | --series N | --tabellone) DESTINAZIONE "
         "[opzioni]\n"
         "  o: " +
         kCliName +
         " --check REGISTRO --drawn NUMERI [--rules GIOCO] [--sold CARTELLE]\n"
         "     [--tombolino] [--price PREZZO] [--shares QUOTE]\n"
         "  o: " +
         kCliName +
         " --check REGISTRO --drawn NUMERI --claim CARTELLA [--prize PREMIO]\n"
         "     [--code CODICE]\n"
         "  o: " +
         kCliName +
         " --check --game PARTITA [--claim CARTELLA [--prize PREMIO]]\n"
         "\n"
         "DESTINAZIONE è --output FILE oppure --printer NOME.\n"
         "\n"
         "Genera le cartelle della tombola come un clic su \"Genera\": tre "
         "per\n"
         "pagina A4, in un file PDF o su una stampante, o con --layout in "
         "un'altra\n"
         "impaginazione. Ogni valore è letto come il campo corrispondente "
         "della\n"
         "finestra.\n"
         "\n"
         "  --cards NUMERO     numero di cartelle (\"Numero cartelle:\"); 3.5 "
         "fa 3\n"
         "                     cartelle, 2,5 ne fa 2; al massimo 1000000\n"
         "  --header TESTO     intestazione di ogni cartella (vuota se manca)\n"
         "  --font NOME        font dei numeri (\"Times New Roman\")\n"
         "  --size PUNTI       dimensione dei numeri in punti (24)\n"
         "  --offset DECIMI    scostamento verticale dei numeri in decimi di\n"
         "                     millimetro (170)\n"
         "  --cut-lines        stampa le linee di taglio\n"
         "  --series N         N serie da sei cartelle, che insieme hanno "
         "ogni\n"
         "                     numero da 1 a 90 una volta; due pagine per "
         "serie,\n"
         "                     una con --layout serie-a4; da 1 a 166666, al "
         "posto\n"
         "                     di --cards\n"
         "  --numbered         stampa su ogni cartella il suo numero (\"N. "
         "12\",\n"
         "                     con le serie \"Serie 3 - N. 12\")\n"
         "  --first K          numero della prima cartella (1), con "
         "--numbered\n"
         "                     o --register\n"
         "  --register FILE    scrive il registro delle cartelle (CSV: "
         "cartella,\n"
         "                     serie, riga1, riga2, riga3) e le numera\n"
         "  --append           con --register, aggiunge le cartelle al "
         "registro che\n"
         "                     c'è già: i numeri continuano dall'ultimo, le "
         "righe\n"
         "                     di prima restano come sono\n"
         "  --layout NOME      impaginazione delle cartelle e del tabellone "
         "(classica:\n"
         "                     tre per A4); NOME è una di --layouts, o il "
         "file di\n"
         "                     un'impaginazione; serie-a4 mette una serie "
         "per foglio\n"
         "  --layouts          elenca le impaginazioni: nome, carta, cartelle "
         "per\n"
         "                     foglio, descrizione\n"

         "  --logo FILE        immagine PNG, JPEG o SVG stampata a sinistra\n"
         "                     nell'intestazione di ogni cartella\n"
         "  --tabellone        stampa il tabellone (1-90) e, a pagina 2, i 90\n"
         "                     numeri da ritagliare per il sacchetto; "
         "--header\n"
         "                     va sopra il tabellone\n"
         "  --output FILE      scrive un file PDF, che prende il posto del "
         "vecchio\n"
         "                     solo a lavoro finito; \"-\" lo manda sullo "
         "standard\n"
         "                     output, man mano (lì senza questa garanzia)\n"
         "  --printer NOME     stampa sulla coda CUPS NOME; \"default\" è la\n"
         "                     stampante predefinita del sistema\n"
         "  --pdfa             il PDF è un PDF/A-1b, per la tipografia e "
         "l'archivio\n"
         "                     (profilo di colore sRGB, metadati XMP)\n"
         "  --verbose          a lavoro finito dice che cosa ha fatto\n"
         "  --check REGISTRO   dice chi ha vinto: legge il registro delle "
         "cartelle e\n"
         "                     scrive in CSV sullo standard output, per ogni "
         "premio\n"
         "                     vinto, l'estrazione, il numero e le cartelle\n"
         "  --drawn NUMERI     con --check, i numeri estratti nell'ordine, "
         "separati\n"
         "                     da spazi o virgole; \"-\" li legge dallo "
         "standard input\n"
         "  --sold CARTELLE    con --check, le cartelle vendute, le sole che "
         "vincono:\n"
         "                     numeri e intervalli come \"1-60, 73, 80-85\" "
         "(tutte\n"
         "                     se manca o è vuoto); \"181-240@10\" entrano "
         "in gioco\n"
         "                     dopo la decima estrazione\n"
         "  --game PARTITA     con --check, al posto di REGISTRO: registro, "
         "estratti,\n"
         "                     cartelle in gioco e premi dalla partita "
         "salvata del\n"
         "                     tabellone (partita.json)\n"
         "  --rules GIOCO      con --check, le regole: tombola (ambo, terno,\n"
         "                     quaterna, cinquina, tombola) o bingo90 "
         "(one-line,\n"
         "                     two-lines, full-house: una riga, due righe "
         "della\n"
         "                     stessa cartella, tutte e tre); tombola se "
         "manca\n"
         "  --price PREZZO     con --check, il prezzo di una cartella (1,50) "
         "o di\n"
         "                     una serie da sei (9,00/serie): ogni premio "
         "dice in\n"
         "                     più, nella colonna importi, quanto va a "
         "ogni\n"
         "                     cartella del montepremi delle cartelle in "
         "gioco\n"
         "  --shares QUOTE     con --check, la parte di ogni premio, in "
         "percentuale o\n"
         "                     in euro: \"ambo=10%, tombola=50,00\"; senza, "
         "tombola\n"
         "                     10, 15, 20, 25 e 30%, bingo90 20, 30 e 50%; "
         "il resto\n"
         "                     di una divisione va alla cartella col numero "
         "più basso\n"
         "  --tombolino        con --check, si gioca anche il tombolino, la "
         "seconda\n"
         "                     tombola\n"
         "  --claim CARTELLA   con --check, giudica chi chiama un premio: dice "
         "in una\n"
         "                     frase se la cartella vince, è in ritardo, non "
         "ha il\n"
         "                     premio, non è venduta o non c'è\n"
         "  --prize PREMIO     con --claim, il premio chiamato: ambo, terno, "
         "quaterna,\n"
         "                     cinquina, tombola o tombolino; col bingo90 "
         "one-line\n"
         "                     (linea), two-lines (due-linee) o full-house\n"
         "                     (cartella-piena); senza, il più alto che la\n"
         "                     cartella ha\n"
         "  --code CODICE      con --claim, il codice stampato sulla cartella "
         "(come\n"
         "                     K7F2-QX9M): se non è quello del registro, la "
         "cartella\n"
         "                     è falsa\n"
         "  --help             mostra questo aiuto\n"
         "  --version          mostra la versione\n"
         "\n"
         "Le opzioni accettano anche la forma --opzione=valore.\n"
         "\n"
         "Stato di uscita:\n"
         "  0    riuscito\n"
         "  1    errore durante il lavoro (con --check: registro illeggibile "
         "o\n"
         "       guasto)\n"
         "  2    errore nella riga di comando\n"
         "  3    con --claim: la cartella non vince (o è falsa)\n"
         "  129  interrotto con SIGHUP\n"
         "  130  interrotto con Ctrl-C (SIGINT)\n"
         "  143  interrotto con SIGTERM\n"
         "\n"
         "Un lavoro interrotto è scartato: il file PDF resta com'era e la "
         "stampante\n"
         "non riceve niente. Un secondo segnale esce subito, senza lasciare "
         "file a\n"
         "metà.\n";
}

namespace {

// The description of a layout that comes with the program, in the language
// of the messages; a layout of the user's own keeps its own words.
std::string ShownDescription(const std::string& description) {
  // Compared by exact text: if a shipped description changes and this table does not, the layout
  // falls through to the last line and is shown in its own words. Not static, so the messages are
  // made in the language in force at the call.
  const std::pair<std::string_view, std::string> shipped[] = {
      {"Tre cartelle per foglio A4, come la finestra",
       Message("Tre cartelle per foglio A4, come la finestra")},
      {"Due cartelle per foglio A5", Message("Due cartelle per foglio A5")},
      {"Una cartella per cartoncino A6, orizzontale",
       Message("Una cartella per cartoncino A6, orizzontale")},
      {"Tre cartelle per foglio US Letter",
       Message("Tre cartelle per foglio US Letter")},
      {"Sei cartelle per foglio A4: una serie intera per foglio",
       Message("Sei cartelle per foglio A4: una serie intera per foglio")},
  };
  for (const auto& [italian, said] : shipped) {
    if (description == italian) return said;
  }
  return ShownValue(description);
}

}  // namespace

// Works in two passes, because a column's width is known only when its longest cell has been seen:
// the first makes the cells and measures them, the second pads and joins them. An empty list gives
// an empty text.
std::string LayoutListText(const std::vector<SheetLayout>& layouts) {
  // Tenths of a millimetre as millimetres, with a decimal comma in Italian
  // and a point in English when needed.
  const char* point = MessageLanguage() == Language::kEnglish ? "." : ",";
  // 2100 becomes "210" and 2159 becomes "215,9", or "215.9" in English; a zero tenth is left out.
  const auto mm = [point](int32_t units) {
    std::string text = std::to_string(units / 10);
    if (units % 10 != 0) text += point + std::to_string(units % 10);
    return text;
  };
  struct Row {
    std::string name, paper, cards, description;
  };
  std::vector<Row> rows;
  size_t name_width = 0;
  size_t paper_width = 0;
  size_t cards_width = 0;
  for (const SheetLayout& layout : layouts) {
    Row row{ShownValue(layout.name, 40),
            ShownValue(layout.paper.media, 20) + " " + mm(layout.paper.width) +
                "x" + mm(layout.paper.height) + " mm",
            Message("{} per foglio", std::to_string(layout.cards_per_sheet())),
            ShownDescription(layout.description)};
    // Measured on the finished cells, since escaping and translation can change their length. The
    // description has no width because it is the last column and gets no padding.
    name_width = std::max(name_width, row.name.size());
    paper_width = std::max(paper_width, row.paper.size());
    cards_width = std::max(cards_width, row.cards.size());
    rows.push_back(std::move(row));
  }
  std::string text;
  // The width must be the column's maximum, which keeps the unsigned subtraction from wrapping
  // below zero. The 2 is the gap between columns: with a width of 8, a cell of 2 characters is
  // followed by 8 spaces.
  const auto padded = [](const std::string& cell, size_t width) {
    return cell + std::string(width - cell.size() + 2, ' ');
  };
  for (const Row& row : rows) {
    text += padded(row.name, name_width) + padded(row.paper, paper_width) +
            padded(row.cards, cards_width) + row.description + "\n";
  }
  return text;
}

// Lets an error about a field name the option that filled it. An empty result means that no option
// is to blame, and RunErrorLine then leaves that part out.
std::string OptionForField(Field field) {
  switch (field) {
    case Field::kSize:
      return "--size";
    case Field::kOffset:
      return "--offset";
    case Field::kNone:
      break;
  }
  return {};
}

std::string RunErrorLine(const RunError& error) {
  // An error tied to Field::kSize reads "errore in --size", so the user sees which option to
  // correct; one with no field gets the shorter form.
  const std::string option = OptionForField(error.field());
  // Whatever a message echoes reaches the terminal escaped.
  const std::string shown = ShownValue(error.what(), std::string::npos);
  if (option.empty()) return Message("{}: errore: {}", kCliName, shown);
  return Message("{}: errore in {}: {}", kCliName, option, shown);
}

// Escapes the finished sentence without cutting it, so text that a caller received from elsewhere,
// such as the parsing errors CheckedNight passes on, is covered as well.
std::string UsageErrorLine(const std::string& message) {
  return Message("{}: errore: {} Vedere {} --help.", kCliName,
                 ShownValue(message, std::string::npos), kCliName);
}

std::string WarningLine(const std::string& warning) {
  return Message("{}: attenzione: {}", kCliName, warning);
}

}  // namespace cartelle
