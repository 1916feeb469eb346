// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/register_opening.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "common/sha256.h"
#include "random_cards.h"
#include "support/scratch_folder.h"

namespace cartelle {
namespace {

namespace fs = std::filesystem;
using testing_support::WriteFile;

// Checks opening a register from disk: the cards and fingerprint it gives, how they compare with
// what a saved game recorded, and which paths are refused. Before each test the fixture writes 30
// cards from a fixed seed to registro.csv in a scratch folder. It keeps the card lines apart from
// the header, so that a test can hash them or write them again in another form.
class RegisterOpeningTest : public ::testing::Test {
 protected:
  RegisterOpeningTest() {
    std::mt19937 engine(5);
    cards_ = RandomCards(engine, 30);
    for (const RegisterEntry& entry : cards_) lines_ += RegisterLine(entry);
    WriteFile(path_, RegisterHeader() + lines_);
  }

  std::vector<RegisterEntry> cards_;
  std::string lines_;
  testing_support::ScratchFolder scratch_{"register-opening"};
  // Must stay below scratch_: members are initialised in the order they are declared, and this one
  // reads the folder's path.
  const std::string path_ = (scratch_.path() / "registro.csv").string();
};

// The fingerprint is of the cards, so a register saved again with ';' and
// LF line ends is the same register, and one card changed is another.
TEST_F(RegisterOpeningTest, ReadsTheCardsAndTheirFingerprint) {
  const OpenedRegister opened = OpenRegister(path_);
  EXPECT_EQ(opened.cards.entries(), cards_);
  EXPECT_EQ(opened.sha256, Sha256Hex(lines_));

  std::string resaved = "cartella;serie;codice;riga1;riga2;riga3\n";
  for (const RegisterEntry& entry : cards_) {
    std::string line = RegisterLine(entry);
    for (char& c : line) c = c == ',' ? ';' : c;
    resaved += line.substr(0, line.size() - 2) + "\n";
  }
  const std::string other = (scratch_.path() / "rivisto.csv").string();
  WriteFile(other, resaved);
  EXPECT_EQ(OpenRegister(other).sha256, opened.sha256);

  RegisterIdentity game;
  game.sha256 = opened.sha256;
  game.cards = 30;
  EXPECT_EQ(RegisterChange(game, opened, "registro.csv"), "");
  EXPECT_EQ(RegisterChange(RegisterIdentity{}, opened, "registro.csv"), "");

  std::vector<RegisterEntry> fewer(cards_.begin(), cards_.end() - 1);
  std::string text = RegisterHeader();
  for (const RegisterEntry& entry : fewer) text += RegisterLine(entry);
  WriteFile(other, text);
  EXPECT_EQ(RegisterChange(game, OpenRegister(other), "registro.csv"),
            "Il registro \"registro.csv\" è cambiato dopo l'inizio della "
            "partita: ora ha 29 cartelle, allora 30");
  fewer.push_back(cards_.back());
  fewer.back().serial = 1;  // a serial RandomCards never gives
  text = RegisterHeader();
  for (const RegisterEntry& entry : fewer) text += RegisterLine(entry);
  WriteFile(other, text);
  EXPECT_EQ(RegisterChange(game, OpenRegister(other), "registro.csv"),
            "Il registro \"registro.csv\" è cambiato dopo l'inizio della "
            "partita: le sue cartelle non sono più le stesse");
  // The same cards with a batch after them: the register grew.
  std::vector<RegisterEntry> more = cards_;
  more.push_back(fewer.back());
  text = RegisterHeader();
  for (const RegisterEntry& entry : more) text += RegisterLine(entry);
  WriteFile(other, text);
  EXPECT_EQ(FitOf(OpenRegister(other), game), RegisterFit::kGrown);
  EXPECT_EQ(RegisterChange(game, OpenRegister(other), "registro.csv"), "");
  EXPECT_EQ(FitOf(opened, game), RegisterFit::kSame);
}

// Only a regular file is read, and nothing waits: a FIFO that a writer
// holds open without writing is refused at once.
TEST_F(RegisterOpeningTest, RefusesWhatIsNoRegularFileAtOnce) {
  const std::string fifo = (scratch_.path() / "attesa.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened for reading and writing, a FIFO does not wait for another end on Linux. While this
  // descriptor is open, a blocking read would wait for data instead of meeting the end of the
  // file.
  const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  struct Case {
    std::string path;
    std::string part;
  };
  // Cut at its NUL, the fourth path would name the good register and open, so the refusal shows
  // that the whole string is looked at.
  const Case cases[] = {
      {fifo, "è una FIFO"},
      {"/dev/null", "è un dispositivo"},
      {scratch_.path().string(), "è una cartella"},
      {path_ + std::string(1, '\0') + "x", "carattere NUL"},
      {path_ + ".manca", "il file non esiste"},
  };
  for (const Case& c : cases) {
    try {
      OpenRegister(c.path);
      ADD_FAILURE() << c.part;
    } catch (const RunError& error) {
      EXPECT_NE(std::string(error.what()).find(c.part), std::string::npos)
          << error.what();
    }
  }
  close(writer);
}

}  // namespace
}  // namespace cartelle
