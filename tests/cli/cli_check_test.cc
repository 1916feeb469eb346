// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// cartelle-cli --check run as a user would run it on a register file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "cards/card_code.h"
#include "cards/card_register.h"
#include "cli_test_support.h"
#include "game/game_test_support.h"
#include "game/prize_reference.h"
#include "game/random_cards.h"

namespace cartelle::testing {
namespace {

using cartelle::testing_support::CardOf;

// Cards 40 and 12 (in that order) share their first row, and win together;
// card 7 holds none of the numbers drawn below.
std::string SampleRegister() {
  const NumberCard shared = CardOf(
      {{{3, 21, 45, 60, 81}, {14, 33, 47, 72, 88}, {9, 19, 38, 59, 90}}});
  NumberCard other =
      CardOf({{{3, 21, 45, 60, 81}, {1, 10, 20, 30, 40}, {2, 11, 22, 31, 50}}});
  const NumberCard none =
      CardOf({{{4, 15, 26, 37, 48}, {5, 16, 27, 39, 49}, {6, 17, 28, 36, 58}}});
  // Card 7 has no check code: its claims are judged without one.
  return RegisterHeader() +
         RegisterLine({40, 1, shared, *ReadCardCode("K7F2-QX9M")}) +
         RegisterLine({12, 1, other, *ReadCardCode("0000-0001")}) +
         RegisterLine({7, 2, none});
}

constexpr char kSampleWins[] =
    "premio,estrazione,numero,cartelle\r\n"
    "ambo,3,21,12 40\r\n"
    "terno,4,45,12 40\r\n"
    "quaterna,5,60,12 40\r\n"
    "cinquina,7,81,12 40\r\n";
constexpr char kSampleDrawn[] = "3, 70 21 45,60 1\n81";

class CliCheck : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(register_path_, SampleRegister()); }

  TempDir dir_;
  const std::string register_path_ = dir_.path() + "/registro.csv";
};

TEST_F(CliCheck, WritesThePrizesWonAsCsv) {
  const ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH, {"--check", register_path_, "--drawn", kSampleDrawn});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kSampleWins);
  EXPECT_EQ(run.err, "");

  // Nothing drawn yet: only the header.
  const ProgramResult none =
      RunProgram(CARTELLE_CLI_PATH, {"--check=" + register_path_, "--drawn="});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "premio,estrazione,numero,cartelle\r\n");
}

// A spreadsheet under Italian settings writes ';' between the fields: the
// same cards, the same prizes, and a fault still named by its line.
TEST_F(CliCheck, ReadsARegisterWithSemicolonsAsASpreadsheetWritesIt) {
  std::string text = SampleRegister();
  std::replace(text.begin(), text.end(), ',', ';');
  WriteFile(register_path_, text);
  const ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH, {"--check", register_path_, "--drawn", kSampleDrawn});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kSampleWins);
  EXPECT_EQ(run.err, "");

  WriteFile(register_path_, text + "13;;3 21 45\r\n");
  const ProgramResult broken = RunProgram(
      CARTELLE_CLI_PATH, {"--check", register_path_, "--drawn", kSampleDrawn});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("\", riga 5: ha 3 campi invece di 6."),
            std::string::npos)
      << broken.err;
}

// With "-" the numbers come from standard input. No Qt platform is needed
// either: a check never starts Qt, so a platform that does not exist cannot
// stop it.
TEST_F(CliCheck, ReadsTheNumbersFromStandardInputWithoutQt) {
  const std::string drawn_path = dir_.path() + "/estratti.txt";
  WriteFile(drawn_path, kSampleDrawn);
  const ProgramResult run = RunProgram(
      "sh", {"-c",
             "exec env QT_QPA_PLATFORM=nessuna \"$0\" --check \"$1\" "
             "--drawn - < \"$2\"",
             CARTELLE_CLI_PATH, register_path_, drawn_path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kSampleWins);
  EXPECT_EQ(run.err, "");
}

// A check waiting for its register to be read has nothing to finish: one
// Ctrl-C ends it, said in the locale's language.
TEST_F(CliCheck, InterruptEndsAWaitingCheckAtOnce) {
  const std::string fifo = dir_.path() + "/registro.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A writer that never writes holds the reader waiting.
  const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  for (const auto& [lang, line] :
       {std::pair{"LANG=it_IT.UTF-8", "cartelle-cli: interrotto.\n"},
        std::pair{"LANG=en_GB.UTF-8", "cartelle-cli: interrupted.\n"}}) {
    // env takes the place of itself with the command, under the same pid.
    const ProgramResult run =
        RunProgram("env",
                   {"-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES", lang,
                    CARTELLE_CLI_PATH, "--check", fifo, "--drawn", "1"},
                   std::chrono::milliseconds(300));
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, line);
  }
  close(writer);
}

