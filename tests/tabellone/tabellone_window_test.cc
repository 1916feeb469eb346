// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/tabellone_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card_register.h"
#include "game/prize_check.h"
#include "game/saved_game.h"
#include "game_test_support.h"
#include "mnemonics.h"
#include "random_cards.h"
#include "tabellone/auto_call_panel.h"
#include "tabellone/board_colors.h"
#include "tabellone/board_widget.h"
#include "tabellone/caller_voice.h"
#include "tabellone/card_view.h"
#include "tabellone/hall_window.h"
#include "tabellone/last_draws_widget.h"
#include "tabellone/live_feed.h"
#include "tabellone/night_dialog.h"
#include "tabellone/online_dialog.h"
#include "voice_test_support.h"

QT_BEGIN_NAMESPACE
// Failures print the text, not its bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace cartelle {
namespace {

using testing_support::SeededRandom;
using testing_support::SharedMnemonics;

// The night of one window, made before the window that observes it.
struct OwnNight {
  explicit OwnNight(NightSurroundings platform)
      : own_night(std::make_unique<GameNight>(std::move(platform))) {}
  std::unique_ptr<GameNight> own_night;
};

// The window over its own night, with its dialogs answered by the test.
class TestWindow : private OwnNight, public TabelloneWindow {
 public:
  explicit TestWindow(NightSurroundings platform)
      : OwnNight(std::move(platform)), TabelloneWindow(*own_night) {}

  const Game& game() const { return night().game(); }
  const std::vector<PrizeWin>& prizes() const { return night().prizes(); }

  QStringList messages;
  QStringList questions;
  bool answer = true;
  QString register_file;  // what "Apri registro..." picks

 protected:
  bool Confirm(const QString& question, const QString&) override {
    questions << question;
    return answer;
  }
  QString ChooseRegisterFile() override { return register_file; }
  void ShowMessage(const QString& message) override { messages << message; }
};

// Three cards; card 12's rows are 3 21 45 60 81 / 14 33 47 72 88 /
// 9 19 38 59 90.
constexpr char kRegister[] =
    "cartella,serie,riga1,riga2,riga3\r\n"
    "12,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n"
    "40,,1 22 46 61 82,15 34 48 73 89,8 18 37 58 80\r\n"
    "41,,1 23 44 62 83,16 35 49 74 84,7 17 39 57 85\r\n";

class TabelloneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    QSettings().clear();
    saved_path_ = scratch_.filePath(QStringLiteral("dati/partita.json"));
    register_path_ = WriteFile(QStringLiteral("cartelle.csv"), kRegister);
  }

  QString WriteFile(const QString& name, const std::string& text) {
    const QString path = scratch_.filePath(name);
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary)
        << text;
    return path;
  }

  // A window over the scratch folder, started and shown.
  std::unique_ptr<TestWindow> MakeWindow(const QString& register_path = {}) {
    auto window = std::make_unique<TestWindow>(NightSurroundings{
        &random_, QFile::encodeName(saved_path_).toStdString()});
    window->resize(1280, 800);
    window->Start(QFile::encodeName(register_path).toStdString());
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
  }

  SavedGame Saved() const {
    std::ifstream in(QFile::encodeName(saved_path_).toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return ParseSavedGame(text.str());
  }

  static std::vector<int> Drawn(const TestWindow& window) {
    return {window.game().drawn().begin(), window.game().drawn().end()};
  }

  template <typename T>
  static T* Find(QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  static void Click(TabelloneWindow& window, int number) {
    BoardWidget* board = Find<BoardWidget>(window, "board");
    QTest::mouseClick(board, Qt::LeftButton, {},
                      board->CellRect(number).center().toPoint());
  }

  static QStringList PrizeLines(QWidget& window) {
    QStringList lines;
    QListWidget* list = Find<QListWidget>(window, "prize_list");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }

  QTemporaryDir scratch_;
  QString saved_path_;
  QString register_path_;
  SeededRandom random_{7};
};

TEST_F(TabelloneTest, StartsAsAnEmptyBoard) {
  auto window = MakeWindow();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Tabellone Tombola"));
  auto* draw = Find<QPushButton>(*window, "draw_button");
  EXPECT_EQ(draw->text(), QStringLiteral("Estrai"));
  EXPECT_TRUE(draw->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(*window, "undo_button")->isEnabled());
  for (const char* name : {"new_game_button", "open_register_button",
                           "full_screen_button", "verify_button"}) {
    Find<QPushButton>(*window, name);
  }
  Find<QLineEdit>(*window, "serial_field");
  auto* last = Find<LastDrawsWidget>(*window, "last_draws");
  EXPECT_EQ(last->CountText(), QStringLiteral("Estratti: 0 su 90"));
  EXPECT_EQ(last->LastText(), QString());
  EXPECT_EQ(Find<QLabel>(*window, "announcement")->text(), QString());
  EXPECT_EQ(PrizeLines(*window), QStringList());
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("Nuova partita."));
  EXPECT_TRUE(window->messages.isEmpty());
}

// Nine rows of ten, row r holding 10r+1 to 10r+10 left to right; neighbours
// in a block share one gap, blocks of three rows by five are set apart by a
// wider one, at any window size.
TEST_F(TabelloneTest, BoardHasNinetyCellsInSixBlocks) {
  auto window = MakeWindow();
  BoardWidget* board = Find<BoardWidget>(*window, "board");
  for (const QSize size :
       {QSize(1280, 800), QSize(1920, 1080), QSize(700, 500)}) {
    window->resize(size);
    QApplication::processEvents();
    const qreal gap = board->CellRect(2).left() - board->CellRect(1).right();
    const qreal row_gap =
        board->CellRect(11).top() - board->CellRect(1).bottom();
    ASSERT_GT(gap, 0.0);
    EXPECT_NEAR(row_gap, gap, 0.01);
    for (int number = 1; number <= 90; ++number) {
      const QRectF cell = board->CellRect(number);
      EXPECT_TRUE(board->rect().contains(cell.toAlignedRect())) << number;
      EXPECT_EQ(board->NumberAt(cell.center()), number);
      const int row = (number - 1) / 10;
      const int column = (number - 1) % 10;
      if (column > 0) {
        const qreal left_gap =
            cell.left() - board->CellRect(number - 1).right();
        if (column == 5) {
          EXPECT_GT(left_gap, 3 * gap) << number;
        } else {
          EXPECT_NEAR(left_gap, gap, 0.01) << number;
        }
        EXPECT_NEAR(cell.top(), board->CellRect(number - 1).top(), 0.01);
      }
      if (row > 0) {
        const qreal up_gap = cell.top() - board->CellRect(number - 10).bottom();
        if (row % 3 == 0) {
          EXPECT_GT(up_gap, 3 * gap) << number;
        } else {
          EXPECT_NEAR(up_gap, gap, 0.01) << number;
        }
        EXPECT_NEAR(cell.left(), board->CellRect(number - 10).left(), 0.01);
      }
    }
    // Between two cells there is no number.
    const QRectF one = board->CellRect(1);
    EXPECT_EQ(board->NumberAt(QPointF(one.right() + gap / 2, one.center().y())),
              0);
  }
  // Cells grow with the window, so the numbers do too.
  window->resize(700, 500);
  QApplication::processEvents();
  const qreal small = board->CellSize();
  window->resize(1920, 1080);
  QApplication::processEvents();
  EXPECT_GT(board->CellSize(), 2 * small);
}

// Return, Enter and Space draw when the board has the focus, as it has at
// start; on a focused button they press that button.
TEST_F(TabelloneTest, KeysDrawOnTheBoardAndPressAFocusedButton) {
  auto window = MakeWindow();
  BoardWidget* board = Find<BoardWidget>(*window, "board");
  EXPECT_TRUE(board->hasFocus());
  QTest::keyClick(board, Qt::Key_Return);
  QTest::keyClick(board, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(board, Qt::Key_Space);
  ASSERT_EQ(window->game().count(), 3);
  const std::vector<int> three = Drawn(*window);
  EXPECT_EQ(Saved().drawn, three);
  auto* last = Find<LastDrawsWidget>(*window, "last_draws");
  EXPECT_EQ(board->last(), three[2]);
  for (const int n : three) EXPECT_TRUE(board->IsMarked(n));
  EXPECT_EQ(last->LastText(), QString::number(three[2]));
  EXPECT_EQ(last->CountText(), QStringLiteral("Estratti: 3 su 90"));
  EXPECT_EQ(last->previous(), (std::vector<int>{three[1], three[0]}));

  auto* undo = Find<QPushButton>(*window, "undo_button");
  undo->setFocus();
  QTest::keyClick(undo, Qt::Key_Space);
  EXPECT_EQ(Drawn(*window), (std::vector<int>{three[0], three[1]}));
  QTest::keyClick(undo, Qt::Key_Return);
  EXPECT_EQ(Drawn(*window), std::vector<int>{three[0]});
  auto* new_game = Find<QPushButton>(*window, "new_game_button");
  new_game->setFocus();
  window->answer = false;
  QTest::keyClick(new_game, Qt::Key_Return);
  EXPECT_EQ(window->questions.size(), 1);
  EXPECT_EQ(window->game().count(), 1);
  EXPECT_EQ(Saved().drawn, std::vector<int>{three[0]});

  // In the serial field, Return and Space are the field's; Esc gives the
  // keys back to the board.
  auto* field = Find<QLineEdit>(*window, "serial_field");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Space);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(window->game().count(), 1);
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_TRUE(board->hasFocus());
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_EQ(window->game().count(), 2);

  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->game().count(), 0);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(Saved().drawn, std::vector<int>());
}

