// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/saved_game.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/run_error.h"
#include "game/game_lock.h"
#include "support/scratch_folder.h"

namespace cartelle {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing_support::ReadFile;
using testing_support::WriteFile;

// The folder of one test.
struct ScratchFolder : testing_support::ScratchFolder {
  // The struct has the name of its base, so the base is written with its namespace.
  ScratchFolder() : testing_support::ScratchFolder("saved-game") {}
};

SavedGame SampleGame(std::string register_path) {
  SavedGame game;
  game.register_identity.path = std::move(register_path);
  game.drawn = {42, 7, 88, 3, 19, 61, 90};
  game.prizes = {{Prize::kAmbo, 6, 61, {3, 15}},
                 {Prize::kTerno, 7, 90, {4000000000u}}};
  return game;
}

// Both reading and writing the game at `path` are refused, for `reason`.
void ExpectNeitherReadNorWritten(const std::string& path,
                                 const std::string& reason) {
  // Both ways are tried on the same path, reading first. A call that returns is a failure, and so
  // is an exception of another type, which would leave this function uncaught.
  for (const bool writing : {false, true}) {
    SCOPED_TRACE(writing ? "writing" : "reading");
    try {
      if (writing) {
        WriteSavedGame(path, SampleGame(""));
      } else {
        LoadSavedGame(path);
      }
      ADD_FAILURE() << path << " accepted";
    } catch (const RunError& error) {
      // Looks for the reason anywhere in the message, so the path and other words around it may
      // change.
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos)
          << error.what();
    }
  }
}

TEST(SavedGameTest, WritesTheDocumentedShape) {
  SavedGame game = SampleGame("/home/anna/cartelle.csv");
  game.register_identity.sha256 = std::string(63, 'a') + "0";
  game.register_identity.cards = 300;
  game.rules = {ParseSoldCards("73, 1-60").sold, true};
  game.prizes.push_back({Prize::kTombolino, 7, 90, {8}});
  EXPECT_EQ(
      SavedGameJson(game),
      "{\n"
      "  \"registro\": \"/home/anna/cartelle.csv\",\n"
      "  \"registro_sha256\": \"" +
          game.register_identity.sha256 +
          "\",\n"
          "  \"registro_cartelle\": 300,\n"
          "  \"vendute\": \"1-60, 73\",\n"
          "  \"tombolino\": true,\n"
          "  \"estratti\": [42, 7, 88, 3, 19, 61, 90],\n"
          "  \"premi\": [\n"
          "    {\"premio\": \"ambo\", \"estrazione\": 6, \"numero\": 61, "
          "\"cartelle\": [3, 15]},\n"
          "    {\"premio\": \"terno\", \"estrazione\": 7, \"numero\": 90, "
          "\"cartelle\": [4000000000]},\n"
          "    {\"premio\": \"tombolino\", \"estrazione\": 7, \"numero\": "
          "90, \"cartelle\": [8]}\n"
          "  ]\n"
          "}\n");
  EXPECT_EQ(ParseSavedGame(SavedGameJson(game)), game);
  EXPECT_EQ(
      SavedGameJson(SavedGame{}),
      "{\n  \"registro\": \"\",\n  \"registro_sha256\": \"\",\n"
      "  \"registro_cartelle\": 0,\n  \"vendute\": \"\",\n"
      "  \"tombolino\": false,\n  \"estratti\": [],\n  \"premi\": []\n}\n");
}

// A game saved before the register's fingerprint, the sold cards and the
// tombolino were kept resumes with every card sold and no tombolino.
TEST(SavedGameTest, AnOlderFileStillResumes) {
  const SavedGame game = ParseSavedGame(
      "{\n"
      "  \"registro\": \"/home/anna/cartelle.csv\",\n"
      "  \"estratti\": [42, 7, 88, 3, 19, 61, 90],\n"
      "  \"premi\": [\n"
      "    {\"premio\": \"ambo\", \"estrazione\": 6, \"numero\": 61, "
      "\"cartelle\": [3, 15]},\n"
      "    {\"premio\": \"terno\", \"estrazione\": 7, \"numero\": 90, "
      "\"cartelle\": [4000000000]}\n"
      "  ]\n"
      "}\n");
  EXPECT_EQ(game, SampleGame("/home/anna/cartelle.csv"));
  EXPECT_EQ(game.register_identity.sha256, "");
  EXPECT_EQ(game.register_identity.cards, 0u);
  EXPECT_EQ(game.rules, GameRules{});
}