// Only the sold cards compete; the tombolino is the next card to be full
// after the tombola: with 1 to 90 drawn in order, card 7 (up to 58) makes
// tombola, card 12 (up to 81) the tombolino, card 40 (up to 90) neither.
TEST_F(CliCheck, SoldCardsAndTheTombolinoChangeTheWinners) {
  std::string in_order;
  for (int n = 1; n <= 90; ++n) in_order += std::to_string(n) + " ";
  const ProgramResult sold = RunProgram(
      CARTELLE_CLI_PATH,
      {"--check", register_path_, "--drawn", kSampleDrawn, "--sold", "7,12"});
  EXPECT_EQ(sold.status, 0) << sold.err;
  EXPECT_EQ(sold.out,
            "premio,estrazione,numero,cartelle\r\n"
            "ambo,3,21,12\r\n"
            "terno,4,45,12\r\n"
            "quaterna,5,60,12\r\n"
            "cinquina,7,81,12\r\n");
  const ProgramResult whole = RunProgram(
      CARTELLE_CLI_PATH,
      {"--check", register_path_, "--drawn", in_order, "--tombolino"});
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(whole.out.find("\r\ntombola,58,58,7\r\ntombolino,81,81,12\r\n"),
            std::string::npos)
      << whole.out;
  const ProgramResult without = RunProgram(
      CARTELLE_CLI_PATH, {"--check", register_path_, "--drawn", in_order});
  EXPECT_EQ(without.out.find("tombolino"), std::string::npos) << without.out;
}

// A night re-judged as the board judged it: cards that joined after a draw
// win only later, from --sold with "@" or from the board's saved game.
TEST_F(CliCheck, CardsThatJoinLateWinOnlyAfterJoining) {
  // 3 70 21: cards 40 and 12 have the ambo at draw 3; with card 12 in play
  // from draw 4 only, 40 has it alone, and 12 nothing before the terno.
  const ProgramResult later =
      RunProgram(CARTELLE_CLI_PATH, {"--check", register_path_, "--drawn",
                                     kSampleDrawn, "--sold", "7, 40, 12@3"});
  EXPECT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(later.out,
            "premio,estrazione,numero,cartelle\r\n"
            "ambo,3,21,40\r\n"
            "terno,4,45,12 40\r\n"
            "quaterna,5,60,12 40\r\n"
            "cinquina,7,81,12 40\r\n");

  // The board's saved game: card 12 taken out after the ambo, then the
  // register's batch of card 7 added after draw 4.
  const std::string game = dir_.path() + "/partita.json";
  WriteFile(game, "{\"registro\": \"" + register_path_ +
                      "\", \"vendute\": \"7, 40\", \"regole_prima\": "
                      "[{\"fino_a\": 3, \"vendute\": \"\", \"tombolino\": "
                      "false}], \"registro_aggiunte\": [{\"dopo\": 4, "
                      "\"cartelle\": \"7\"}], \"estratti\": [3, 70, 21, 45, "
                      "60, 1, 81], \"premi\": [{\"premio\": \"ambo\", "
                      "\"estrazione\": 3, \"numero\": 21, \"cartelle\": [12, "
                      "40]}]}");
  const ProgramResult saved =
      RunProgram(CARTELLE_CLI_PATH, {"--check", "--game", game});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out,
            "premio,estrazione,numero,cartelle\r\n"
            "ambo,3,21,12 40\r\n"
            "terno,4,45,40\r\n"
            "quaterna,5,60,40\r\n"
            "cinquina,7,81,40\r\n");
  const ProgramResult claim = RunProgram(
      CARTELLE_CLI_PATH,
      {"--check", "--game", game, "--claim", "12", "--prize", "ambo"});
  EXPECT_EQ(claim.status, 0) << claim.err;
  EXPECT_EQ(claim.out,
            "La cartella 12 ha vinto l'ambo all'estrazione 3, prima di essere "
            "tolta dal gioco\n");

  // A saved game that cannot be judged says why in one line, and nothing
  // else.
  for (const auto& [text, part] :
       std::vector<std::pair<std::string, std::string>>{
           {"", "non esiste"},
           {"{\"registro\": \"\", \"estratti\": [], \"premi\": []}",
            "non ha un registro"},
           {"{\"registro\": 1}", "partita.json\", riga 1"},
       }) {
    if (text.empty()) {
      unlink(game.c_str());
    } else {
      WriteFile(game, text);
    }
    const ProgramResult bad =
        RunProgram(CARTELLE_CLI_PATH, {"--check", "--game", game});
    EXPECT_EQ(bad.status, 1) << part;
    EXPECT_EQ(bad.out, "") << part;
    EXPECT_NE(bad.err.find(part), std::string::npos) << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  }
}