// From every control of the panel, Esc gives the keys back to the board and
// Return then draws one number; Ctrl+K goes to the card's number, as its
// field says, and Tab reaches the prizes won.
TEST_F(TabelloneTest, EscThenReturnFromEveryPanelControlDrawsOne) {
  auto window = MakeWindow(register_path_);
  BoardWidget* board = Find<BoardWidget>(*window, "board");
  auto* panel = Find<QWidget>(*window, "side_panel");
  QStringList tried;
  for (QWidget* control : panel->findChildren<QWidget*>()) {
    if (!control->isVisible() || !control->isEnabled() ||
        (control->focusPolicy() & Qt::TabFocus) == 0 ||
        control->focusProxy() != nullptr) {
      continue;
    }
    SCOPED_TRACE(control->objectName().toStdString());
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    const int before = window->game().count();
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_TRUE(board->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window->game().count(), before + 1);
    tried << control->objectName();
  }
  for (const char* name : {"draw_button", "sold_field", "voice_box",
                           "prize_list", "serial_field", "prize_choice"}) {
    EXPECT_TRUE(tried.contains(QLatin1String(name))) << name;
  }

  auto* serial = Find<QLineEdit>(*window, "serial_field");
  EXPECT_TRUE(serial->placeholderText().contains(QStringLiteral("Ctrl+K")));
  QTest::keyClick(board, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(serial->hasFocus());

  auto* prizes = Find<QListWidget>(*window, "prize_list");
  board->setFocus();
  for (int i = 0; i < 40 && !prizes->hasFocus(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_TRUE(prizes->hasFocus());
}

// No two controls of a window share an Alt letter: the board, the hall, the
// night's dialog and the online night's.
TEST_F(TabelloneTest, EveryAltLetterBelongsToOneControl) {
  auto window = MakeWindow(register_path_);
  EXPECT_EQ(SharedMnemonics(*window), QStringList());
  window->ToggleHall();
  ASSERT_NE(window->hall(), nullptr);
  EXPECT_EQ(SharedMnemonics(*window->hall()), QStringList());
  NightDialog dialog(NightBoard{});
  EXPECT_EQ(SharedMnemonics(dialog), QStringList());
  OnlineDialog online(window->night(), window->live_feed(), window.get());
  EXPECT_EQ(SharedMnemonics(online), QStringList());
}

// On a laptop of 1366 x 768 at scale 1.5 (910 x 512 points), the panel
// scrolls: after "Verifica", the verdict and "Annuncia in sala" are in view.
TEST_F(TabelloneTest, TheVerdictIsScrolledIntoViewOnASmallScreen) {
  auto window = MakeWindow(register_path_);
  window->resize(910, 512);
  auto* scroll = Find<QScrollArea>(*window, "side_scroll");
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return window->width() == 910 && scroll->verticalScrollBar()->isVisible();
  }));
  for (const int n : {14, 33, 47, 72, 88}) Click(*window, n);
  auto* serial = Find<QLineEdit>(*window, "serial_field");
  serial->setText(QStringLiteral("12"));
  scroll->verticalScrollBar()->setValue(0);
  window->VerifyCard();
  auto* verdict = Find<QLabel>(*window, "verdict");
  auto* announce = Find<QPushButton>(*window, "announce_button");
  ASSERT_TRUE(announce->isVisible()) << verdict->text().toStdString();
  const auto in_view = [&](QWidget* widget) {
    const QRect place(widget->mapTo(scroll->viewport(), QPoint(0, 0)),
                      widget->size());
    return scroll->viewport()->rect().contains(place);
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return in_view(announce); }));
  EXPECT_TRUE(in_view(verdict));
}

// The five numbers before the last are a list that a screen reader reads,
// newest first; the hall's display says nothing before the first draw.
TEST_F(TabelloneTest, ThePreviousNumbersAreAListForAScreenReader) {
  auto window = MakeWindow();
  for (const int n : {5, 6, 7, 8}) Click(*window, n);
  auto* list = Find<QWidget>(*window, "previous_draws");
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::List);
  EXPECT_EQ(face->text(QAccessible::Name),
            QStringLiteral("Estratti prima dell'ultimo"));
  QStringList items;
  for (int i = 0; i < face->childCount(); ++i) {
    items << face->child(i)->text(QAccessible::Name);
    EXPECT_EQ(face->child(i)->role(), QAccessible::ListItem);
    EXPECT_EQ(face->indexOfChild(face->child(i)), i);
  }
  EXPECT_EQ(items, (QStringList{"7", "6", "5"}));
}

// A number from a real bag, typed on the board: "Numero: 4_" while typing,
// Return marks it, Esc forgets it, and Return with nothing typed draws.
TEST_F(TabelloneTest, TypedNumbersOnTheBoardAreMarked) {
  auto window = MakeWindow();
  BoardWidget* board = Find<BoardWidget>(*window, "board");
  auto* typed = Find<QLabel>(*window, "typed_number");
  QTest::keyClick(board, Qt::Key_4);
  EXPECT_EQ(typed->text(), QStringLiteral("Numero: 4_"));
  QTest::keyClick(board, Qt::Key_2);
  EXPECT_EQ(typed->text(), QStringLiteral("Numero: 42"));
  QTest::keyClick(board, Qt::Key_Escape);
  EXPECT_EQ(typed->text(), QString());
  EXPECT_EQ(window->game().count(), 0);
  QTest::keyClicks(board, QStringLiteral("42"));
  QTest::keyClick(board, Qt::Key_Return);
  QTest::keyClick(board, Qt::Key_7, Qt::KeypadModifier);
  QTest::keyClick(board, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Drawn(*window), (std::vector<int>{42, 7}));
  EXPECT_EQ(Saved().drawn, (std::vector<int>{42, 7}));
  EXPECT_EQ(typed->text(), QString());
  // A number drawn already, or not on the board, changes nothing.
  for (const char* digits : {"42", "95", "0"}) {
    QTest::keyClicks(board, QString::fromLatin1(digits));
    QTest::keyClick(board, Qt::Key_Return);
    EXPECT_EQ(window->game().count(), 2) << digits;
  }
  EXPECT_TRUE(window->statusBar()->currentMessage().contains(
      QStringLiteral("da 1 a 90")));
  QTest::keyClick(board, Qt::Key_Return);
  EXPECT_EQ(window->game().count(), 3);
}

TEST_F(TabelloneTest, ClicksMarkNumbersAndAfterNinetyNoMoreDraws) {
  auto window = MakeWindow();
  Click(*window, 42);
  Click(*window, 42);  // already drawn: no second draw
  Click(*window, 7);
  EXPECT_EQ(Drawn(*window), (std::vector<int>{42, 7}));
  EXPECT_EQ(Saved().drawn, (std::vector<int>{42, 7}));
  while (!window->game().finished())
    QTest::keyClick(window.get(), Qt::Key_Space);
  EXPECT_FALSE(Find<QPushButton>(*window, "draw_button")->isEnabled());
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_EQ(window->game().count(), 90);
  EXPECT_EQ(Saved().drawn.size(), 90u);
  EXPECT_EQ(Find<LastDrawsWidget>(*window, "last_draws")->CountText(),
            QStringLiteral("Estratti: 90 su 90"));
  // With "Estrai" disabled, Esc still takes the keys out of the serial
  // field, so that Ctrl+Z undoes the last draw rather than the typing.
  auto* field = Find<QLineEdit>(*window, "serial_field");
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("12"));
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(field->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->game().count(), 89);
  EXPECT_EQ(field->text(), QStringLiteral("12"));
}

TEST_F(TabelloneTest, NewGameAsksFirst) {
  auto window = MakeWindow();
  Click(*window, 5);
  Click(*window, 6);
  window->answer = false;
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(window->questions.size(), 1);
  EXPECT_TRUE(window->questions[0].contains(QStringLiteral("2 numeri")));
  EXPECT_EQ(window->game().count(), 2);
  window->answer = true;
  Find<QPushButton>(*window, "new_game_button")->click();
  EXPECT_EQ(window->game().count(), 0);
  EXPECT_EQ(Saved().drawn, std::vector<int>());
  EXPECT_FALSE(Find<BoardWidget>(*window, "board")->IsMarked(5));
}

// Card 12 reaches the ambo on 14 and 88, the terno on 47; cards 40 and 41,
// which share the 1, reach nothing before.
TEST_F(TabelloneTest, OpenedRegisterListsThePrizesAndAnnouncesTheNewOne) {
  auto window = MakeWindow();
  window->register_file = register_path_;
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(window->messages.isEmpty())
      << window->messages.join('\n').toStdString();
  auto* announcement = Find<QLabel>(*window, "announcement");
  for (const int n : {14, 1, 88}) Click(*window, n);
  EXPECT_EQ(announcement->text(), QStringLiteral("AMBO! Cartella 12"));
  EXPECT_EQ(PrizeLines(*window),
            QStringList{
                QStringLiteral("Ambo: estrazione 3, numero 88 — cartella 12")});
  Click(*window, 22);  // card 40 has 1 and 22: an ambo, but not the first
  EXPECT_EQ(announcement->text(), QString());
  for (const int n : {47, 15, 34}) Click(*window, n);
  // 15 and 34 give card 40 a second ambo, which is no new prize.
  EXPECT_EQ(
      PrizeLines(*window),
      (QStringList{
          QStringLiteral("Ambo: estrazione 3, numero 88 — cartella 12"),
          QStringLiteral("Terno: estrazione 5, numero 47 — cartella 12")}));
  // Two cards reaching a prize at the same draw share it.
  window->answer = true;
  window->AskNewGame();
  for (const int n : {22, 23, 1}) Click(*window, n);
  EXPECT_EQ(announcement->text(), QStringLiteral("AMBO! Cartelle 40, 41"));
  const SavedGame saved = Saved();
  EXPECT_EQ(saved.register_identity.path,
            QFile::encodeName(register_path_).toStdString());
  EXPECT_EQ(saved.prizes,
            CheckPrizes(CardRegister::Load(saved.register_identity.path),
                        saved.drawn));
  ASSERT_EQ(saved.prizes.size(), 1u);
  EXPECT_EQ(saved.prizes[0].serials, (std::vector<uint32_t>{40, 41}));
}