// A game of bingo says so, and its rules of before are bingo's too; a game of
// tombola keeps the file's older shape.
TEST(SavedGameTest, KeepsTheGamesRules) {
  SavedGame game;
  game.rules = {ParseSoldCards("1-60").sold, false, RuleSetId::kBingo90};
  game.earlier_rules = {{2, {SoldCards(), false, RuleSetId::kBingo90}}};
  game.drawn = {1, 5, 9};
  game.prizes = {{Prize::kOneLine, 3, 9, {4}}, {Prize::kTwoLines, 3, 9, {7}}};
  game.pot = {
      900, true,
      ParseShares("linea=12.5%, full-house=50", game.rules.set()).shares};
  const std::string json = SavedGameJson(game);
  EXPECT_NE(json.find("\"regole\": \"bingo90\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"montepremi\": {\"prezzo\": 900, \"a_serie\": true, "
                      "\"quote\": \"one-line=12.5%, full-house=50.00\"}"),
            std::string::npos)
      << json;
  EXPECT_EQ(ParseSavedGame(json), game);
  EXPECT_EQ(SavedGameJson(SavedGame{}).find("regole\""), std::string::npos);
}

// A game whose cards in play changed during it keeps, beside the rules now,
// the rules of before and the cards added to the register, each with its
// draw; both must fit the draws.
TEST(SavedGameTest, KeepsSinceWhenEachCardIsInPlay) {
  SavedGame game = SampleGame("/home/anna/cartelle.csv");
  game.rules = {ParseSoldCards("1-150, 181-240").sold, true};
  game.earlier_rules = {{3, {SoldCards(), false}},
                        {5, {ParseSoldCards("1-80").sold, false}}};
  game.late_cards = {{2, ParseSoldCards("181-240").sold}};
  const std::string json = SavedGameJson(game);
  EXPECT_NE(
      json.find("  \"regole_prima\": [\n"
                "    {\"fino_a\": 3, \"vendute\": \"\", \"tombolino\": "
                "false},\n"
                "    {\"fino_a\": 5, \"vendute\": \"1-80\", \"tombolino\": "
                "false}\n"
                "  ],\n"
                "  \"registro_aggiunte\": [\n"
                "    {\"dopo\": 2, \"cartelle\": \"181-240\"}\n"
                "  ],\n"),
      std::string::npos)
      << json;
  EXPECT_EQ(ParseSavedGame(json), game);
  for (const auto& [from, to] :
       std::vector<std::pair<std::string, std::string>>{
           {"\"fino_a\": 5", "\"fino_a\": 3"},  // not ascending
           {"\"fino_a\": 5", "\"fino_a\": 8"},  // past the draws
           {"\"dopo\": 2", "\"dopo\": 0"},
           {"\"cartelle\": \"181-240\"", "\"cartelle\": \"\""},
           {", \"tombolino\": false}\n", "}\n"},
       }) {
    std::string bad = json;
    bad.replace(bad.find(from), from.size(), to);
    EXPECT_THROW(ParseSavedGame(bad), RunError) << to;
  }
}