// Bingo 90 from the command line: 200 random games on registers of 6 to 60
// cards, some with part of them sold, each CSV what the slow reference counts
// and a claim on a random card winning exactly when the card is among the
// winners of the prize it names.
TEST_F(CliCheck, BingoAgreesWithTheReferenceOverRandomGames) {
  std::mt19937 engine(90);
  int prizes = 0, shared = 0, claims_won = 0;
  for (int game = 0; game < 200; ++game) {
    const std::vector<RegisterEntry> cards =
        RandomCards(engine, 6 + game % 10 * 6);
    std::string text = RegisterHeader();
    for (const RegisterEntry& entry : cards) text += RegisterLine(entry);
    WriteFile(register_path_, text);
    std::vector<int> drawn(90);
    std::iota(drawn.begin(), drawn.end(), 1);
    std::shuffle(drawn.begin(), drawn.end(), engine);
    drawn.resize(30 + engine() % 61);
    std::string numbers;
    for (const int n : drawn) numbers += std::to_string(n) + " ";
    GameRules rules{SoldCards(), false, RuleSetId::kBingo90};
    std::vector<std::string> args = {"--check", register_path_, "--drawn",
                                     numbers,   "--rules",      "bingo90"};
    if (game % 3 == 0) {
      rules.sold = RandomSold(engine, cards.back().serial);
      // Only serials the register has: those RandomCards gives, every third.
      std::string sold;
      for (const RegisterEntry& entry : cards) {
        if (!rules.sold.all() && rules.sold.Contains(entry.serial)) {
          sold += std::to_string(entry.serial) + ",";
        }
      }
      if (!sold.empty()) {
        rules.sold = ParseSoldCards(sold).sold;
        args.insert(args.end(), {"--sold", sold});
      } else {
        rules.sold = SoldCards();
      }
    }
    const std::vector<PrizeWin> want = ReferencePrizes(cards, drawn, rules);
    std::string csv = "premio,estrazione,numero,cartelle\r\n";
    for (const PrizeWin& win : want) {
      csv += std::string(PrizeName(win.prize)) + "," +
             std::to_string(win.draw) + "," + std::to_string(win.number) + ",";
      for (size_t i = 0; i < win.serials.size(); ++i) {
        csv += (i > 0 ? " " : "") + std::to_string(win.serials[i]);
      }
      csv += "\r\n";
      ++prizes;
      shared += win.serials.size() > 1;
    }
    const ProgramResult run = RunProgram(CARTELLE_CLI_PATH, args);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out, csv) << "game " << game;

    // Half the claims by a winner, of another prize now and then.
    uint32_t serial = cards[engine() % cards.size()].serial;
    Prize prize = RuleSetOf(RuleSetId::kBingo90).prizes[engine() % 3];
    if (!want.empty() && engine() % 2 == 0) {
      const PrizeWin& win = want[engine() % want.size()];
      serial = win.serials[engine() % win.serials.size()];
      if (engine() % 4 != 0) prize = win.prize;
    }
    args.insert(args.end(), {"--claim", std::to_string(serial), "--prize",
                             PrizeName(prize)});
    const bool wins =
        std::any_of(want.begin(), want.end(), [&](const PrizeWin& win) {
          return win.prize == prize &&
                 std::count(win.serials.begin(), win.serials.end(), serial) > 0;
        });
    const ProgramResult claim = RunProgram(CARTELLE_CLI_PATH, args);
    ASSERT_EQ(claim.status, wins ? 0 : 3) << claim.out;
    claims_won += wins;
  }
  EXPECT_GT(prizes, 300);
  EXPECT_GT(shared, 5);
  EXPECT_GT(claims_won, 50);
}