// Twenty cards alike reach the ambo together: the banner names the first
// eight and counts the rest, in a font small enough to fit across, and the
// list names them all up to thirty.
TEST_F(TabelloneTest, AnnouncesManyWinnersWithinTheBanner) {
  std::string text = RegisterHeader();
  for (int serial = 1; serial <= 20; ++serial) {
    text += std::to_string(serial) +
            ",,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n";
  }
  auto window = MakeWindow(WriteFile(QStringLiteral("uguali.csv"), text));
  window->resize(700, 500);
  Click(*window, 3);
  Click(*window, 21);
  auto* banner = Find<QLabel>(*window, "announcement");
  EXPECT_EQ(banner->text(),
            QStringLiteral("AMBO! Cartelle 1, 2, 3, 4, 5, 6, 7, 8 e altre 12"));
  QApplication::processEvents();
  EXPECT_LE(QFontMetrics(banner->font()).horizontalAdvance(banner->text()),
            banner->width());
  EXPECT_EQ(
      PrizeLines(*window),
      QStringList{QStringLiteral("Ambo: estrazione 2, numero 21 — cartelle "
                                 "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, "
                                 "14, 15, 16, 17, 18, 19, 20")});
}

// A whole game drawn with the keyboard: the prizes on screen and in the file
// are the check of the numbers drawn.
TEST_F(TabelloneTest, WholeGameFromTheKeyboardSavesTheCheckOfItsDraws) {
  std::mt19937 engine(5);
  std::string big = RegisterHeader();
  for (const RegisterEntry& entry : RandomCards(engine, 40)) {
    big += RegisterLine(entry);
  }
  const QString path = WriteFile(QStringLiteral("grande.csv"), big);
  auto window = MakeWindow(path);
  ASSERT_TRUE(window->messages.isEmpty())
      << window->messages.join('\n').toStdString();
  const CardRegister cards =
      CardRegister::Load(QFile::encodeName(path).toStdString());
  for (int i = 0; i < 90; ++i) {
    QTest::keyClick(window.get(), Qt::Key_Return);
    if (i % 10 == 0) {
      EXPECT_EQ(Saved().prizes, CheckPrizes(cards, Saved().drawn));
    }
  }
  const SavedGame saved = Saved();
  EXPECT_EQ(saved.drawn.size(), 90u);
  EXPECT_EQ(saved.prizes, CheckPrizes(cards, saved.drawn));
  EXPECT_EQ(saved.prizes.size(), 5u);
  EXPECT_EQ(window->prizes(), saved.prizes);
  EXPECT_EQ(PrizeLines(*window).size(), 5);
}

TEST_F(TabelloneTest, ADamagedRegisterIsNamedAndTheBoardGoesOn) {
  const QString bad =
      WriteFile(QStringLiteral("rotto.csv"),
                "cartella,serie,riga1,riga2,riga3\r\n"
                "1,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n"
                "2,,3 21 45 60,14 33 47 72 88,9 19 38 59 90\r\n");
  auto window = MakeWindow(bad);
  ASSERT_EQ(window->messages.size(), 1);
  EXPECT_TRUE(window->messages[0].contains(QStringLiteral("rotto.csv")));
  EXPECT_TRUE(window->messages[0].contains(QStringLiteral("riga 3")));
  window->register_file = scratch_.filePath(QStringLiteral("manca.csv"));
  window->AskRegister();
  ASSERT_EQ(window->messages.size(), 2);
  EXPECT_TRUE(window->messages[1].contains(QStringLiteral("manca.csv")));
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_EQ(window->game().count(), 1);
  EXPECT_EQ(Saved().register_identity.path, "");
  EXPECT_EQ(Saved().drawn.size(), 1u);
}

// A register saved by a spreadsheet under Italian settings, with ';'
// between the fields, opens as the same cards; its faults name their line.
TEST_F(TabelloneTest, OpensARegisterWithSemicolons) {
  std::string text = kRegister;
  std::replace(text.begin(), text.end(), ',', ';');
  auto window = MakeWindow(WriteFile(QStringLiteral("foglio.csv"), text));
  EXPECT_TRUE(window->messages.isEmpty())
      << window->messages.join('\n').toStdString();
  for (const int n : {14, 1, 88}) Click(*window, n);
  EXPECT_EQ(Find<QLabel>(*window, "announcement")->text(),
            QStringLiteral("AMBO! Cartella 12"));

  window->register_file =
      WriteFile(QStringLiteral("rotto.csv"), text + "13;;3 21 45\r\n");
  window->AskRegister();
  ASSERT_EQ(window->messages.size(), 1);
  EXPECT_TRUE(window->messages[0].contains(QStringLiteral("riga 5")))
      << window->messages[0].toStdString();
}