// The live night's address, the engine it publishes to and automatic
// calling are kept while set, and leave the file as it was while not; a
// file written before the engine could be set reads as serving alone.
TEST(SavedGameTest, KeepsHowTheBoardRunsTheNight) {
  SavedGame game = SampleGame("/home/anna/cartelle.csv");
  const std::string plain = SavedGameJson(game);
  EXPECT_EQ(plain.find("diretta"), std::string::npos);
  EXPECT_EQ(plain.find("pubblica"), std::string::npos);
  game.board = {"192.168.1.20:8090", "http://127.0.0.1:8091/pubblica", 8, ""};
  const std::string json = SavedGameJson(game);
  EXPECT_NE(json.find("  \"diretta\": \"192.168.1.20:8090\",\n"
                      "  \"pubblica\": \"http://127.0.0.1:8091/pubblica\",\n"
                      "  \"estrazione_automatica\": 8,\n"),
            std::string::npos)
      << json;
  EXPECT_EQ(ParseSavedGame(json), game);
  std::string older = json;
  const std::string engine =
      "  \"pubblica\": \"http://127.0.0.1:8091/pubblica\",\n";
  older.erase(older.find(engine), engine.size());
  EXPECT_EQ(ParseSavedGame(older).board.publish, "");
  EXPECT_EQ(ParseSavedGame(older).board.online, "192.168.1.20:8090");
  // The players' address behind nginx, kept while set; a file written
  // before it could be set reads as the server's own.
  EXPECT_EQ(json.find("indirizzo_giocatori"), std::string::npos);
  game.board.players_url = "https://tombola.example.org/serata";
  const std::string with_players = SavedGameJson(game);
  EXPECT_NE(with_players.find("  \"estrazione_automatica\": 8,\n"
                              "  \"indirizzo_giocatori\": "
                              "\"https://tombola.example.org/serata\",\n"),
            std::string::npos)
      << with_players;
  EXPECT_EQ(ParseSavedGame(with_players), game);
  EXPECT_EQ(ParseSavedGame(json).board.players_url, "");
  for (const auto& [from, to] :
       std::vector<std::pair<std::string, std::string>>{
           {"\"estrazione_automatica\": 8", "\"estrazione_automatica\": 2"},
           {"\"estrazione_automatica\": 8", "\"estrazione_automatica\": 61"},
           {"\"192.168.1.20:8090\"", "\"\""},
           {"\"http://127.0.0.1:8091/pubblica\"", "\"\""},
           {"http://127.0.0.1:8091", "https://127.0.0.1:8091"},
           {"http://127.0.0.1:8091", "http://127.0.0.1:99999"},
           {"/pubblica\"", "/pub blica\""},
           {"\"pubblica\": \"http",
            "\"pubblica\": \"http://a\", \"pubblica\": \"http"},
           {"https://tombola", "https://anna:segreto@tombola"},
           {"https://tombola", "ftp://tombola"},
           {"/serata\"", "/una serata\""},
           {"\"https://tombola.example.org/serata\"", "\"\""},
           {"\"indirizzo_giocatori\": \"",
            "\"indirizzo_giocatori\": \"https://a\", "
            "\"indirizzo_giocatori\": \""},
       }) {
    std::string bad = with_players;
    bad.replace(bad.find(from), from.size(), to);
    EXPECT_THROW(ParseSavedGame(bad), RunError) << to;
  }
}

TEST(SavedGameTest, RoundTripsAnyPath) {
  const std::string paths[] = {
      "",
      "/home/anna/Tombola \"di Natale\"/cartelle.csv",
      "/tmp/back\\slash/tab\there/new\nline/\x01\x1f\x7f.csv",
      "/home/nicolò/città/📋 registro.csv",
      "/home/a/b/😀/\u00e8\u20ac",
  };
  for (const std::string& path : paths) {
    const SavedGame game = SampleGame(path);
    EXPECT_EQ(ParseSavedGame(SavedGameJson(game)), game) << path;
  }
  // A UTF-8 path is written as it always was, with no bytes beside it.
  EXPECT_EQ(SavedGameJson(SampleGame(paths[3])).find("registro_byte"),
            std::string::npos);
  // Bytes that are not UTF-8 are kept whole beside their readable form, so
  // the board reopens the very file the command wrote.
  const SavedGame odd =
      SampleGame("/tmp/\xff\xc3(x\xed\xa0\x80 %41\"\\\x01è.csv");
  const std::string json = SavedGameJson(odd);
  EXPECT_NE(json.find("  \"registro\": \"/tmp/\uFFFD\uFFFD(x\uFFFD\uFFFD\uFFFD "
                      "%41\\\"\\\\\\u0001è.csv\",\n"
                      "  \"registro_byte\": \"/tmp/%FF%C3(x%ED%A0%80 "
                      "%2541%22%5C%01%C3%A8.csv\",\n"),
            std::string::npos)
      << json;
  EXPECT_EQ(ParseSavedGame(json), odd);
  // Either key may come first; lowercase hex reads too; the bytes win.
  const std::string tail = ", \"estratti\": [], \"premi\": []}";
  EXPECT_EQ(ParseSavedGame("{\"registro_byte\": \"/r-%ff%fe.csv\", "
                           "\"registro\": \"/altro.csv\"" +
                           tail)
                .register_identity.path,
            "/r-\xff\xfe.csv");
  for (const std::string bad : {"\"/r-%f.csv\"", "\"/r-%\"", "\"/r-%GG\"",
                                "\"/r-%00.csv\"", "\"/r-\\u0000\"", "12"}) {
    EXPECT_THROW(
        ParseSavedGame("{\"registro\": \"\", \"registro_byte\": " + bad + tail),
        RunError)
        << bad;
  }
  EXPECT_THROW(ParseSavedGame("{\"registro\": \"\", \"registro_byte\": "
                              "\"/a\", \"registro_byte\": \"/a\"" +
                              tail),
               RunError);
}