// With a price, each prize says what each of its cards takes: three cards
// share 100,00 €, the cent over to the lowest serial, said in its verdict.
TEST_F(CliCheck, ThePotSharesEachPrizeToTheCent) {
  const NumberCard card =
      CardOf({{{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}}});
  WriteFile(register_path_, RegisterHeader() + RegisterLine({12, 0, card}) +
                                RegisterLine({5, 0, card}) +
                                RegisterLine({9, 0, card}));
  const std::vector<std::string> check = {
      "--check", register_path_, "--drawn",  "1 10 20",
      "--price", "2,50",         "--shares", "ambo=100, terno=40%"};
  const ProgramResult run = RunProgram(CARTELLE_CLI_PATH, check);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "premio,estrazione,numero,cartelle,importi\r\n"
            "ambo,2,10,5 9 12,33.34 33.33 33.33\r\n"
            "terno,3,20,5 9 12,1.00 1.00 1.00\r\n");
  std::vector<std::string> claim = check;
  claim.insert(claim.end(), {"--claim", "5", "--prize", "ambo"});
  EXPECT_TRUE(RunProgram(CARTELLE_CLI_PATH, claim)
                  .out.ends_with(": 33,34 € con il resto di 0,01 €\n"));
  // Under an English locale, the English catalogue's verdict.
  std::vector<std::string> english = {"-u", "LC_ALL", "LANGUAGE=en",
                                      CARTELLE_CLI_PATH};
  english.insert(english.end(), claim.begin(), claim.end());
  EXPECT_EQ(RunProgram("env", english).out,
            "Ticket 5 wins the ambo: row 1, at draw 2, together with tickets 9 "
            "and 12: €33.34 with the €0.01 left over\n");
  // The game's own shares, and a strip's price.
  const ProgramResult bingo = RunProgram(
      CARTELLE_CLI_PATH, {"--check", register_path_, "--drawn", "1 10 20 30 40",
                          "--rules", "bingo90", "--price", "6/serie"});
  EXPECT_EQ(bingo.out,
            "premio,estrazione,numero,cartelle,importi\r\n"
            "one-line,5,40,5 9 12,0.40 0.40 0.40\r\n");
  for (const auto& [option, value] :
       {std::pair{"--price", "1,505"}, std::pair{"--shares", "ambo=101%"}}) {
    const ProgramResult bad =
        RunProgram(CARTELLE_CLI_PATH,
                   {"--check", register_path_, "--drawn", "1", option, value});
    EXPECT_EQ(bad.status, 2) << option;
    EXPECT_EQ(bad.out, "");
  }
}