TEST_F(TabelloneTest, VerifiesACardBySerial) {
  auto window = MakeWindow();
  auto* field = Find<QLineEdit>(*window, "serial_field");
  auto* verdict = Find<QLabel>(*window, "verdict");
  auto* card_view = Find<CardView>(*window, "card_view");
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("12"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(
      verdict->text().startsWith(QStringLiteral("Nessun registro aperto")));

  window->OpenRegister(register_path_);
  for (const int n : {14, 33, 47, 72, 88, 9}) Click(*window, n);
  EXPECT_EQ(window->game().count(), 6);
  auto* in_play = Find<QLabel>(*window, "in_play");
  EXPECT_EQ(in_play->text(), QStringLiteral("In palio: la tombola"));
  // By default the claim is for the prize the last number played for.
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(verdict->text(), QStringLiteral("La cartella 12 non ha la "
                                            "tombola: ha 6 numeri estratti "
                                            "su 15"));
  auto* announce = Find<QPushButton>(*window, "announce_button");
  EXPECT_FALSE(announce->isVisible());
  // The operator picks the prize the player claims.
  auto* choice = Find<QComboBox>(*window, "prize_choice");
  choice->setCurrentIndex(choice->findText(QStringLiteral("Cinquina")));
  window->VerifyCard();
  EXPECT_EQ(verdict->text(), QStringLiteral("La cartella 12 vince la "
                                            "cinquina: riga 2, "
                                            "all'estrazione 5"));
  EXPECT_TRUE(announce->isVisible());
  choice->setCurrentIndex(0);
  ASSERT_TRUE(card_view->card().has_value());
  EXPECT_TRUE(card_view->isVisible());
  EXPECT_EQ(card_view->card()->At(1, 1), 14);
  EXPECT_TRUE(card_view->IsMarked(14));
  EXPECT_TRUE(card_view->IsMarked(9));
  EXPECT_FALSE(card_view->IsMarked(3));
  // The card shown and the verdict follow the draws.
  window->UndoLast();
  window->UndoLast();
  EXPECT_EQ(in_play->text(), QStringLiteral("In palio: la cinquina"));
  EXPECT_EQ(verdict->text(), QStringLiteral("La cartella 12 vince la "
                                            "quaterna: riga 2, "
                                            "all'estrazione 4"));
  EXPECT_FALSE(card_view->IsMarked(88));

  struct Case {
    const char* typed;
    QString verdict;
  };
  const Case cases[] = {
      {"99", QStringLiteral("Nel registro non c'è la cartella 99")},
      {" 40 ", QStringLiteral("La cartella 40 non ha la quaterna: nessuna "
                              "riga ha due numeri estratti")},
      {"abc",
       QStringLiteral("Scrivi il numero di serie stampato sulla cartella.")},
      {"0",
       QStringLiteral("Scrivi il numero di serie stampato sulla cartella.")},
      {"-4",
       QStringLiteral("Scrivi il numero di serie stampato sulla cartella.")},
  };
  for (const Case& c : cases) {
    field->setText(QString::fromUtf8(c.typed));
    Find<QPushButton>(*window, "verify_button")->click();
    EXPECT_EQ(verdict->text(), c.verdict) << c.typed;
    EXPECT_EQ(card_view->isVisible(), QByteArray(c.typed).trimmed() == "40")
        << c.typed;
  }
}

// With a register that keeps the cards' codes, a card shown with another
// code is a forgery: its sentence, and nothing of the register's card.
TEST_F(TabelloneTest, AWrongCodeIsAForgedCard) {
  const std::string coded =
      "cartella,serie,codice,riga1,riga2,riga3\r\n"
      "12,,K7F2-QX9M,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n"
      "40,,,1 22 46 61 82,15 34 48 73 89,8 18 37 58 80\r\n";
  auto window = MakeWindow(WriteFile(QStringLiteral("codici.csv"), coded));
  for (const int n : {14, 33}) Click(*window, n);
  auto* field = Find<QLineEdit>(*window, "serial_field");
  auto* code = Find<QLineEdit>(*window, "code_field");
  auto* verdict = Find<QLabel>(*window, "verdict");
  auto* card_view = Find<CardView>(*window, "card_view");
  auto* announce = Find<QPushButton>(*window, "announce_button");
  EXPECT_EQ(code->accessibleName(), QStringLiteral("Codice cartella"));
  const QString wins =
      QStringLiteral("La cartella 12 vince l'ambo: riga 2, all'estrazione 2");
  struct Case {
    const char* serial;
    const char* code;
    QString verdict;
    bool card_shown;
  };
  const Case cases[] = {
      {"12", "K7F2-QX9N",
       QStringLiteral("La cartella 12 non ha il codice K7F2-QX9N: non è una "
                      "cartella di questa serata"),
       false},
      {"12", "xyz",
       QStringLiteral("La cartella 12 non ha il codice xyz: non è una "
                      "cartella di questa serata"),
       false},
      {"12", "k7f2qx9m", wins, true},
      {"12", "", wins, true},
      // A card the register keeps no code for is judged without one.
      {"40", "K7F2-QX9M",
       QStringLiteral("La cartella 40 non ha l'ambo: nessuna riga ha due "
                      "numeri estratti"),
       true},
  };
  for (const Case& c : cases) {
    field->setText(QString::fromUtf8(c.serial));
    code->setText(QString::fromUtf8(c.code));
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(verdict->text(), c.verdict) << c.code;
    EXPECT_EQ(card_view->isVisible(), c.card_shown) << c.code;
    EXPECT_EQ(announce->isVisible(), c.verdict == wins) << c.code;
  }
}

// "Serata online...": off by default, on the port 8090, serving alone, every
// field named for a screen reader, every address offered by name only; the
// address chosen and the nchan it publishes to are kept with the game, a
// publishing address that is none is refused with nothing changed, and the
// page's address is shown with its QR code while the server runs.
TEST_F(TabelloneTest, TheOnlineNightIsChosenAndKeptWithTheGame) {
  auto window = MakeWindow(register_path_);
  ASSERT_NE(window->findChild<QAction*>("online_action"), nullptr);
  window->live_feed().set_program(QStringLiteral(CARTELLE_DIRETTA_PATH));
  OnlineDialog dialog(window->night(), window->live_feed(), window.get());
  auto* on = dialog.findChild<QCheckBox*>("online_switch");
  auto* address = dialog.findChild<QComboBox*>("online_address");
  auto* port = dialog.findChild<QSpinBox*>("online_port");
  auto* publish = dialog.findChild<QLineEdit*>("online_publish");
  auto* publish_error = dialog.findChild<QLabel*>("online_publish_error");
  ASSERT_NE(on, nullptr);
  ASSERT_NE(publish, nullptr);
  EXPECT_FALSE(on->isChecked());
  EXPECT_EQ(port->value(), 8090);
  EXPECT_TRUE(publish->text().isEmpty());
  EXPECT_EQ(address->accessibleName(), QStringLiteral("Indirizzo"));
  EXPECT_EQ(port->accessibleName(), QStringLiteral("Porta"));
  EXPECT_EQ(publish->accessibleName(), QStringLiteral("Pubblica su nchan"));

  // An address that is not http://HOST:PORT/PATH keeps the dialog open,
  // says why, and changes nothing.
  for (const char* bad : {"https://127.0.0.1:8091/pubblica", "127.0.0.1:8091",
                          "http://127.0.0.1:0/pubblica", "http:///pubblica"}) {
    on->setChecked(true);
    publish->setText(QString::fromUtf8(bad));
    EXPECT_FALSE(dialog.Apply()) << bad;
    EXPECT_TRUE(publish_error->isVisibleTo(&dialog)) << bad;
    EXPECT_TRUE(publish_error->text().contains(QString::fromUtf8(bad)));
    EXPECT_EQ(Saved().board, BoardSettings{}) << bad;
    EXPECT_FALSE(window->live_feed().running());
  }
  on->setChecked(false);
  publish->setText(QStringLiteral(" http://127.0.0.1:8091/pubblica "));
  EXPECT_TRUE(dialog.Apply());
  EXPECT_FALSE(publish_error->isVisibleTo(&dialog));
  EXPECT_EQ(Saved().board.publish, "http://127.0.0.1:8091/pubblica");
  EXPECT_EQ(Saved().board.online, "");
  publish->clear();
  EXPECT_EQ(address->itemData(address->count() - 1).toString(),
            QStringLiteral("tutti"));
  EXPECT_GE(address->findData(QStringLiteral("127.0.0.1")), 0);
  EXPECT_NE(address->currentData().toString(), QStringLiteral("tutti"));

  on->setChecked(true);
  address->setCurrentIndex(address->findData(QStringLiteral("127.0.0.1")));
  port->setValue(1024 + QCoreApplication::applicationPid() % 50000);
  EXPECT_TRUE(dialog.Apply());
  const std::string target = "127.0.0.1:" + std::to_string(port->value());
  EXPECT_EQ(Saved().board.online, target);
  EXPECT_EQ(Saved().board.publish, "");
  // A port taken by another program stops it, saying so.
  QTRY_VERIFY_WITH_TIMEOUT(
      !window->live_feed().status().startsWith(QStringLiteral("Avvio")), 10000);
  if (!window->live_feed().running()) {
    EXPECT_TRUE(window->live_feed().status().contains(QStringLiteral("ferma")))
        << window->live_feed().status().toStdString();
  } else {
    EXPECT_EQ(window->night().online_url(),
              QString::fromStdString("http://" + target + "/"));
    OnlineDialog again(window->night(), window->live_feed(), window.get());
    EXPECT_TRUE(again.findChild<QCheckBox*>("online_switch")->isChecked());
    EXPECT_FALSE(again.findChild<QLabel*>("online_qr")->pixmap().isNull());
  }
  window->StartOnline(QString());
  EXPECT_FALSE(window->live_feed().running());
  EXPECT_EQ(Saved().board.online, "");
  EXPECT_TRUE(window->night().online_url().isEmpty());
}

// Behind nginx the players open the page at another address: "Indirizzo per
// i giocatori" takes only an http or https page's address, is kept with
// the game, and while the server runs, the dialog and the hall show it and
// a QR code of it in place of the server's own; changing it leaves the
// server running as it was.
TEST_F(TabelloneTest, ThePlayersAddressIsShownInPlaceOfTheServers) {
  auto window = MakeWindow(register_path_);
  window->live_feed().set_program(QStringLiteral(CARTELLE_DIRETTA_PATH));
  OnlineDialog dialog(window->night(), window->live_feed(), window.get());
  auto* on = dialog.findChild<QCheckBox*>("online_switch");
  auto* address = dialog.findChild<QComboBox*>("online_address");
  auto* port = dialog.findChild<QSpinBox*>("online_port");
  auto* players = dialog.findChild<QLineEdit*>("online_players");
  auto* error = dialog.findChild<QLabel*>("online_publish_error");
  auto* status = dialog.findChild<QLabel*>("online_status");
  auto* qr = dialog.findChild<QLabel*>("online_qr");
  ASSERT_NE(players, nullptr);
  EXPECT_TRUE(players->text().isEmpty());
  EXPECT_EQ(players->accessibleName(),
            QStringLiteral("Indirizzo per i giocatori"));
  on->setChecked(true);
  address->setCurrentIndex(address->findData(QStringLiteral("127.0.0.1")));
  for (const char* bad :
       {"tombola.example.org", "ftp://tombola.example.org/",
        "https://anna:segreto@tombola.example.org/",
        "https://tombola.example.org/una serata", "https:///serata"}) {
    players->setText(QString::fromUtf8(bad));
    EXPECT_FALSE(dialog.Apply()) << bad;
    EXPECT_TRUE(error->isVisibleTo(&dialog)) << bad;
    EXPECT_TRUE(error->text().contains(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(Saved().board, BoardSettings{}) << bad;
    EXPECT_FALSE(window->live_feed().running());
  }

  const QString public_url = QStringLiteral("https://tombola.example.org/");
  players->setText(" " + public_url + " ");
  port->setValue(1024 + (QCoreApplication::applicationPid() + 7) % 50000);
  EXPECT_TRUE(dialog.Apply());
  EXPECT_FALSE(error->isVisibleTo(&dialog));
  EXPECT_EQ(Saved().board.players_url, public_url.toStdString());
  QTRY_VERIFY_WITH_TIMEOUT(
      !window->live_feed().status().startsWith(QStringLiteral("Avvio")), 10000);
  if (!window->live_feed().running()) {
    GTEST_SKIP() << "the port was taken: "
                 << window->live_feed().status().toStdString();
  }
  const QString own = window->live_feed().url();
  EXPECT_TRUE(own.startsWith(QStringLiteral("http://127.0.0.1:")));
  EXPECT_EQ(window->night().online_url(), public_url);
  EXPECT_EQ(qr->pixmap().toImage(), QrImage(public_url, 5));
  EXPECT_TRUE(qr->accessibleName().endsWith(public_url));
  EXPECT_TRUE(status->text().contains("Per i giocatori: " + public_url))
      << status->text().toStdString();
  window->ToggleHall();
  ASSERT_NE(window->hall(), nullptr);
  auto* hall_text = window->hall()->findChild<QLabel*>("hall_online");
  auto* hall_qr = window->hall()->findChild<QLabel*>("hall_online_qr");
  EXPECT_TRUE(hall_text->text().endsWith(public_url));
  EXPECT_FALSE(hall_text->text().contains(own));
  EXPECT_EQ(hall_qr->pixmap().toImage(), QrImage(public_url, 4));
  OnlineDialog again(window->night(), window->live_feed(), window.get());
  EXPECT_EQ(again.findChild<QLineEdit*>("online_players")->text(), public_url);

  // Without it, the server's own address again, from the same server.
  players->clear();
  EXPECT_TRUE(dialog.Apply());
  EXPECT_EQ(Saved().board.players_url, "");
  EXPECT_TRUE(window->live_feed().running());
  EXPECT_EQ(window->live_feed().url(), own);
  EXPECT_EQ(window->night().online_url(), own);
  EXPECT_EQ(qr->pixmap().toImage(), QrImage(own, 5));
  EXPECT_EQ(hall_qr->pixmap().toImage(), QrImage(own, 4));
  EXPECT_TRUE(hall_text->text().endsWith(own));
  window->StartOnline(QString());
}

// Automatic calling: on with its seconds, kept with the game, paused and
// resumed with P or its button, paused by itself when a draw reaches a
// prize, and paused again after a restart until the caller says so.
TEST_F(TabelloneTest, CallsByItselfUntilAPrizeOrAPause) {
  auto window = MakeWindow(register_path_);
  auto* on = Find<QCheckBox>(*window, "auto_call_box");
  auto* seconds = Find<QSpinBox>(*window, "auto_call_seconds");
  auto* pause = Find<QPushButton>(*window, "auto_call_pause");
  EXPECT_FALSE(on->isChecked());
  EXPECT_EQ(seconds->value(), 8);
  EXPECT_EQ(seconds->minimum(), 3);
  EXPECT_EQ(seconds->maximum(), 60);
  EXPECT_FALSE(pause->isEnabled());
  seconds->setValue(3);
  on->setChecked(true);
  EXPECT_EQ(Saved().board.auto_call_seconds, 3);
  const auto* panel = window->findChild<AutoCallPanel*>();
  ASSERT_NE(panel, nullptr);
  // The first draw comes by itself, three seconds on.
  QTRY_COMPARE_WITH_TIMEOUT(window->game().count(), 1, 4000);
  QTest::keyClick(window.get(), Qt::Key_P);
  EXPECT_EQ(panel->caller().state(), AutoCaller::State::kPaused);
  EXPECT_EQ(pause->accessibleName(), QStringLiteral("Riprendi"));
  pause->click();
  EXPECT_EQ(panel->caller().state(), AutoCaller::State::kRunning);
  // Card 12's second row gives the ambo: the caller stops to hear it.
  for (const int n : {14, 33, 47, 72, 88}) {
    if (!window->game().IsDrawn(n)) Click(*window, n);
    if (!window->night().prizes().empty()) break;
  }
  ASSERT_FALSE(window->night().prizes().empty());
  EXPECT_EQ(panel->caller().state(), AutoCaller::State::kPaused);
  EXPECT_TRUE(panel->caller().paused_at_prize());
  window.reset();

  auto again = MakeWindow(register_path_);
  const auto* restored = again->findChild<AutoCallPanel*>();
  EXPECT_TRUE(Find<QCheckBox>(*again, "auto_call_box")->isChecked());
  EXPECT_EQ(Find<QSpinBox>(*again, "auto_call_seconds")->value(), 3);
  EXPECT_EQ(restored->caller().state(), AutoCaller::State::kPaused);
  Find<QCheckBox>(*again, "auto_call_box")->setChecked(false);
  EXPECT_EQ(Saved().board.auto_call_seconds, 0);
}

TEST_F(TabelloneTest, ResumesAfterARestartWithItsRegister) {
  std::vector<int> drawn;
  {
    auto window = MakeWindow(register_path_);
    for (int i = 0; i < 6; ++i) QTest::keyClick(window.get(), Qt::Key_Return);
    Click(*window, window->game().IsDrawn(14) ? 15 : 14);
    drawn = Drawn(*window);
  }
  auto window = MakeWindow();
  EXPECT_TRUE(window->messages.isEmpty())
      << window->messages.join('\n').toStdString();
  EXPECT_EQ(Drawn(*window), drawn);
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("Partita ripresa: 7 su 90 estratti, registro "
                           "cartelle.csv (3 cartelle)."));
  EXPECT_EQ(Find<BoardWidget>(*window, "board")->last(), drawn.back());
  EXPECT_EQ(window->prizes(),
            CheckPrizes(CardRegister::Load(
                            QFile::encodeName(register_path_).toStdString()),
                        drawn));
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_EQ(Saved().drawn.size(), 8u);
  window.reset();

  // A restart that names a damaged register says so, and the board shows
  // the resumed game with the register it was played with.
  const QString damaged = WriteFile(
      QStringLiteral("rotto.csv"), "cartella,serie,riga1,riga2,riga3\r\nx\r\n");
  window = MakeWindow(damaged);
  ASSERT_EQ(window->messages.size(), 1);
  EXPECT_TRUE(window->messages[0].contains(QStringLiteral("rotto.csv")));
  EXPECT_EQ(window->game().count(), 8);
  EXPECT_TRUE(Find<BoardWidget>(*window, "board")->IsMarked(drawn.back()));
  EXPECT_EQ(Find<LastDrawsWidget>(*window, "last_draws")->CountText(),
            QStringLiteral("Estratti: 8 su 90"));
  EXPECT_TRUE(Find<QPushButton>(*window, "undo_button")->isEnabled());
  EXPECT_EQ(window->prizes(),
            CheckPrizes(CardRegister::Load(
                            QFile::encodeName(register_path_).toStdString()),
                        window->game().drawn()));
  EXPECT_EQ(Saved().register_identity.path,
            QFile::encodeName(register_path_).toStdString());
}

TEST_F(TabelloneTest, ResumesTheDrawsWhenTheRegisterIsGone) {
  {
    auto window = MakeWindow(register_path_);
    for (const int n : {14, 88, 47}) Click(*window, n);
  }
  ASSERT_TRUE(QFile::remove(register_path_));
  auto window = MakeWindow();
  ASSERT_EQ(window->messages.size(), 1);
  EXPECT_TRUE(window->messages[0].contains(QStringLiteral("cartelle.csv")));
  EXPECT_EQ(Drawn(*window), (std::vector<int>{14, 88, 47}));
  EXPECT_TRUE(window->statusBar()->currentMessage().contains(
      QStringLiteral("registro non leggibile")));
  // The register stays the game's, for the next start to try again.
  EXPECT_EQ(Saved().register_identity.path,
            QFile::encodeName(register_path_).toStdString());
  // The prizes saved stay the game's, and are shown.
  EXPECT_EQ(PrizeLines(*window).size(), 2);
}

TEST_F(TabelloneTest, SetsADamagedSavedGameAsideAndStartsAgain) {
  QDir().mkpath(QFileInfo(saved_path_).path());
  const std::string damaged = "{\"registro\": \"\", \"estratti\": [1, 2";
  std::ofstream(QFile::encodeName(saved_path_).toStdString()) << damaged;
  auto window = MakeWindow();
  ASSERT_EQ(window->messages.size(), 1);
  EXPECT_TRUE(window->messages[0].contains(QStringLiteral("illeggibile")));
  EXPECT_EQ(window->game().count(), 0);
  const QStringList aside =
      QDir(QFileInfo(saved_path_).path())
          .entryList({QStringLiteral("partita.json.illeggibile-*")});
  ASSERT_EQ(aside.size(), 1);
  QFile kept(QFileInfo(saved_path_).path() + QLatin1Char('/') + aside[0]);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll().toStdString(), damaged);
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_EQ(Saved().drawn.size(), 1u);
}

// A game that cannot be saved is said once, and stays in sight until a save
// works again; the game goes on.
TEST_F(TabelloneTest, SaysOnceThatTheGameCannotBeSaved) {
  const QString blocker = WriteFile(QStringLiteral("non-cartella"), "x");
  saved_path_ = blocker + QStringLiteral("/partita.json");
  auto window = MakeWindow();
  auto* save_state = Find<QLabel>(*window, "save_state");
  const int at_start = window->messages.size();
  EXPECT_EQ(at_start, 1);
  EXPECT_TRUE(save_state->isVisible());
  QTest::keyClick(window.get(), Qt::Key_Return);
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_EQ(window->game().count(), 2);
  EXPECT_EQ(window->messages.size(), at_start);
  ASSERT_TRUE(QFile::remove(blocker));
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_FALSE(save_state->isVisible());
  EXPECT_EQ(Saved().drawn.size(), 3u);
}

// A data folder that others may write to could have the game swapped for a
// link to one of the runner's files: the board says so once and plays on,
// unsaved, with the red mark in sight.
TEST_F(TabelloneTest, AFolderOthersMayWriteToIsRefused) {
  const QString folder = QFileInfo(saved_path_).path();
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::setPermissions(
      folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                  QFileDevice::ExeOwner | QFileDevice::WriteOther |
                  QFileDevice::ReadOther | QFileDevice::ExeOther));
  auto window = MakeWindow();
  ASSERT_EQ(window->messages.size(), 1);
  EXPECT_TRUE(window->messages[0].contains(
      QStringLiteral("La partita non sarà salvata")));
  auto* save_state = Find<QLabel>(*window, "save_state");
  EXPECT_TRUE(save_state->isVisible());
  EXPECT_EQ(save_state->text(), QStringLiteral("PARTITA NON SALVATA"));
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_EQ(window->game().count(), 1);
  EXPECT_FALSE(QFileInfo::exists(saved_path_));
  EXPECT_EQ(window->messages.size(), 1);
}