TEST(SavedGameTest, ReadsEveryJsonEscapeAndAnyKeyOrder) {
  const SavedGame game = ParseSavedGame(
      " {\"premi\":[{\"cartelle\":[2],\"numero\":5,\"estrazione\":2,"
      "\"premio\":\"ambo\"}],\r\n\t\"estratti\":[1,5],"
      "\"registro\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e8\\u20AC\\ud83d\\ude00\"}"
      " \n");
  EXPECT_EQ(game.register_identity.path, "\"\\/\b\f\n\r\tè€😀");
  EXPECT_EQ(game.drawn, (std::vector<int>{1, 5}));
  ASSERT_EQ(game.prizes.size(), 1u);
  EXPECT_EQ(game.prizes[0], (PrizeWin{Prize::kAmbo, 2, 5, {2}}));
}

TEST(SavedGameTest, RefusesAnythingElseNamingTheLine) {
  const auto with = [](const std::string& registro, const std::string& estratti,
                       const std::string& premi) {
    return "{\"registro\": " + registro + ",\n\"estratti\": " + estratti +
           ",\n\"premi\": " + premi + "}";
  };
  const std::string ambo =
      "{\"premio\": \"ambo\", \"estrazione\": 2, \"numero\": 5, "
      "\"cartelle\": [3]}";
  ASSERT_NO_THROW(ParseSavedGame(with("\"\"", "[1, 5]", "[" + ambo + "]")));
  const std::string bad[] = {
      "",
      "[]",
      "{}",
      with("\"\"", "[1, 5]", "[" + ambo + "]") + " x",
      with("\"\"", "[1, 5,]", "[]"),
      with("\"\"", "[0]", "[]"),
      with("\"\"", "[91]", "[]"),
      with("\"\"", "[5, 5]", "[]"),
      with("\"\"", "[05]", "[]"),
      with("\"\"", "[5.0]", "[]"),
      with("\"\"", "[-5]", "[]"),
      with("\"\"", "[5e0]", "[]"),
      with("\"\"", "[99999999999999999999]", "[]"),
      with("\"\"", "\"1 5\"", "[]"),
      with("null", "[]", "[]"),
      with("\"a\nb\"", "[]", "[]"),
      with("\"\\x\"", "[]", "[]"),
      with("\"\\ud83d\"", "[]", "[]"),
      with("\"\\ude00\"", "[]", "[]"),
      with("\"\\u00g0\"", "[]", "[]"),
      with("\"\xc3\"", "[]", "[]"),
      with("\"\xc0\xaf\"", "[]", "[]"),
      with("\"unterminated", "[]", "[]"),
      "{\"registro\": \"\", \"estratti\": []}",
      "{\"registro\": \"\", \"estratti\": [], \"premi\": [], \"altro\": 1}",
      "{\"registro\": \"\", \"registro\": \"\", \"estratti\": [], "
      "\"premi\": []}",
      with("\"\"", "[1]", "[" + ambo + "]"),     // no second draw
      with("\"\"", "[1, 6]", "[" + ambo + "]"),  // not its number
      with("\"\"", "[1, 5]", "[" + ambo + ", " + ambo + "]"),
      with("\"\"", "[1, 5, 7]",
           "[{\"premio\": \"terno\", \"estrazione\": 3, \"numero\": 7, "
           "\"cartelle\": [3]}, " +
               ambo + "]"),
      with("\"\"", "[1, 5]",
           "[{\"premio\": \"bingo\", \"estrazione\": 2, \"numero\": 5, "
           "\"cartelle\": [3]}]"),
      with("\"\"", "[1, 5]",
           "[{\"premio\": \"ambo\", \"estrazione\": 2, \"numero\": 5, "
           "\"cartelle\": []}]"),
      with("\"\"", "[1, 5]",
           "[{\"premio\": \"ambo\", \"estrazione\": 2, \"numero\": 5, "
           "\"cartelle\": [4, 3]}]"),
      with("\"\"", "[1, 5]",
           "[{\"premio\": \"ambo\", \"estrazione\": 2, \"numero\": 5, "
           "\"cartelle\": [0]}]"),
      with("\"\"", "[1, 5]",
           "[{\"premio\": \"ambo\", \"estrazione\": 2, \"numero\": 5}]"),
      with("\"\"", "[1, 5]",
           "[" + ambo.substr(0, ambo.size() - 1) + ", \"numero\": 5}]"),
      with("\"/a\\u0000b.csv\"", "[]", "[]"),
      with("\"\", \"registro_sha256\": \"abc\"", "[]", "[]"),
      with("\"\", \"registro_sha256\": \"" + std::string(64, 'A') + "\"", "[]",
           "[]"),
      with("\"\", \"registro_cartelle\": -1", "[]", "[]"),
      with("\"\", \"vendute\": \"60-1\"", "[]", "[]"),
      with("\"\", \"vendute\": 12", "[]", "[]"),
      with("\"\", \"tombolino\": 1", "[]", "[]"),
      with("\"\", \"tombolino\": tru", "[]", "[]"),
      with("\"\", \"tombolino\": true, \"tombolino\": true", "[]", "[]"),
      with("\"\", \"tombolino\": false", "[1, 5]",
           "[{\"premio\": \"tombolino\", \"estrazione\": 2, \"numero\": 5, "
           "\"cartelle\": [3]}]"),
      with("\"\", \"regole\": \"bingo\"", "[]", "[]"),
      with("\"\", \"montepremi\": {\"prezzo\": 150, \"a_serie\": false}", "[]",
           "[]"),
      with("\"\", \"montepremi\": {\"prezzo\": 150, \"a_serie\": false, "
           "\"quote\": \"one-line=10%\"}",
           "[]", "[]"),
      with("\"\", \"montepremi\": {\"prezzo\": 100000001, \"a_serie\": false, "
           "\"quote\": \"\"}",
           "[]", "[]"),
      with("\"\", \"regole\": 90", "[]", "[]"),
      with("\"\", \"regole\": \"bingo90\", \"regole\": \"bingo90\"", "[]",
           "[]"),
      // A prize of the other game.
      with("\"\", \"regole\": \"bingo90\"", "[1, 5]", "[" + ambo + "]"),
      with("\"\"", "[1, 5]",
           "[{\"premio\": \"one-line\", \"estrazione\": 2, \"numero\": 5, "
           "\"cartelle\": [3]}]"),
  };
  for (const std::string& text : bad) {
    try {
      ParseSavedGame(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const RunError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("riga ", 0), 0u)
          << error.what();
    }
  }
  try {
    ParseSavedGame(with("\"\"", "[1,\n 0]", "[]"));
    ADD_FAILURE();
  } catch (const RunError& error) {
    EXPECT_EQ(std::string(error.what()),
              "riga 3: il numero estratto 0 non è tra 1 e 90");
  }
}

