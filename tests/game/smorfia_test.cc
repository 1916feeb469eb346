// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/smorfia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/message.h"
#include "common/run_error.h"
#include "game/rule_set.h"

namespace cartelle {
namespace {

// A whole smorfia file naming n "nome n", its lines from `first` on, round
// to the numbers before it.
std::string Lines(int first = 1) {
  // The text always holds a line for each number from 1 to kNumbers; `first` changes the order
  // alone.
  std::string text;
  for (int i = 0; i < Smorfia::kNumbers; ++i) {
    // Wraps round after the last number. With first = 50, i = 40 gives 89 % 90 + 1 = 90, and i =
    // 41 gives 90 % 90 + 1 = 1.
    const int number = (first - 1 + i) % Smorfia::kNumbers + 1;
    text += std::to_string(number) + "\tnome " + std::to_string(number) + "\n";
  }
  return text;
}

// Returns the message of the RunError that Parse throws, or "" when the text is accepted. Each
// expected error in the table below is non-empty, so a faulty text that parses fails its case. An
// exception of another type passes through and fails the whole test.
std::string ParseError(const std::string& text) {
  try {
    Smorfia::Parse(text);
  } catch (const RunError& error) {
    return error.what();
  }
  return "";
}

// Loads the calls file that the rule set names, checks its form and returns it parsed. The checks
// are EXPECT_ and not ASSERT_, because GoogleTest's fatal assertions work only in functions that
// return void.
Smorfia InstalledCalls(const RuleSet& rules) {
  const std::string path =
      std::string(CARTELLE_DATA_DIR "/") + rules.calls_file;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  const std::string contents = text.str();

  // Counted on the raw bytes, since Parse also accepts a last line without its line end. Ninety
  // line ends, with one as the last byte, mean exactly ninety finished lines.
  size_t lines = 0;
  for (char c : contents) lines += c == '\n';
  EXPECT_EQ(lines, 90u) << path;
  EXPECT_EQ(contents.back(), '\n') << path;

  const Smorfia calls = Smorfia::Parse(contents);
  // The set keeps equal names once, so two numbers with one name leave fewer than 90 entries.
  std::set<std::string> names;
  for (int number = 1; number <= 90; ++number) {
    EXPECT_FALSE(calls.Name(number).empty()) << number;
    names.insert(calls.Name(number));
  }
  EXPECT_EQ(names.size(), 90u) << path << ": two numbers share a name";
  return calls;
}

// Each game's calls file names every number once, with the names every
// caller knows.
TEST(SmorfiaTest, TheInstalledFilesNameEveryNumberOnce) {
  const Smorfia smorfia = InstalledCalls(RuleSetOf(RuleSetId::kTombola));
  EXPECT_EQ(smorfia.Name(1), "l'Italia");
  EXPECT_EQ(smorfia.Name(33), "gli anni di Cristo");
  EXPECT_EQ(smorfia.Name(47), "il morto");
  EXPECT_EQ(smorfia.Name(48), "il morto che parla");
  EXPECT_EQ(smorfia.Name(77), "le gambe delle donne");
  EXPECT_EQ(smorfia.Name(90), "la paura");

  const Smorfia bingo = InstalledCalls(RuleSetOf(RuleSetId::kBingo90));
  EXPECT_EQ(bingo.Name(1), "Kelly's eye");
  EXPECT_EQ(bingo.Name(11), "Legs eleven");
  EXPECT_EQ(bingo.Name(22), "Two little ducks");
  EXPECT_EQ(bingo.Name(88), "Two fat ladies");
  EXPECT_EQ(bingo.Name(90), "Top of the shop");
}

// The same names must come out whatever the order of the lines, with "\r\n" as well as "\n", and
// with the last line left unfinished.
TEST(SmorfiaTest, ReadsLinesInAnyOrderWithEitherLineEnd) {
  std::string crlf;
  for (char c : Lines(50)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // Starting at 90, the last line is that of 89; without its "\n" the text ends at "nome 89".
  std::string unfinished = Lines(90);
  unfinished.pop_back();
  for (const std::string& text : {Lines(), Lines(50), crlf, unfinished}) {
    const Smorfia smorfia = Smorfia::Parse(text);
    EXPECT_EQ(smorfia.Name(1), "nome 1");
    EXPECT_EQ(smorfia.Name(50), "nome 50");
    EXPECT_EQ(smorfia.Name(90), "nome 90");
  }
  // 0 and 91 lie just outside the range of numbers, and Name throws for them instead of returning
  // an empty name.
  EXPECT_THROW(Smorfia::Parse(Lines()).Name(0), std::out_of_range);
  EXPECT_THROW(Smorfia::Parse(Lines()).Name(91), std::out_of_range);
}

TEST(SmorfiaTest, NamesTheLineThatIsWrong) {
  // Line 3 of a whole file replaced by `line`.
  auto with_line_3 = [](const std::string& line) {
    std::string text = Lines();
    const size_t start = text.find("3\t");
    text.replace(start, text.find('\n', start) - start, line);
    return text;
  };
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {with_line_3("3 la gatta"),
       "riga 3 \"3 la gatta\": atteso numero, tab e nome"},
      {with_line_3(""), "riga 3 \"\": atteso numero, tab e nome"},
      {with_line_3("03\tla gatta"),
       "riga 3 \"03\\tla gatta\": atteso un numero da 1 a 90 prima del tab"},
      {with_line_3("tre\tla gatta"),
       "riga 3 \"tre\\tla gatta\": atteso un numero da 1 a 90 prima del tab"},
      {with_line_3("-3\tla gatta"),
       "riga 3 \"-3\\tla gatta\": atteso un numero da 1 a 90 prima del tab"},
      {with_line_3("91\tla gatta"),
       "riga 3 \"91\\tla gatta\": numero oltre 90"},
      {with_line_3("3\t"), "riga 3 \"3\\t\": nome vuoto"},
      {with_line_3("3\t  "), "riga 3 \"3\\t  \": nome vuoto"},
      {with_line_3("3\t la gatta"),
       "riga 3 \"3\\t la gatta\": spazi o tab in più intorno al nome"},
      {with_line_3("3\tla\tgatta"),
       "riga 3 \"3\\tla\\tgatta\": spazi o tab in più intorno al nome"},
      {with_line_3("1\tla gatta"),
       "riga 3 \"1\\tla gatta\": il numero 1 è già alla riga 1"},
      {Lines() + "\n", "riga 91 \"\": atteso numero, tab e nome"},
      {"", "manca il numero 1"},
      {Lines().substr(0, Lines().find("90\t")), "manca il numero 90"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseError(c.text), c.error) << c.text;
  }
}

// A calls file that cannot be read is named as what it is: the bingo calls
// are no smorfia, in either language.
TEST(SmorfiaTest, AFaultNamesTheCallsFileOfItsGame) {
  const RuleSet& tombola = RuleSetOf(RuleSetId::kTombola);
  const RuleSet& bingo = RuleSetOf(RuleSetId::kBingo90);
  EXPECT_EQ(CallsFault(tombola, "\"s.tsv\"", "nome vuoto"),
            "La smorfia \"s.tsv\" non si legge (nome vuoto): si usa quella "
            "del programma.");
  EXPECT_EQ(CallsFault(bingo, "\"b.tsv\"", "nome vuoto"),
            "Le chiamate del bingo \"b.tsv\" non si leggono (nome vuoto): si "
            "usano quelle del programma.");
  EXPECT_EQ(CallsFallback(bingo),
            "si usano le chiamate del bingo del programma");
  // The language is a setting outside these calls, which take no language themselves. The three
  // English texts are gathered first and Italian is set again before they are compared, so that
  // later tests in the process find the language they expect.
  SetMessageLanguage(Language::kEnglish);
  const std::string english_bingo = CallsFault(bingo, "\"b.tsv\"", "empty");
  const std::string english_tombola = CallsFault(tombola, "\"s.tsv\"", "x");
  const std::string english_fallback = CallsFallback(bingo);
  SetMessageLanguage(Language::kItalian);
  EXPECT_EQ(english_bingo,
            "The bingo calls \"b.tsv\" cannot be read (empty): the program's "
            "own are used.");
  EXPECT_EQ(english_tombola,
            "The smorfia \"s.tsv\" cannot be read (x): the program's own is "
            "used.");
  EXPECT_EQ(english_fallback, "the program's bingo calls are used");
}

}  // namespace
}  // namespace cartelle