// A claim is one sentence, and the status says whether it wins.
TEST_F(CliCheck, AClaimIsOneSentenceAndItsStatus) {
  const std::string later = std::string(kSampleDrawn) + " 4 15";
  std::string in_order;
  for (int n = 1; n <= 90; ++n) in_order += std::to_string(n) + " ";
  struct Case {
    std::vector<std::string> more;
    std::string drawn;
    int status;
    std::string sentence;
  };
  const Case cases[] = {
      {{"--claim", "40"},
       kSampleDrawn,
       0,
       "La cartella 40 vince la cinquina: riga 1, all'estrazione 7, insieme "
       "alla cartella 12"},
      {{"--claim=12", "--prize=ambo"},
       kSampleDrawn,
       0,
       "La cartella 12 vince l'ambo: riga 1, all'estrazione 3, insieme alla "
       "cartella 40"},
      {{"--claim", "40", "--prize", "tombola"},
       kSampleDrawn,
       3,
       "La cartella 40 non ha la tombola: ha 5 numeri estratti su 15"},
      {{"--claim", "7"},
       kSampleDrawn,
       3,
       "La cartella 7 non ha l'ambo: nessuna riga ha due numeri estratti"},
      {{"--claim", "7"},
       later,
       3,
       "La cartella 7 ha l'ambo dall'estrazione 9, ma l'ambo è già stato vinto "
       "all'estrazione 3 dalle cartelle 12 e 40"},
      {{"--claim", "40", "--sold", "12"},
       kSampleDrawn,
       3,
       "La cartella 40 non è tra le cartelle vendute"},
      {{"--claim", "12", "--sold", "12"},
       kSampleDrawn,
       0,
       "La cartella 12 vince la cinquina: riga 1, all'estrazione 7"},
      {{"--claim", "99"},
       kSampleDrawn,
       3,
       "Nel registro non c'è la cartella 99"},
      {{"--claim", "40", "--tombolino"},
       in_order,
       3,
       "La cartella 40 ha il tombolino dall'estrazione 90, ma il tombolino è "
       "già stato vinto all'estrazione 81 dalla cartella 12"},
      {{"--claim", "12", "--tombolino"},
       in_order,
       0,
       "La cartella 12 vince il tombolino all'estrazione 81"},
      {{"--claim", "12"},
       in_order,
       3,
       "La cartella 12 ha la tombola dall'estrazione 81, ma la tombola è già "
       "stata vinta all'estrazione 58 dalla cartella 7"},
      // The code on the card, as a caller may read it out.
      {{"--claim", "40", "--code", "k7f2qx9m"},
       kSampleDrawn,
       0,
       "La cartella 40 vince la cinquina: riga 1, all'estrazione 7, insieme "
       "alla cartella 12"},
      {{"--claim", "12", "--code=OOOO-OOOL", "--prize", "ambo"},
       kSampleDrawn,
       0,
       "La cartella 12 vince l'ambo: riga 1, all'estrazione 3, insieme alla "
       "cartella 40"},
      // A winning card under another card's code, or a code made up.
      {{"--claim", "12", "--code", "K7F2-QX9M"},
       kSampleDrawn,
       3,
       "La cartella 12 non ha il codice K7F2-QX9M: non è una cartella di "
       "questa serata"},
      {{"--claim", "40", "--code", "abc"},
       kSampleDrawn,
       3,
       "La cartella 40 non ha il codice abc: non è una cartella di questa "
       "serata"},
      // Nothing to hold a code against.
      {{"--claim", "7", "--code", "K7F2-QX9M"},
       kSampleDrawn,
       3,
       "La cartella 7 non ha l'ambo: nessuna riga ha due numeri estratti"},
      {{"--claim", "99", "--code", "K7F2-QX9M"},
       kSampleDrawn,
       3,
       "Nel registro non c'è la cartella 99"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--check", register_path_, "--drawn",
                                     c.drawn};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const ProgramResult run = RunProgram(CARTELLE_CLI_PATH, args);
    EXPECT_EQ(run.status, c.status) << c.sentence << run.err;
    EXPECT_EQ(run.out, c.sentence + "\n");
    EXPECT_EQ(run.err, "");
  }
}