TEST_F(TabelloneTest, F11SwitchesToFullScreenAndBack) {
  auto window = MakeWindow();
  auto* button = Find<QPushButton>(*window, "full_screen_button");
  QTest::keyClick(window.get(), Qt::Key_F11);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->isFullScreen(); }));
  EXPECT_EQ(button->text(), QStringLiteral("Esci da schermo intero"));
  QTest::keyClick(window.get(), Qt::Key_F11);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isFullScreen(); }));
  EXPECT_EQ(button->text(), QStringLiteral("Schermo intero"));
}

// On a small screen (1366 by 768 at twice the scale) the panel scrolls up
// and down, and nothing of it is hidden at its sides: no button or field is
// cut by the scroll bar.
TEST_F(TabelloneTest, OnASmallScreenThePanelIsWholeInWidth) {
  auto window = MakeWindow();
  window->resize(683, 360);
  auto* scroll = Find<QScrollArea>(*window, "side_scroll");
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return window->width() == 683 && scroll->verticalScrollBar()->isVisible();
  }));
  QApplication::processEvents();
  const QRect seen = scroll->viewport()->rect();
  for (QWidget* control : scroll->widget()->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(scroll->widget()) ||
        qobject_cast<QAbstractButton*>(control) == nullptr) {
      continue;
    }
    const QRect place(control->mapTo(scroll->viewport(), QPoint(0, 0)),
                      control->size());
    EXPECT_LE(place.right(), seen.right())
        << control->objectName().toStdString();
    EXPECT_GE(place.left(), seen.left()) << control->objectName().toStdString();
  }
}

