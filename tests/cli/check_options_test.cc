// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace cartelle {
namespace {

using Args = std::vector<std::string>;

// Feeds argument lists straight to ParseCommandLine, without starting the program, and inspects
// the ParsedCommand that comes back. Accepted checks must carry kCheck and the values in
// parsed.check, while refused ones must carry a message naming the option or value at fault. The
// tables of cases run from a bare register and drawn numbers to sold cards, claims and prizes, and
// the last test looks for the same options in the help text.
TEST(ParseCheck, TakesTheRegisterAndTheDrawnNumbersInEitherSpelling) {
  struct Case {
    Args args;
    std::string register_path;
    std::string drawn;
  };
  // The drawn text comes back as typed, separators included, and "-" and the empty string are
  // accepted values. A value may also start with a dash: "-r.csv" after --check is the path, not
  // an unknown option.
  const Case cases[] = {
      {{"--check", "registro.csv", "--drawn", "45 3,90"},
       "registro.csv",
       "45 3,90"},
      {{"--drawn=-", "--check=/tmp/r.csv"}, "/tmp/r.csv", "-"},
      {{"--check", "-r.csv", "--drawn", ""}, "-r.csv", ""},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.args);
    // The fatal form stops here on a refusal, so the fields below are read only from an accepted
    // check.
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
  // Although the drawn numbers are stored as text, they are validated during parsing: "4 91" fails
  // on its second number and "4 8 4" on the repeated 4. Options that make or print cards conflict
  // with a check whichever comes first.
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
    // Only a fragment is compared, so the rest of the sentence can be reworded without touching
    // the table.
    EXPECT_NE(parsed.usage_error.find(c.message_part), std::string::npos)
        << parsed.usage_error;
  }
}

TEST(ParseCheck, TakesSoldCardsTheTombolinoAndAClaim) {
  const ParsedCommand parsed = ParseCommandLine(
      {"--check", "r.csv", "--drawn", "4 5", "--sold", "80-85, 1-60,73",
       "--tombolino", "--claim=2147483647", "--prize", "tombolino"});
  ASSERT_EQ(parsed.action, CliAction::kCheck) << parsed.usage_error;
  EXPECT_EQ(parsed.check.sold.Text(), "1-60, 73, 80-85");
  EXPECT_TRUE(parsed.check.tombolino);
  EXPECT_EQ(parsed.check.claim, 2147483647u);
  EXPECT_EQ(parsed.check.prize, Prize::kTombolino);

  const ParsedCommand plain = ParseCommandLine(
      {"--claim", "12", "--check", "r.csv", "--drawn", "-", "--sold="});
  ASSERT_EQ(plain.action, CliAction::kCheck) << plain.usage_error;
  EXPECT_TRUE(plain.check.sold.all());
  EXPECT_FALSE(plain.check.tombolino);
  EXPECT_EQ(plain.check.claim, 12u);
  EXPECT_EQ(plain.check.prize, std::nullopt);
  EXPECT_EQ(plain.check.rules, RuleSetId::kTombola);

  // Bingo's prizes by their ids or their Italian names.
  for (const auto& [name, prize] :
       {std::pair{"two-lines", Prize::kTwoLines},
        std::pair{"cartella-piena", Prize::kFullHouse}}) {
    const ParsedCommand bingo =
        ParseCommandLine({"--check", "r.csv", "--drawn", "4", "--rules=bingo90",
                          "--claim", "3", "--prize", name});
    ASSERT_EQ(bingo.action, CliAction::kCheck) << bingo.usage_error;
    EXPECT_EQ(bingo.check.rules, RuleSetId::kBingo90);
    EXPECT_EQ(bingo.check.prize, prize);
  }
}

// Sold cards that join later carry the draw after which they play; a saved
// game stands for the register, the draws and the rules.
TEST(ParseCheck, TakesCardsThatJoinLaterAndASavedGame) {
  const ParsedCommand later = ParseCommandLine(
      {"--check", "r.csv", "--drawn", "4 5", "--sold", "1-180, 181-240@10"});
  ASSERT_EQ(later.action, CliAction::kCheck) << later.usage_error;
  EXPECT_EQ(later.check.sold.Text(), "1-180");
  EXPECT_EQ(later.check.sold_later,
            (std::vector<SoldFrom>{{10, ParseSoldCards("1-240").sold}}));

  for (const Args& args :
       {Args{"--check", "--game", "partita.json", "--claim", "7"},
        Args{"--check", "--game=partita.json", "--claim", "7"},
        Args{"--claim", "7", "--check=", "--game", "partita.json"}}) {
    const ParsedCommand game = ParseCommandLine(args);
    ASSERT_EQ(game.action, CliAction::kCheck) << game.usage_error;
    EXPECT_EQ(game.check.game_path, "partita.json");
    EXPECT_EQ(game.check.register_path, "");
    EXPECT_EQ(game.check.claim, 7u);
  }
  const struct {
    Args args;
    std::string message_part;
  } cases[] = {
      {{"--check", "r.csv", "--game", "p.json"}, "senza REGISTRO"},
      {{"--check", "--game", "p.json", "--drawn", "4"}, "non va con --drawn"},
      {{"--check", "--game", "p.json", "--tombolino"}, "non va con --drawn"},
      {{"--check", "--game", ""}, "--game vuole il nome del file"},
      {{"--game", "p.json"}, "--game va con --check"},
      {{"--check", "r.csv", "--drawn", "1", "--sold", "1-5@90"},
       "dopo la @ va l'estrazione, da 0 a 89"},
      {{"--check", "r.csv", "--drawn", "1", "--sold", "1-5@"}, "\"1-5@\""},
      {{"--check", "r.csv", "--drawn", "1", "--sold", "6-9@3"},
       "non hanno cartelle in gioco dall'inizio"},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, CliAction::kUsageError) << c.message_part;
    EXPECT_NE(parsed.usage_error.find(c.message_part), std::string::npos)
        << parsed.usage_error;
  }
}

