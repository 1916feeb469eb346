// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The board as an English-speaking caller runs it: the windows in English,
// as under an English locale, for the whole of this program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "desktop/program_language.h"
#include "game_test_support.h"
#include "tabellone/caller_voice.h"
#include "tabellone/game_night.h"
#include "tabellone/hall_window.h"
#include "tabellone/last_draws_widget.h"
#include "tabellone/tabellone_window.h"
#include "voice_test_support.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace cartelle {
namespace {

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// In English tombola's numbers are called alone: its calls are the
// smorfia's Neapolitan names, which the hall does not show either, and the
// "Calls" box says so; bingo has its own calls, said before the number and
// shown under it. A voice started before the game changed follows it from
// the next call.
TEST(EnglishBoardTest, EachGameIsCalledAsAnEnglishCallerCallsIt) {
  if (*testing_support::SilentSpeechServer::Missing() != '\0') {
    GTEST_SKIP() << testing_support::SilentSpeechServer::Missing();
  }
  const testing_support::SilentSpeechServer server;
  ASSERT_TRUE(server.listening());
  QTemporaryDir scratch;
  testing_support::SeededRandom random(7);
  GameNight night(NightSurroundings{
      &random,
      QFile::encodeName(scratch.filePath("partita.json")).toStdString()});
  TabelloneWindow window(night);
  window.resize(1280, 800);
  window.Start(std::string());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.ToggleHall();
  auto* hall = Find<LastDrawsWidget>(*window.hall(), "last_draws");
  auto* calls = Find<QCheckBox>(window, "smorfia_box");
  EXPECT_EQ(calls->text(), QStringLiteral("Calls"));
  calls->setChecked(true);
  Find<QCheckBox>(window, "voice_box")->setChecked(true);
  auto* voice = window.findChild<CallerVoice*>();
  ASSERT_NE(voice, nullptr);
  auto* rules = Find<QComboBox>(window, "rules_choice");
  struct Case {
    int game;  // the index of "Rules"
    int number;
    QString said;
    QString shown;
  };
  for (const Case& c :
       {Case{0, 22, QStringLiteral("twenty-two"), QString()},
        Case{1, 22, QStringLiteral("Two little ducks, twenty-two"),
             QStringLiteral("Two little ducks")},
        Case{0, 88, QStringLiteral("eighty-eight"), QString()},
        Case{1, 90, QStringLiteral("Top of the shop, ninety"),
             QStringLiteral("Top of the shop")}}) {
    SCOPED_TRACE(c.said.toStdString());
    night.NewGame();
    rules->setCurrentIndex(c.game);
    emit rules->activated(c.game);
    ASSERT_EQ(static_cast<int>(night.rules().game), c.game);
    EXPECT_EQ(calls->isEnabled(), c.game == 1);
    ASSERT_EQ(night.Mark(c.number), Night::Mark::kMarked);
    EXPECT_EQ(voice->last_said(), c.said);
    EXPECT_EQ(hall->name(), c.shown);
    EXPECT_EQ(night.LastName(), c.shown);
    if (c.game == 0) {
      EXPECT_EQ(calls->toolTip(),
                QStringLiteral("Tombola's calls are the smorfia's Neapolitan "
                               "names: in English each number is called by "
                               "itself"));
    }
  }
  // Still waiting on the silent server: each call above was the voice's.
  EXPECT_EQ(voice->state(), CallerVoice::State::kStarting);
}

// Three tickets; ticket 12's rows are 3 21 45 60 81 / 14 33 47 72 88 /
// 9 19 38 59 90.
constexpr char kRegister[] =
    "cartella,serie,riga1,riga2,riga3\r\n"
    "12,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n"
    "40,,1 22 46 61 82,15 34 48 73 89,8 18 37 58 80\r\n"
    "41,,1 23 44 62 83,16 35 49 74 84,7 17 39 57 85\r\n";

// The prize pot in English: amounts as a British caller writes them, typed
// and shown, in the pot, the prize list, the banner and the verdict; and a
// price that is no amount said in English.
TEST(EnglishBoardTest, ThePotIsInEnglish) {
  QTemporaryDir scratch;
  const QString register_path = scratch.filePath("x1.csv");
  {
    QFile file(register_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kRegister);
  }
  testing_support::SeededRandom random(7);
  auto night = std::make_unique<GameNight>(NightSurroundings{
      &random,
      QFile::encodeName(scratch.filePath("partita.json")).toStdString()});
  auto window = std::make_unique<TabelloneWindow>(*night);
  window->Start(QFile::encodeName(register_path).toStdString());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* price = Find<QLineEdit>(*window, "price_field");
  const auto type = [&](const QString& text) {
    price->setFocus();
    price->setText(text);
    QTest::keyClick(price, Qt::Key_Return);
  };
  type(QStringLiteral("ten"));
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("Prize pot: the price “ten” is not an amount like "
                           "1.50."));
  type(QStringLiteral("10.5"));
  EXPECT_EQ(Find<QLabel>(*window, "pot_label")->text(),
            QStringLiteral("Prize pot: €31.50, 3 tickets in play"));
  for (const int n : {14, 88}) night->Mark(n);  // ticket 12's ambo
  auto* prizes = Find<QListWidget>(*window, "prize_list");
  ASSERT_EQ(prizes->count(), 1);
  EXPECT_TRUE(prizes->item(0)->text().endsWith(QStringLiteral(" — €3.15")))
      << prizes->item(0)->text().toStdString();
  EXPECT_EQ(Find<QLabel>(*window, "announcement")->text(),
            QStringLiteral("AMBO! Ticket 12 — €3.15"));
  Find<QLineEdit>(*window, "serial_field")->setText(QStringLiteral("12"));
  window->VerifyCard();
  EXPECT_TRUE(Find<QLabel>(*window, "verdict")
                  ->text()
                  .endsWith(QStringLiteral(": €3.15")))
      << Find<QLabel>(*window, "verdict")->text().toStdString();
  // Resumed, the board shows the price as it would be typed.
  window.reset();
  night = std::make_unique<GameNight>(NightSurroundings{
      &random,
      QFile::encodeName(scratch.filePath("partita.json")).toStdString()});
  window = std::make_unique<TabelloneWindow>(*night);
  window->Start(std::string());
  EXPECT_EQ(Find<QLineEdit>(*window, "price_field")->text(),
            QStringLiteral("10.50"));
}

}  // namespace
}  // namespace cartelle

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("cartelle-tombola"));
  QApplication::setApplicationName(QStringLiteral("tabellone-english-test"));
  if (!cartelle::InstallProgramLanguage(app, cartelle::Language::kEnglish)) {
    std::fprintf(stderr, "the windows' English catalogue does not load\n");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  // The engines the tests left hanging on servers now gone end first.
  return cartelle::testing_support::AfterTheVoices(RUN_ALL_TESTS());
}