// Only the cards sold compete: "Cartelle vendute" takes ranges, refuses a
// list that does not fit the register, and empty means every card.
TEST_F(TabelloneTest, OnlyTheSoldCardsWin) {
  auto window = MakeWindow(register_path_);
  auto* sold = Find<QLineEdit>(*window, "sold_field");
  EXPECT_EQ(sold->accessibleName(), QStringLiteral("Cartelle vendute"));
  const auto type_sold = [&](const QString& text) {
    sold->setFocus();
    sold->setText(text);
    QTest::keyClick(sold, Qt::Key_Return);
  };
  type_sold(QStringLiteral("41, 40"));
  EXPECT_EQ(sold->text(), QStringLiteral("40-41"));
  for (const int n : {14, 88}) Click(*window, n);  // card 12's ambo
  EXPECT_EQ(PrizeLines(*window), QStringList());
  auto* field = Find<QLineEdit>(*window, "serial_field");
  field->setText(QStringLiteral("12"));
  window->VerifyCard();
  EXPECT_TRUE(Find<QLabel>(*window, "verdict")
                  ->text()
                  .contains(QStringLiteral("non è tra le cartelle vendute")));
  // A list that does not fit changes nothing, and says why.
  for (const char* bad : {"41-40", "40, 99"}) {
    type_sold(QString::fromLatin1(bad));
    EXPECT_EQ(window->night().rules().sold.Text(), "40-41") << bad;
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(
        QStringLiteral("Cartelle vendute: ")))
        << bad;
  }
  EXPECT_TRUE(
      window->statusBar()->currentMessage().contains(QStringLiteral("99")));
  // Other cards in play once numbers are drawn: asked first, the default
  // keeps them; agreed, they count from the next draw on.
  window->answer = false;
  type_sold(QString());
  ASSERT_EQ(window->questions.size(), 1);
  EXPECT_EQ(window->questions[0],
            QStringLiteral("Cambiare le cartelle in gioco a partita iniziata? "
                           "I premi già vinti restano."));
  EXPECT_EQ(sold->text(), QStringLiteral("40-41"));
  EXPECT_EQ(window->night().rules().sold.Text(), "40-41");
  window->answer = true;
  type_sold(QString());
  EXPECT_TRUE(window->night().rules().sold.all());
  EXPECT_EQ(PrizeLines(*window), QStringList());
  Click(*window, 2);
  EXPECT_EQ(PrizeLines(*window),
            QStringList{
                QStringLiteral("Ambo: estrazione 3, numero 2 — cartella 12")});
  auto* tombolino = Find<QCheckBox>(*window, "tombolino_box");
  tombolino->setChecked(true);
  EXPECT_TRUE(window->night().rules().tombolino);
}

// "Regole" picks the game before the first number: bingo's prizes in the
// list, the claim's choice and the banner; once a number is drawn the game
// stays, and a restart resumes it.
TEST_F(TabelloneTest, TheGameIsChosenBeforeTheFirstNumber) {
  auto window = MakeWindow(register_path_);
  auto* rules = Find<QComboBox>(*window, "rules_choice");
  EXPECT_EQ(rules->accessibleName(), QStringLiteral("Regole"));
  ASSERT_EQ(rules->count(), 2);
  EXPECT_EQ(rules->itemText(1), QStringLiteral("Bingo 90"));
  rules->setCurrentIndex(1);
  emit rules->activated(1);
  EXPECT_EQ(window->night().rules().game, RuleSetId::kBingo90);
  EXPECT_FALSE(Find<QCheckBox>(*window, "tombolino_box")->isEnabled());
  auto* prizes = Find<QComboBox>(*window, "prize_choice");
  QStringList offered;
  for (int i = 0; i < prizes->count(); ++i) offered << prizes->itemText(i);
  EXPECT_EQ(offered, (QStringList{QStringLiteral("Premio in palio"),
                                  QStringLiteral("Una linea"),
                                  QStringLiteral("Due linee"),
                                  QStringLiteral("Cartella piena")}));
  EXPECT_EQ(Find<QLabel>(*window, "in_play")->text(),
            QStringLiteral("In palio: una linea"));
  for (const int n : {14, 33, 47, 72, 88}) Click(*window, n);  // 12's row 2
  EXPECT_FALSE(rules->isEnabled());
  EXPECT_EQ(PrizeLines(*window),
            QStringList{QStringLiteral(
                "Una linea: estrazione 5, numero 88 — cartella 12")});
  EXPECT_EQ(Find<QLabel>(*window, "announcement")->text(),
            QStringLiteral("UNA LINEA! Cartella 12"));
  // Bingo's calls are English: in Italian the number stands alone.
  auto* calls = Find<QCheckBox>(*window, "smorfia_box");
  calls->setChecked(true);
  EXPECT_FALSE(calls->isEnabled());
  EXPECT_EQ(window->night().LastName(), QString());
  auto* field = Find<QLineEdit>(*window, "serial_field");
  field->setText(QStringLiteral("12"));
  window->VerifyCard();
  EXPECT_EQ(
      Find<QLabel>(*window, "verdict")->text(),
      QStringLiteral("La cartella 12 vince una linea: riga 2, al 5° numero"));
  EXPECT_EQ(Saved().rules.game, RuleSetId::kBingo90);
  window.reset();
  auto resumed = MakeWindow();
  EXPECT_EQ(Find<QComboBox>(*resumed, "rules_choice")->currentText(),
            QStringLiteral("Bingo 90"));
  EXPECT_EQ(resumed->night().rules().game, RuleSetId::kBingo90);
}

// "Montepremi": the price of a card and the game's shares make the pot of
// the cards in play, and each prize says what it pays, in the list, the
// banner and the verdict; the pot is saved with the game.
TEST_F(TabelloneTest, ThePotPaysEachPrize) {
  auto window = MakeWindow(register_path_);
  auto* price = Find<QLineEdit>(*window, "price_field");
  EXPECT_EQ(price->accessibleName(), QStringLiteral("Prezzo"));
  const auto type = [&](QLineEdit* field, const QString& text) {
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
  };
  type(price, QStringLiteral("dieci"));
  EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(
      QStringLiteral("Montepremi: il prezzo \"dieci\"")));
  EXPECT_EQ(window->night().night().pot(), PotRules{});
  type(price, QStringLiteral("10"));
  EXPECT_EQ(Find<QLabel>(*window, "pot_label")->text(),
            QStringLiteral("Montepremi: 30,00 €, 3 cartelle in gioco"));
  EXPECT_EQ(
      Find<QLineEdit>(*window, "shares_field")->placeholderText(),
      QStringLiteral(
          "ambo=10%, terno=15%, quaterna=20%, cinquina=25%, tombola=30%"));
  for (const int n : {14, 88}) Click(*window, n);  // card 12's ambo
  EXPECT_EQ(PrizeLines(*window),
            QStringList{QStringLiteral(
                "Ambo: estrazione 2, numero 88 — cartella 12 — 3,00 €")});
  EXPECT_EQ(Find<QLabel>(*window, "announcement")->text(),
            QStringLiteral("AMBO! Cartella 12 — 3,00 €"));
  Find<QLineEdit>(*window, "serial_field")->setText(QStringLiteral("12"));
  window->VerifyCard();
  EXPECT_TRUE(Find<QLabel>(*window, "verdict")
                  ->text()
                  .endsWith(QStringLiteral(": 3,00 €")));
  type(Find<QLineEdit>(*window, "shares_field"), QStringLiteral("ambo=5,00"));
  EXPECT_EQ(PrizeLines(*window),
            QStringList{QStringLiteral(
                "Ambo: estrazione 2, numero 88 — cartella 12 — 5,00 €")});
  EXPECT_EQ(Saved().pot.price, 1000);
  EXPECT_EQ(SharesText(Saved().pot.shares), "ambo=5.00");
}