TEST(SavedGameTest, WritesAtomicallyIntoPrivateFolders) {
  ScratchFolder scratch;
  // Neither of the last two folders exists yet, so the write has to make both.
  const fs::path folder = scratch.path() / "data" / "cartelle-tombola";
  const std::string path = (folder / "partita.json").string();
  WriteSavedGame(path, SampleGame("/a.csv"));
  // Looks at each folder made, since a private last folder under an open one would not be enough.
  for (const fs::path& made : {folder.parent_path(), folder}) {
    struct stat info;
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  SavedGame later = SampleGame("/b.csv");
  // 1 is not among the sample's draws, so the longer list has no repeat and still parses.
  later.drawn.push_back(1);
  WriteSavedGame(path, later);
  EXPECT_EQ(ParseSavedGame(ReadFile(path)), later);
  // Nothing but the file itself is left in the folder.
  std::vector<std::string> names;
  // A temporary file left behind by either write would show up as a second name.
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"partita.json"});
}

TEST(SavedGameTest, AFailedWriteLeavesTheOldGame) {
  ScratchFolder scratch;
  // A plain file in the place of a parent folder makes the write fail even for root, whom missing
  // permissions would not stop.
  const fs::path blocker = scratch.path() / "file";
  WriteFile(blocker, "not a folder");
  EXPECT_THROW(
      WriteSavedGame((blocker / "g" / "partita.json").string(), SampleGame("")),
      RunError);
  // A folder where the file should be is not replaced.
  const fs::path taken = scratch.path() / "partita.json";
  fs::create_directory(taken);
  EXPECT_THROW(WriteSavedGame(taken.string(), SampleGame("")), RunError);
  EXPECT_TRUE(fs::is_directory(taken));
}