TEST(ParseCheck, ABadClaimPrizeOrSoldListIsAUsageError) {
  const Args check = {"--check", "r.csv", "--drawn", "1"};
  struct Case {
    Args more;
    std::string message_part;
  };
  const Case cases[] = {
      {{"--sold", "60-1"}, "--sold: le cartelle vendute \"60-1\": "},
      {{"--sold", "1-6x"}, "--sold: le cartelle vendute \"1-6x\""},
      {{"--sold", "0"}, "si contano da 1"},
      {{"--claim", "0"}, "--claim \"0\" non è un numero di cartella"},
      {{"--sold", ","}, "--sold \",\" non nomina nessuna cartella"},
      {{"--sold", " , ,"}, "non nomina nessuna cartella"},
      {{"--sold", "2147483648"}, "il numero più alto di una cartella è "},
      {{"--claim", "2147483648"}, "--claim \"2147483648\""},
      {{"--claim", "4294967296"}, "--claim \"4294967296\""},
      {{"--claim", "-3"}, "--claim \"-3\""},
      {{"--claim", ""}, "--claim \"\""},
      {{"--prize", "ambo"}, "--prize va con --claim"},
      {{"--claim", "5", "--prize", "Tombol"},
       "--prize \"Tombol\" non è un premio"},
      {{"--claim", "5", "--prize", "tombolino"},
       "--prize tombolino vuole anche --tombolino"},
      {{"--tombolino=si"}, "--tombolino non vuole un valore"},
      {{"--claim"}, "--claim vuole un valore"},
      {{"--code", "K7F2-QX9M"}, "--code va con --claim"},
      {{"--claim", "5", "--code", ""}, "--code vuole il codice stampato"},
      {{"--rules", "bingo"}, "--rules \"bingo\" non è un gioco"},
      {{"--rules", "bingo90", "--tombolino"},
       "--tombolino non va con --rules bingo90"},
      {{"--rules", "bingo90", "--claim", "5", "--prize", "ambo"},
       "--prize \"ambo\" non è un premio del bingo 90: one-line, two-lines o "
       "full-house."},
      {{"--claim", "5", "--prize", "one-line"},
       "--prize \"one-line\" non è un premio della tombola"},
  };
  for (const Case& c : cases) {
    Args args = check;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const ParsedCommand parsed = ParseCommandLine(args);
    EXPECT_EQ(parsed.action, CliAction::kUsageError) << c.message_part;
    EXPECT_NE(parsed.usage_error.find(c.message_part), std::string::npos)
        << parsed.usage_error;
  }
  // A check's options without the check, and with options that make cards.
  const Case alone[] = {
      {{"--claim", "5"}, "--claim va con --check REGISTRO"},
      {{"--tombolino", "--cards", "3", "--output", "a.pdf"},
       "--tombolino va con --check REGISTRO"},
      {{"--sold", "1-5", "--series", "2", "--output", "a.pdf"},
       "--sold va con --check REGISTRO"},
  };
  for (const Case& c : alone) {
    const ParsedCommand parsed = ParseCommandLine(c.more);
    EXPECT_NE(parsed.usage_error.find(c.message_part), std::string::npos)
        << parsed.usage_error;
  }
}

// The English help is the Italian one translated: the same options, each
// said once in its list.
TEST(ParseCheck, TheEnglishHelpHasEveryOptionOfTheItalianOne) {
  const auto options = [](const std::string& text) {
    std::set<std::string> found;
    for (size_t at = text.find("--"); at != std::string::npos;
         at = text.find("--", at + 2)) {
      size_t end = at + 2;
      while (end < text.size() &&
             (std::islower(static_cast<unsigned char>(text[end])) ||
              text[end] == '-')) {
        ++end;
      }
      found.insert(text.substr(at, end - at));
    }
    // "--opzione=valore", "--option=value": the form, said in each.
    found.erase("--opzione");
    found.erase("--option");
    return found;
  };
  const std::string english = UsageText(Language::kEnglish);
  EXPECT_EQ(options(english), options(UsageText()));
  EXPECT_EQ(UsageText(Language::kItalian), UsageText());
  EXPECT_TRUE(english.starts_with("Usage: cartelle-cli")) << english;
  for (const char* word : {"cartelle vendute", "estrazione", "vince"}) {
    EXPECT_EQ(english.find(word), std::string::npos) << word;
  }
}

TEST(ParseCheck, HelpListsTheCheckOptions) {
  for (const char* option :
       {"--check REGISTRO", "--drawn NUMERI", "--sold CARTELLE", "--tombolino",
        "--claim CARTELLA", "--prize PREMIO", "--code CODICE", "--game PARTITA",
        "--rules GIOCO", "--price PREZZO", "--shares QUOTE",
        "  3    con --claim"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace cartelle