// A batch added to the register once numbers are drawn plays from the next
// draw: the ambo stays card 12's, and the status bar says when the new card
// joins.
TEST_F(TabelloneTest, ABatchAddedDuringTheGamePlaysFromTheNextDraw) {
  auto window = MakeWindow(register_path_);
  for (const int n : {14, 88}) Click(*window, n);  // card 12's ambo
  const std::vector<PrizeWin> before = Saved().prizes;
  ASSERT_EQ(before.size(), 1u);
  // Card 50 holds 14 and 88 too, and 25 with them in its first row.
  WriteFile(QStringLiteral("cartelle.csv"),
            std::string(kRegister) +
                "50,,14 25 36 51 88,2 16 27 49 63,4 17 29 52 71\r\n");
  window->OpenRegister(register_path_);
  EXPECT_TRUE(window->messages.isEmpty())
      << window->messages.join('\n').toStdString();
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("Registro cartelle.csv aperto: 4 cartelle; le "
                           "cartelle 50 sono in gioco dalla prossima "
                           "estrazione."));
  EXPECT_EQ(Saved().prizes, before);
  Click(*window, 25);
  EXPECT_EQ(
      PrizeLines(*window),
      (QStringList{
          QStringLiteral("Ambo: estrazione 2, numero 88 — cartella 12"),
          QStringLiteral("Terno: estrazione 3, numero 25 — cartella 50")}));
  EXPECT_EQ(Saved().prizes, window->prizes());
}

// With "Smorfia" ticked, the name of the last number stands under it in
// both windows, and a screen reader hears it with the number.
TEST_F(TabelloneTest, TheSmorfiaNamesTheLastNumberInBothWindows) {
  auto window = MakeWindow();
  window->ToggleHall();
  auto* own = Find<LastDrawsWidget>(*window, "last_draws");
  auto* hall = Find<LastDrawsWidget>(*window->hall(), "last_draws");
  BoardWidget* board = Find<BoardWidget>(*window, "board");
  QTest::keyClicks(board, QStringLiteral("90"));
  QTest::keyClick(board, Qt::Key_Return);
  EXPECT_EQ(own->name(), QString());
  EXPECT_EQ(own->accessibleName(), QStringLiteral("Ultimo estratto: 90"));
  Find<QCheckBox>(*window, "smorfia_box")->setChecked(true);
  EXPECT_EQ(own->name(), QStringLiteral("la paura"));
  EXPECT_EQ(hall->name(), QStringLiteral("la paura"));
  EXPECT_EQ(own->accessibleName(),
            QStringLiteral("Ultimo estratto: 90, la paura"));
  QTest::keyClicks(board, QStringLiteral("1"));
  QTest::keyClick(board, Qt::Key_Return);
  EXPECT_EQ(hall->name(), QStringLiteral("l'Italia"));
  Find<QCheckBox>(*window, "smorfia_box")->setChecked(false);
  EXPECT_EQ(hall->name(), QString());
}

// The voice calls each number by the game in play, in Italian: with the
// smorfia's name at tombola; alone at bingo, whose calls are English, and
// the hall shows none either. A voice started before the game changed
// follows it from the next call.
TEST_F(TabelloneTest, TheVoiceCallsByTheGameInPlay) {
  if (*testing_support::SilentSpeechServer::Missing() != '\0') {
    GTEST_SKIP() << testing_support::SilentSpeechServer::Missing();
  }
  const testing_support::SilentSpeechServer server;
  ASSERT_TRUE(server.listening());
  auto window = MakeWindow();
  window->ToggleHall();
  auto* hall = Find<LastDrawsWidget>(*window->hall(), "last_draws");
  auto* calls = Find<QCheckBox>(*window, "smorfia_box");
  calls->setChecked(true);
  Find<QCheckBox>(*window, "voice_box")->setChecked(true);
  auto* voice = window->findChild<CallerVoice*>();
  ASSERT_NE(voice, nullptr);
  auto* rules = Find<QComboBox>(*window, "rules_choice");
  struct Case {
    int game;  // the index of "Regole"
    QString said;
    QString shown;
  };
  for (const Case& c : {Case{0, QStringLiteral("ventidue, il pazzo"),
                             QStringLiteral("il pazzo")},
                        Case{1, QStringLiteral("ventidue"), QString()},
                        Case{0, QStringLiteral("ventidue, il pazzo"),
                             QStringLiteral("il pazzo")}}) {
    SCOPED_TRACE(c.game);
    window->night().NewGame();
    rules->setCurrentIndex(c.game);
    emit rules->activated(c.game);
    ASSERT_EQ(static_cast<int>(window->night().rules().game), c.game);
    EXPECT_EQ(calls->isEnabled(), c.game == 0);
    Click(*window, 22);
    EXPECT_EQ(voice->last_said(), c.said);
    EXPECT_EQ(hall->name(), c.shown);
  }
  EXPECT_EQ(voice->state(), CallerVoice::State::kStarting);
  rules->setCurrentIndex(1);
  window->night().NewGame();
  emit rules->activated(1);
  EXPECT_EQ(calls->toolTip(),
            QStringLiteral("Le chiamate del bingo sono inglesi: in italiano "
                           "ogni numero si chiama da solo"));
}

// A screen reader finds the board by its name and reads each number.
TEST_F(TabelloneTest, TheBoardShowsItsNumbersToAScreenReader) {
  auto window = MakeWindow();
  BoardWidget* board = Find<BoardWidget>(*window, "board");
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(board);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Tabellone"));
  ASSERT_EQ(face->childCount(), 90);
  Click(*window, 42);
  for (int number = 1; number <= 90; ++number) {
    QAccessibleInterface* cell = face->child(number - 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QString::number(number));
    EXPECT_EQ(cell->text(QAccessible::Description),
              number == 42 ? QStringLiteral("estratto")
                           : QStringLiteral("non estratto"));
    EXPECT_EQ(cell->state().checked, number == 42);
    EXPECT_EQ(cell->parent(), face);
    EXPECT_EQ(face->indexOfChild(cell), number - 1);
    EXPECT_EQ(face->child(number - 1), cell);  // one identity each
  }
  const QRect cell = face->child(6)->rect();
  EXPECT_EQ(face->childAt(cell.center().x(), cell.center().y()),
            face->child(6));
  EXPECT_EQ(face->text(QAccessible::Description),
            QStringLiteral("Estratti: 1 su 90"));
  for (const char* name : {"prize_list", "serial_field", "card_view"}) {
    EXPECT_FALSE(Find<QWidget>(*window, name)->accessibleName().isEmpty())
        << name;
  }
}

// A register made again between two starts is named; the prizes saved stay
// as they were, and no claim is judged, until the game's own register is
// opened again or the operator goes on with the new one in a new game.
TEST_F(TabelloneTest, ARegisterChangedSinceTheGameBeganIsNamed) {
  {
    auto window = MakeWindow(register_path_);
    for (const int n : {14, 88}) Click(*window, n);  // card 12's ambo
  }
  const SavedGame before = Saved();
  ASSERT_EQ(before.prizes.size(), 1u);
  EXPECT_EQ(before.register_identity.cards, 3u);
  EXPECT_EQ(before.register_identity.sha256.size(), 64u);
  // Card 12 is another card now.
  std::string changed = kRegister;
  changed.replace(changed.find("3 21 45 60 81,14 33 47 72 88"), 28,
                  "4 21 45 60 81,13 33 47 72 88");
  WriteFile(QStringLiteral("cartelle.csv"), changed);
  auto window = MakeWindow();
  ASSERT_EQ(window->messages.size(), 1);
  EXPECT_TRUE(window->messages[0].contains(
      QStringLiteral("è cambiato dopo l'inizio della partita")))
      << window->messages[0].toStdString();
  EXPECT_EQ(window->prizes(), before.prizes);
  EXPECT_EQ(PrizeLines(*window).size(), 1);
  EXPECT_TRUE(Find<QLabel>(*window, "register_label")
                  ->text()
                  .contains(QStringLiteral("è cambiato")));
  auto* field = Find<QLineEdit>(*window, "serial_field");
  field->setText(QStringLiteral("12"));
  window->VerifyCard();
  EXPECT_TRUE(Find<QLabel>(*window, "verdict")
                  ->text()
                  .contains(QStringLiteral("è cambiato")));
  // The draws go on; the saved prizes and fingerprint stay the game's.
  Click(*window, 33);
  EXPECT_EQ(Saved().prizes, before.prizes);
  EXPECT_EQ(Saved().register_identity.sha256, before.register_identity.sha256);
  auto* accept = Find<QPushButton>(*window, "accept_register_button");
  ASSERT_TRUE(accept->isVisible());
  window->answer = false;
  accept->click();
  EXPECT_EQ(window->game().count(), 3);
  window->answer = true;
  accept->click();
  EXPECT_EQ(window->game().count(), 0);
  EXPECT_TRUE(window->night().register_change().isEmpty());
  EXPECT_FALSE(accept->isVisible());
  EXPECT_NE(Saved().register_identity.sha256, before.register_identity.sha256);
  EXPECT_TRUE(Saved().prizes.empty());
}