// Out of memory, a check says so in one line and ends with status 1. The
// limit is found as the lowest (in steps of 10 MB) under which a small check
// runs, so that the program starts but cannot hold a big register.
TEST_F(CliCheck, OutOfMemoryIsOneLineAndStatusOne) {
  const std::string big = dir_.path() + "/grande.csv";
  {
    std::string text = RegisterHeader(false);
    const std::string rows = ",,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n";
    text.reserve(600'000 * 56);
    for (int serial = 1; serial <= 600'000; ++serial) {
      text += std::to_string(serial) + rows;
    }
    WriteFile(big, text);
  }
  const ProgramResult run = RunProgram(
      "sh", {"-c",
             "for v in $(seq 40000 10000 400000); do"
             "  (ulimit -v $v; exec \"$0\" --check \"$1\" --drawn 1) "
             ">/dev/null 2>&1 && break; done;"
             " ulimit -v $((v + 5000)); exec \"$0\" --check \"$2\" --drawn 1",
             CARTELLE_CLI_PATH, register_path_, big});
  ExpectOneErrorLine(run, 1, "memoria esaurita");
}

TEST_F(CliCheck, BadInputGetsOneLineTheRightStatusAndNoOutput) {
  const std::string broken = dir_.path() + "/rotto.csv";
  WriteFile(broken, RegisterHeader() + "1,,,1 2 3\r\n");
  const std::string twice = dir_.path() + "/doppio.csv";
  WriteFile(twice, SampleRegister() +
                       "40,,,1 10 20 30 40,2 11 22 31 50,"
                       "5 12 23 34 60\r\n");
  const std::string bad_stdin = dir_.path() + "/estratti.txt";
  WriteFile(bad_stdin, "1 2\n3 2\n");
  // Nobody writes it: the check must not wait for a writer.
  // At the file size limit (ulimit -f 1: 512 bytes) already, while
  // standard error, far below it, still takes the message.
  const std::string full_file = dir_.path() + "/risultato.csv";
  WriteFile(full_file, std::string(512, '\n'));
  const std::string fifo = dir_.path() + "/attesa.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message_part;
  };
  const Case cases[] = {
      {{"--check", fifo, "--drawn", "1"}, 1, "il file è vuoto"},
      {{"--check", "/dev/null", "--drawn", "1"}, 1, "è un dispositivo"},
      {{"--check", broken + "/x.csv", "--drawn", "1"},
       1,
       "una parte del percorso non è una cartella"},
      {{"--check", dir_.path() + "/\x1b]0;x\a.csv", "--drawn", "1"},
       1,
       "\\x1b]0;x\\x07.csv\": impossibile aprirlo (il file non esiste)"},
      {{"--check", dir_.path() + "/manca.csv", "--drawn", "1"},
       1,
       "manca.csv\": impossibile aprirlo (il file non esiste)"},
      {{"--check", dir_.path(), "--drawn", "1"}, 1, "è una cartella"},
      {{"--check", broken, "--drawn", "1"}, 1, "rotto.csv\", riga 2:"},
      {{"--check", twice, "--drawn", "1"},
       1,
       "riga 5: la cartella 40 c'è già alla riga 2"},
      {{"--check", register_path_, "--drawn", "1 91"}, 2, "\"91\""},
      {{"--check", register_path_, "--drawn", "0"}, 2, "\"0\""},
      {{"--check", register_path_, "--drawn", "5,5"}, 2, "il 5 è estratto"},
      {{"--check", register_path_, "--drawn", "5 sei"}, 2, "\"sei\""},
      {{"--check", register_path_}, 2, "--drawn"},
      {{"--drawn", "5"}, 2, "--check"},
      {{"--check", register_path_, "--drawn", "5", "--cards", "6"},
       2,
       "--cards"},
      {{"--check", register_path_, "--drawn", "5", "--output",
        dir_.path() + "/a.pdf"},
       2,
       "--output"},
      {{"--check", register_path_, "--drawn", "5", "--printer", "default"},
       2,
       "--printer"},
      {{"-c", "exec \"$0\" --check \"$1\" --drawn - < \"$2\"",
        CARTELLE_CLI_PATH, register_path_, bad_stdin},
       2,
       "il 2 è estratto due volte"},
      {{"-c", "exec \"$0\" --check \"$1\" --drawn - <&-", CARTELLE_CLI_PATH,
        register_path_},
       1,
       "lo standard input è chiuso"},
      {{"-c", "exec \"$0\" --check \"$1\" --drawn - < \"$2\"",
        CARTELLE_CLI_PATH, register_path_, dir_.path()},
       1,
       "impossibile leggere lo standard input (è una cartella)"},
      {{"-c", "exec \"$0\" --check \"$1\" --drawn - 0>>\"$2\"",
        CARTELLE_CLI_PATH, register_path_, bad_stdin},
       1,
       "impossibile leggere lo standard input (è aperto solo in scrittura)"},
      // The result that cannot be written says why.
      {{"-c", "exec \"$0\" --check \"$1\" --drawn 5 > /dev/full",
        CARTELLE_CLI_PATH, register_path_},
       1,
       "sullo standard output: disco pieno."},
      {{"-c", "ulimit -f 1; exec \"$0\" --check \"$1\" --drawn 5 >> \"$2\"",
        CARTELLE_CLI_PATH, register_path_, full_file},
       1,
       "sullo standard output: supera il limite di dimensione dei file."},
      {{"--check", register_path_, "--drawn", "5", "--sold", "7, 12, 13-20"},
       2,
       "--sold: la cartella 13 non è nel registro."},
      {{"--check", register_path_, "--drawn", "5", "--sold", "40-12"},
       2,
       "l'intervallo è al contrario"},
      {{"--check", register_path_, "--drawn", "5", "--claim", "x"},
       2,
       "--claim \"x\""},
  };
  for (const Case& c : cases) {
    const bool through_shell = c.args[0] == "-c";
    const ProgramResult run =
        RunProgram(through_shell ? "sh" : CARTELLE_CLI_PATH, c.args);
    EXPECT_EQ(run.status, c.status) << c.message_part << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.message_part;
    EXPECT_EQ(run.err.rfind("cartelle-cli: errore", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message_part), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1)
        << "one line: " << run.err;
  }
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{
                                "attesa.fifo", "doppio.csv", "estratti.txt",
                                "registro.csv", "risultato.csv", "rotto.csv"}));
}

}  // namespace
}  // namespace cartelle::testing