TEST(SavedGameTest, LoadsAGameOrNothing) {
  ScratchFolder scratch;
  const std::string path = (scratch.path() / "partita.json").string();
  // No file at all is the normal first start: found is false, but fault stays empty, unlike for a
  // damaged game.
  SavedGameLoad load = LoadSavedGame(path);
  EXPECT_FALSE(load.found);
  EXPECT_TRUE(load.set_aside.empty());
  EXPECT_TRUE(load.fault.empty());
  WriteSavedGame(path, SampleGame("/x.csv"));
  load = LoadSavedGame(path);
  EXPECT_TRUE(load.found);
  EXPECT_EQ(load.game, SampleGame("/x.csv"));
  // A game that loads well stays where it is; set-aside is for files that cannot be used.
  EXPECT_TRUE(fs::exists(path));
  // The runner's own link is followed, as writing follows it.
  const fs::path linked = scratch.path() / "collegata.json";
  fs::create_symlink(path, linked);
  load = LoadSavedGame(linked.string());
  EXPECT_TRUE(load.found);
  EXPECT_EQ(load.game, SampleGame("/x.csv"));
}

TEST(SavedGameTest, SetsADamagedGameAsideWithoutLosingOne) {
  ScratchFolder scratch;
  const std::string path = (scratch.path() / "partita.json").string();
  // The last text is a complete game followed by a NUL. The s suffix keeps that byte: a string
  // made from the bare literal would end before it, and the game would be accepted.
  const std::string damaged[] = {
      "{\"registro\": \"\", \"estratti\": [4, 4",  // cut short by a crash
      "",
      "{\"registro\": \"\", \"estratti\": [1, 2], \"premi\": []}\n\x00"s,
  };
  std::vector<std::string> set_aside;
  for (const std::string& text : damaged) {
    WriteFile(path, text);
    const SavedGameLoad load = LoadSavedGame(path);
    EXPECT_FALSE(load.found);
    EXPECT_FALSE(load.fault.empty());
    ASSERT_FALSE(load.set_aside.empty());
    // The path is free again, which also lets the next round write its own damaged file there.
    EXPECT_FALSE(fs::exists(path));
    // The set-aside file keeps its bytes, so whatever can be saved from it by hand is still there.
    EXPECT_EQ(ReadFile(load.set_aside), text);
    EXPECT_EQ(load.set_aside.rfind(path + ".illeggibile-", 0), 0u);
    set_aside.push_back(load.set_aside);
  }
  // Three files set aside within the same seconds keep three names.
  std::sort(set_aside.begin(), set_aside.end());
  // After sorting, equal names would stand side by side; unique returns the end only when there
  // are none.
  EXPECT_EQ(std::unique(set_aside.begin(), set_aside.end()), set_aside.end());
  EXPECT_EQ(scratch.Names().size(), 3u);
}

