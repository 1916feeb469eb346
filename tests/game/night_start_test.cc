// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/night_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_test_support.h"
#include "game/register_opening.h"
#include "game/saved_game.h"
#include "support/scratch_folder.h"

namespace cartelle {
namespace {

std::string RegisterText(const std::vector<RegisterEntry>& cards) {
  std::string text = RegisterHeader();
  for (const RegisterEntry& entry : cards) text += RegisterLine(entry);
  return text;
}

// A board's start over a scratch folder: a register of two cards, and a
// game of five draws with card 18's ambo and terno saved with it.
class NightStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteFile(register_path_, RegisterText(cards_));
    Night night;
    ASSERT_EQ(OpenNightRegister(night, register_path_), "");
    for (const int n : {1, 10, 4, 13, 20}) night.MarkNumber(n);
    played_ = night.Saved();
    ASSERT_EQ(played_.prizes.size(), 2u);
    WriteSavedGame(saved_path_, played_);
  }

  NightStart Start(const std::string& register_path = {}) {
    return StartNight(saved_path_, "", register_path);
  }

  static std::string Problems(const NightStart& start) {
    std::string all;
    for (const std::string& problem : start.problems) all += problem + "|";
    return all;
  }

  testing_support::ScratchFolder scratch_{"night-start"};
  const std::string register_path_ = (scratch_.path() / "cartelle.csv");
  const std::string saved_path_ = (scratch_.path() / "dati/partita.json");
  const std::vector<RegisterEntry> cards_ = testing_support::TwoCards();
  SavedGame played_;
};

TEST_F(NightStartTest, ResumesWithTheRegisterItWasPlayedWith) {
  NightStart start = Start();
  EXPECT_TRUE(start.problems.empty()) << Problems(start);
  EXPECT_TRUE(start.resumed);
  EXPECT_EQ(start.saved_game_path, saved_path_);
  ASSERT_NE(start.night.cards(), nullptr);
  EXPECT_EQ(start.night.Saved(), played_);
  // A register named at start that cannot be read is said, and the game
  // goes on with its own.
  start = Start(register_path_ + ".manca");
  ASSERT_EQ(start.problems.size(), 1u);
  EXPECT_NE(start.problems[0].find("cartelle.csv.manca"), std::string::npos);
  EXPECT_NE(start.night.cards(), nullptr);
  EXPECT_EQ(start.night.Saved(), played_);
}

// A batch added between two starts joins after the last draw; the prizes
// stay.
TEST_F(NightStartTest, ARegisterThatGrewAddsItsCardsFromTheNextDraw) {
  std::vector<RegisterEntry> more = cards_;
  more.push_back({44, 0, cards_[0].card});
  testing_support::WriteFile(register_path_, RegisterText(more));
  NightStart start = Start();
  EXPECT_TRUE(start.problems.empty()) << Problems(start);
  EXPECT_EQ(start.night.late_cards(),
            (std::vector<LateCards>{{5, ParseSoldCards("44").sold}}));
  EXPECT_EQ(start.night.prizes(), played_.prizes);
  EXPECT_EQ(start.night.register_identity().cards, 3u);
  start.night.MarkNumber(30);  // the quaterna, shared by the copy of 18
  EXPECT_EQ(start.night.prizes().back(),
            (PrizeWin{Prize::kQuaterna, 6, 30, {18, 44}}));
}

// Without its register, or with one made again, the game keeps its draws
// and the prizes it saved; the latter waits for the game's own register.
TEST_F(NightStartTest, KeepsThePrizesWhenTheRegisterIsGoneOrChanged) {
  std::filesystem::remove(register_path_);
  NightStart gone = Start();
  ASSERT_EQ(gone.problems.size(), 1u);
  EXPECT_NE(gone.problems[0].find("Gli estratti della partita restano"),
            std::string::npos)
      << gone.problems[0];
  EXPECT_TRUE(gone.resumed);
  EXPECT_EQ(gone.night.cards(), nullptr);
  EXPECT_EQ(gone.night.Saved(), played_);

  std::vector<RegisterEntry> remade = cards_;
  remade[0].serial = 19;
  testing_support::WriteFile(register_path_, RegisterText(remade));
  NightStart changed = Start();
  ASSERT_EQ(changed.problems.size(), 1u);
  EXPECT_NE(changed.problems[0].find("è cambiato dopo l'inizio della partita"),
            std::string::npos)
      << changed.problems[0];
  EXPECT_FALSE(changed.night.register_change().empty());
  EXPECT_EQ(changed.night.Saved(), played_);
  testing_support::WriteFile(scratch_.path() / "copia.csv",
                             RegisterText(cards_));
  EXPECT_NE(OpenNightRegister(changed.night, register_path_), "");
  EXPECT_EQ(OpenNightRegister(changed.night,
                              (scratch_.path() / "copia.csv").string()),
            "");
  EXPECT_TRUE(changed.night.register_change().empty());
  EXPECT_EQ(changed.night.prizes(), played_.prizes);
}

TEST_F(NightStartTest, ASavedGameThatCannotBeUsedIsSaidOnce) {
  testing_support::WriteFile(saved_path_, "{\"registro\": \"\", \"estratti\"");
  NightStart damaged = Start();
  ASSERT_EQ(damaged.problems.size(), 1u);
  EXPECT_NE(damaged.problems[0].find("messo da parte"), std::string::npos);
  EXPECT_FALSE(damaged.resumed);
  EXPECT_EQ(damaged.saved_game_path, saved_path_);

  const NightStart locked = StartNight(saved_path_, "La partita è aperta.", "");
  EXPECT_EQ(locked.problems,
            std::vector<std::string>{
                "La partita è aperta. La partita non sarà salvata."});
  EXPECT_EQ(locked.saved_game_path, "");
  EXPECT_FALSE(locked.resumed);
}

}  // namespace
}  // namespace cartelle