// F5 opens the hall's window: the board, the last number and the count as
// the operator's window has them, and nothing to press, type or point at.
TEST_F(TabelloneTest, F5OpensTheHallWindowThatOnlyShows) {
  auto window = MakeWindow();
  for (const int n : {42, 7, 90}) Click(*window, n);
  QTest::keyClick(window.get(), Qt::Key_F5);
  HallWindow* hall = window->hall();
  ASSERT_NE(hall, nullptr);
  EXPECT_TRUE(hall->isVisible());
  EXPECT_TRUE(hall->isWindow());
  EXPECT_EQ(hall->windowTitle(), QStringLiteral("Tabellone Tombola - Sala"));
  EXPECT_EQ(hall->cursor().shape(), Qt::BlankCursor);
  EXPECT_TRUE(hall->findChildren<QAbstractButton*>().isEmpty());
  EXPECT_TRUE(hall->findChildren<QAbstractItemView*>().isEmpty());
  EXPECT_TRUE(hall->findChildren<QLineEdit*>().isEmpty());
  BoardWidget* board = Find<BoardWidget>(*hall, "board");
  EXPECT_EQ(board->focusPolicy(), Qt::NoFocus);
  auto* last = Find<LastDrawsWidget>(*hall, "last_draws");
  // The operator's hint is the operator's: the audience reads nothing of it.
  EXPECT_EQ(last->hint(), QString());
  EXPECT_FALSE(Find<LastDrawsWidget>(*window, "last_draws")->hint().isEmpty());
  QTest::keyClick(window.get(), Qt::Key_Return);
  const std::vector<int> drawn = Drawn(*window);
  EXPECT_EQ(board->last(), drawn.back());
  for (const int n : drawn) EXPECT_TRUE(board->IsMarked(n));
  EXPECT_EQ(last->CountText(), QStringLiteral("Estratti: 4 su 90"));
  EXPECT_EQ(last->previous(), (std::vector<int>{90, 7, 42}));
  // A click on the hall's board marks nothing.
  QTest::mouseClick(board, Qt::LeftButton, {},
                    board->CellRect(1).center().toPoint());
  EXPECT_EQ(window->game().count(), 4);
  EXPECT_TRUE(QSettings().value(QStringLiteral("sala/aperta")).toBool());
  // The night's header, as its cards were printed, heads the hall.
  window->night().SetHeader(QStringLiteral("Tombolata di Natale"));
  EXPECT_EQ(Find<QLabel>(*hall, "hall_header")->text(),
            QStringLiteral("Tombolata di Natale"));
  QTest::keyClick(window.get(), Qt::Key_F5);
  EXPECT_FALSE(hall->isVisible());
  EXPECT_FALSE(QSettings().value(QStringLiteral("sala/aperta")).toBool());
}

// A prize shows in the hall once the operator has checked the card and
// announced it, until the next draw; "Annuncia da solo" shows it at once.
TEST_F(TabelloneTest, TheHallShowsAPrizeWhenTheOperatorAnnouncesIt) {
  auto window = MakeWindow(register_path_);
  window->ToggleHall();
  auto* hall_banner = Find<QLabel>(*window->hall(), "hall_announcement");
  auto* announce = Find<QPushButton>(*window, "announce_button");
  auto* field = Find<QLineEdit>(*window, "serial_field");
  for (const int n : {14, 1, 88}) Click(*window, n);
  EXPECT_EQ(Find<QLabel>(*window, "announcement")->text(),
            QStringLiteral("AMBO! Cartella 12"));
  EXPECT_EQ(hall_banner->text(), QString());
  field->setText(QStringLiteral("40"));
  window->VerifyCard();
  EXPECT_FALSE(announce->isVisible());
  field->setText(QStringLiteral("12"));
  window->VerifyCard();
  ASSERT_TRUE(announce->isVisible());
  announce->click();
  EXPECT_EQ(hall_banner->text(), QStringLiteral("AMBO! Cartella 12"));
  EXPECT_EQ(Find<QLabel>(*window->hall(), "hall_in_play")->text(),
            QStringLiteral("In palio: il terno"));
  Click(*window, 2);
  EXPECT_EQ(hall_banner->text(), QString());

  Find<QAction>(*window, "auto_announce_action")->setChecked(true);
  Click(*window, 47);  // card 12's terno
  EXPECT_EQ(hall_banner->text(), QStringLiteral("TERNO! Cartella 12"));
  Click(*window, 3);
  EXPECT_EQ(hall_banner->text(), QString());
  EXPECT_TRUE(
      QSettings().value(QStringLiteral("sala/annuncia_da_solo")).toBool());
  Find<QAction>(*window, "auto_announce_action")->setChecked(false);
}

// The screens come back as they were left: the operator's window full
// screen, the hall's open.
TEST_F(TabelloneTest, RestoresTheScreensAsTheyWereLeft) {
  {
    auto window = MakeWindow();
    QTest::keyClick(window.get(), Qt::Key_F11);
    window->ToggleHall();
  }
  auto window = MakeWindow();

  window->RestoreScreens();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->isFullScreen(); }));
  ASSERT_NE(window->hall(), nullptr);
  EXPECT_TRUE(window->hall()->isVisible());
  QTest::keyClick(window.get(), Qt::Key_F11);
  window->ToggleHall();
  EXPECT_FALSE(QSettings().value(QStringLiteral("sala/aperta")).toBool());
  EXPECT_FALSE(
      QSettings().value(QStringLiteral("tabellone/schermo_intero")).toBool());
}

// WCAG's relative luminance of a colour, and the contrast of two.
double Luminance(QRgb rgb) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
         0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a painted number with its cell, measured on the board's
// pixels: the cell's colour by its left edge, the text's the pixel of the
// middle that differs most from it.
double NumberContrast(const QImage& image, const QRectF& cell) {
  const QRgb ground =
      image.pixel(static_cast<int>(cell.left() + cell.width() * 0.06),
                  static_cast<int>(cell.center().y()));
  double best = 1.0;
  const QRect middle =
      QRectF(cell.left() + cell.width() * 0.2, cell.top() + cell.height() * 0.2,
             cell.width() * 0.6, cell.height() * 0.6)
          .toRect();
  for (int y = middle.top(); y <= middle.bottom(); ++y) {
    for (int x = middle.left(); x <= middle.right(); ++x) {
      best = std::max(best, Contrast(image.pixel(x, y), ground));
    }
  }
  return best;
}

// Undrawn numbers are legible from the back of the hall (4.5:1 at least),
// and drawn ones stand out more, in text and in cell.
TEST_F(TabelloneTest, NumbersContrastWithTheirCells) {
  auto window = MakeWindow();
  for (const int n : {8, 42, 77}) Click(*window, n);
  BoardWidget* board = Find<BoardWidget>(*window, "board");
  const QImage image = board->grab().toImage();
  ASSERT_EQ(image.size(), board->size());
  // The ground between two blocks (the edge may carry the focus frame).
  const QRgb background = image.pixel(
      static_cast<int>(
          (board->CellRect(5).right() + board->CellRect(6).left()) / 2),
      static_cast<int>(board->CellRect(5).center().y()));
  double weakest_undrawn = 100.0;
  for (int number = 1; number <= 90; ++number) {
    if (board->IsMarked(number)) continue;
    const double contrast = NumberContrast(image, board->CellRect(number));
    EXPECT_GE(contrast, 4.5) << number;
    weakest_undrawn = std::min(weakest_undrawn, contrast);
  }
  const auto cell_colour = [&](int number) {
    const QRectF cell = board->CellRect(number);
    return image.pixel(static_cast<int>(cell.left() + cell.width() * 0.06),
                       static_cast<int>(cell.center().y()));
  };
  for (const int number : {8, 42, 77}) {
    EXPECT_GT(NumberContrast(image, board->CellRect(number)),
              weakest_undrawn + 1.0)
        << number;
    EXPECT_GT(Contrast(cell_colour(number), background),
              3 * Contrast(cell_colour(1), background))
        << number;
  }
}

// The boxes of "Tombolino", "Smorfia" and "Voce" stand out from the dark
// panel, off and on, at 3:1 or more, as a control's edge must.
TEST_F(TabelloneTest, CheckBoxesStandOutFromThePanel) {
  auto window = MakeWindow();
  const QRgb ground = board_colors::kBackground.rgb();
  for (const char* name : {"tombolino_box", "smorfia_box", "voice_box"}) {
    auto* box = Find<QCheckBox>(*window, name);
    for (const bool on : {false, true}) {
      {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
      }
      const QImage image = box->grab().toImage();
      // The box lies at the left, in a square a little less high than the
      // control; its text comes after.
      const int side = std::min(image.width(), image.height() * 9 / 10);
      double strongest = 1.0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < side; ++x) {
          strongest = std::max(strongest, Contrast(image.pixel(x, y), ground));
        }
      }
      EXPECT_GE(strongest, 3.0) << name << (on ? " on" : " off");
    }
  }
}

TEST(HallScreenIndexTest, PicksAScreenThatIsNotTheOperators) {
  struct Case {
    QStringList screens;
    const char* operator_screen;
    const char* saved;
    int expected;
  };
  const QStringList two{QStringLiteral("HDMI-1"), QStringLiteral("eDP-1")};
  const Case cases[] = {
      {{QStringLiteral("eDP-1")}, "eDP-1", "", -1},
      {{QStringLiteral("eDP-1")}, "eDP-1", "HDMI-1", -1},
      {two, "eDP-1", "", 0},
      {two, "HDMI-1", "", 1},
      {two, "HDMI-1", "HDMI-1", 1},  // never the operator's own
      {two + QStringList{QStringLiteral("DP-2")}, "eDP-1", "DP-2", 2},
      {two, "eDP-1", "DP-2", 0},  // the saved screen is gone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HallScreenIndex(c.screens, QString::fromLatin1(c.operator_screen),
                              QString::fromLatin1(c.saved)),
              c.expected)
        << c.operator_screen << " " << c.saved;
  }
}

}  // namespace
}  // namespace cartelle

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The windows' settings go to a folder of the test's own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  // No speech server: the voice is there only as its check box.
  qputenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock");
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("cartelle-tombola"));
  QApplication::setApplicationName(QStringLiteral("tabellone-test"));
  ::testing::InitGoogleTest(&argc, argv);
  // The engines the tests left hanging on servers now gone end first.
  return cartelle::testing_support::AfterTheVoices(RUN_ALL_TESTS());
}