// What is not a regular file of reasonable size is never read: it is set
// aside as it is (a link stays a link, and what it leads to is untouched),
// at once (a FIFO nobody writes does not hold the start), and a new game
// can then be saved in its place.
TEST(SavedGameTest, SetsAsideWhatIsNoSavedGameWithoutReadingIt) {
  struct Case {
    const char* name;
    // Makes the object at a path that is still free. An ASSERT inside one of these lambdas leaves
    // the lambda, not the test.
    std::function<void(const std::string&)> make;
    const char* fault_part;
  };
  const Case cases[] = {
      {"folder", [](const std::string& p) { fs::create_directory(p); },
       "è una cartella"},
      {"fifo",
       [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "FIFO"},
      {"socket",
       [](const std::string& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // sun_path is a short fixed array. A size strictly below its length leaves room for the
         // closing NUL, which the copy below includes.
         ASSERT_LT(p.size(), sizeof address.sun_path);
         std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
         ASSERT_EQ(
             bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address),
             0);
         // The name that bind made stays in the folder after the descriptor is closed, so there is
         // still a socket to find.
         close(fd);
       },
       "è un socket"},
      {"link to /dev/zero",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "è un dispositivo"},
      {"link to /proc/self/mem",
       [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); },
       "file speciale del sistema"},
      {"link to nothing",
       [](const std::string& p) { fs::create_symlink(p + ".manca", p); },
       "non porta a nessun file"},
      {"over 16 MiB",
       [](const std::string& p) {
         WriteFile(p, "{");
         // Grows the file to one byte over the limit without writing its contents; 16 MiB are the
         // 16384 KiB of the message.
         fs::resize_file(p, 16 * 1024 * 1024 + 1);
       },
       "più grande di 16384 KiB"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    const std::string path = (scratch.path() / "partita.json").string();
    c.make(path);
    // symlink_status does not follow a link, so for the link cases the kind is that of the link
    // itself, even when it leads nowhere.
    const auto kind = fs::symlink_status(path).type();
    const SavedGameLoad load = LoadSavedGame(path);
    EXPECT_FALSE(load.found) << c.name;
    EXPECT_NE(load.fault.find(c.fault_part), std::string::npos)
        << c.name << ": " << load.fault;
    ASSERT_EQ(load.set_aside.rfind(path + ".illeggibile-", 0), 0u) << c.name;
    // The same kind under the new name shows that the object itself was moved: a copy of what a
    // link leads to would be of another kind.
    EXPECT_EQ(fs::symlink_status(load.set_aside).type(), kind) << c.name;
    // A plain exists(path) would follow a link and call a dangling one absent, so the status of
    // the link itself is asked for.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << c.name;
    WriteSavedGame(path, SampleGame(""));
    EXPECT_EQ(LoadSavedGame(path).game, SampleGame("")) << c.name;
  }
  // Run as root, a load that moved or replaced the target instead of the link would have taken the
  // device away.
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

// Where the game is kept must be the runner's alone: another user could
// swap the file for a link to one of the runner's, which the next draw
// would overwrite. Such a folder is refused for reading and for writing,
// and nothing is set aside or made in it.
TEST(SavedGameTest, RefusesAFolderOthersOwnOrMayWrite) {
  const passwd* nobody = getpwnam("nobody");
  // Only root may give a folder to another user, so an ordinary run skips the test instead of
  // failing in its setup.
  if (geteuid() != 0 || nobody == nullptr) {
    GTEST_SKIP() << "Needs root and the user nobody to own a folder.";
  }
  ScratchFolder scratch;
  const fs::path theirs = scratch.path() / "loro" / "cartelle-tombola";
  const fs::path open = scratch.path() / "aperta" / "cartelle-tombola";
  fs::create_directories(theirs);
  fs::create_directories(open);
  ASSERT_EQ(chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  // Set with chmod because the mode given at creation is narrowed by the umask.
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  for (const auto& [folder, reason] :
       {std::pair{theirs, "è di un altro utente"},
        std::pair{open, "può essere scritta da altri utenti"}}) {
    const std::string path = (folder / "partita.json").string();
    // Not a game on purpose: a load that got as far as reading it would set it aside, and the
    // checks below would find it gone.
    WriteFile(path, "rotto");
    ExpectNeitherReadNorWritten(path, reason);
    EXPECT_EQ(ReadFile(path), "rotto");
    // One entry is left, the file itself, so neither a temporary file nor a set-aside copy was
    // made.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
        1);
  }
}

// A folder above the game's that everyone may write (not sticky), or that
// another user owns, lets them put a link of theirs in place of the game's
// folder, which would send the game into any folder of the runner's: the
// game is neither read nor written through it.
TEST(SavedGameTest, RefusesAWayThroughAFolderOthersOwnOrEveryoneMayWrite) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) {
    GTEST_SKIP() << "Needs root and the user nobody to own a planted link.";
  }
  ScratchFolder scratch;
  const fs::path elsewhere = scratch.path() / "altrove";
  fs::create_directory(elsewhere);
  // Taken alone this folder would do, being the runner's own and private, so the refusals below
  // come from the way that leads to it.
  ASSERT_EQ(chmod(elsewhere.c_str(), 0700), 0);
  WriteFile((elsewhere / "partita.json").string(), "rotto");
  const fs::path open = scratch.path() / "di-tutti";
  const fs::path theirs = scratch.path() / "loro";
  fs::create_directory(open);
  fs::create_directory(theirs);
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  ASSERT_EQ(chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  for (const auto& [above, reason] :
       {std::pair{open, "può essere scritta da tutti"},
        std::pair{theirs, "è di un altro utente"}}) {
    const fs::path planted = above / "cartelle-tombola";
    fs::create_symlink(elsewhere, planted);
    // lchown changes the owner of the link; chown would follow it and give away the folder behind
    // it.
    ASSERT_EQ(lchown(planted.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::string path = (planted / "partita.json").string();
    ExpectNeitherReadNorWritten(path, reason);
    // The lock is kept to the same rule, so that no lock file is made through the link either.
    EXPECT_THROW(GameLock::TryTake(path), RunError);
  }
  // Counted after both rounds: a lock, a temporary file or a set-aside copy made through either
  // link would be a second entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere),
                          fs::directory_iterator()),
            1);
  EXPECT_EQ(ReadFile((elsewhere / "partita.json").string()), "rotto");
  // A shared sticky folder on the way is fine: its links are not followed.
  const fs::path sticky = scratch.path() / "condivisa";
  fs::create_directory(sticky);
  ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
  // The folder "mia" does not exist yet. The write makes it as the runner's own, and under the
  // sticky bit other users cannot rename or remove it.
  const std::string own = (sticky / "mia" / "partita.json").string();
  WriteSavedGame(own, SampleGame(""));
  EXPECT_TRUE(LoadSavedGame(own).found);
}

// A link that another user planted in a shared sticky folder is not
// followed to make the game's folders, to read the game or to set it
// aside, just as writing the game does not follow it.
TEST(SavedGameTest, FollowsNoPlantedLinkToMakeReadOrSetAside) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) {
    GTEST_SKIP() << "Needs root and the user nobody to own a planted link.";
  }
  ScratchFolder scratch;
  const fs::path shared = scratch.path() / "condivisa";
  const fs::path elsewhere = scratch.path() / "altrove";
  fs::create_directory(shared);
  fs::create_directory(elsewhere);
  // The leading 1 is the sticky bit, which sets this folder apart from the plain 0777 one that is
  // refused outright.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  WriteFile((elsewhere / "partita.json").string(), "rotto");
  const fs::path planted = shared / "dati";
  fs::create_symlink(elsewhere, planted);
  ASSERT_EQ(lchown(planted.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  // Through the link: the folder to make, and the file to read.
  for (const fs::path& path : {planted / "cartelle-tombola" / "partita.json",
                               planted / "partita.json"}) {
    // Followed, the link would have the first path make a folder in "altrove" and the second
    // overwrite the file there; the count and the text checked after the loop would show either.
    EXPECT_THROW(WriteSavedGame(path.string(), SampleGame("")), RunError);
    // Refused by an exception, not by a load with a fault: that result would mean the file had
    // been set aside.
    EXPECT_THROW(LoadSavedGame(path.string()), RunError);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere),
                          fs::directory_iterator()),
            1);
  EXPECT_EQ(ReadFile((elsewhere / "partita.json").string()), "rotto");
}

TEST(SavedGameTest, PathFollowsXdgDataHome) {
  const char* old_data = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv and unsetenv calls below may make the pointer from getenv
  // invalid. The optional keeps an unset variable apart from an empty one.
  const std::optional<std::string> saved_data =
      old_data ? std::optional<std::string>(old_data) : std::nullopt;
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char* data_home;  // null: unset
    std::string expected;
  };
  // An empty or relative value counts as unset, so the last three cases all fall back to the
  // folder under HOME.
  const Case cases[] = {
      {"/srv/dati", "/srv/dati/cartelle-tombola/partita.json"},
      {nullptr, home + "/.local/share/cartelle-tombola/partita.json"},
      {"", home + "/.local/share/cartelle-tombola/partita.json"},
      {"relativa/dati", home + "/.local/share/cartelle-tombola/partita.json"},
  };
  for (const Case& c : cases) {
    if (c.data_home != nullptr) {
      setenv("XDG_DATA_HOME", c.data_home, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    // EXPECT and not ASSERT: a failed case must not leave the test before the variable is put
    // back.
    EXPECT_EQ(SavedGamePath(), c.expected);
  }
  // The environment belongs to the whole process, so a later test would otherwise see the last
  // case's value.
  if (saved_data) {
    setenv("XDG_DATA_HOME", saved_data->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace cartelle
