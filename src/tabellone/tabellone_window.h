// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/prize_check.h"
#include "tabellone/full_screen.h"
#include "tabellone/game_night.h"
#include "tabellone/online_menu.h"

class QLabel;
class QScrollArea;
class QPushButton;

namespace cartelle {

class AutoCallPanel;
class Banner;
class BoardWidget;
class ClaimPanel;
class HallScreens;
class HallWindow;
class LastDrawsWidget;
class LiveFeed;
class NightOptionsPanel;
class NightPreparation;
class PrizesPanel;
class StartNotice;

// The caller's board, "Tabellone Tombola", the operator's window: the 90
// numbers, the draw, the prizes of the register's cards and the check of one
// card. The game is `night`'s; this window shows it and turns clicks and keys
// into its calls.
class TabelloneWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window over `night`, which must outlive it; nothing is read
  // or loaded yet.
  explicit TabelloneWindow(GameNight& night, QWidget* parent = nullptr);
  ~TabelloneWindow() override;

  // Starts the night (GameNight::Start) and reports in the status bar and,
  // for what went wrong, in a message.
  // `register_path` as GameNight::Start takes it.
  void Start(const std::string& register_path = {});
  // Starts the live night at `target` ("127.0.0.1:8090"), as
  // "Serata online..." would, and keeps it with the game; publishing to
  // `publish` too when given ("" for none), else as the game did.
  void StartOnline(const QString& target,
                   const std::optional<QString>& publish = std::nullopt);
  LiveFeed& live_feed() { return online_->feed(); }

  // The actions behind the buttons and keys.
  void DrawNumber();
  void MarkNumber(int number);
  void UndoLast();
  void AskNewGame();
  void AskRegister();
  // Goes on with a register changed since the game began, once the
  // operator agrees: a new game.
  void AskAcceptChangedRegister();
  void OpenRegister(const QString& path);
  void VerifyCard();
  void ToggleFullScreen();
  // The menu "Serata": the dialog "Cartelle della serata", and the board
  // with its tokens in the print preview.
  void PrepareNight();
  void PrintBoard();
  // Opens the register that the night's dialog has just committed. While a
  // game with draws is on, asks first: the game and its saved file stay as
  // they are unless the user agrees to a new game. A register that only
  // grew (a second batch added to the game's own register) is opened again
  // without asking, since its earlier cards are the same.
  void OpenPreparedRegister(const QString& path);
  // Opens the hall's window, or closes it.
  void ToggleHall();
  // Brings back the screens as they were left: the operator's full screen,
  // and the hall's window with its screen and full screen.
  void RestoreScreens();

  // Says `message` beside the board, without taking the focus, until a new
  // game; said once however often it comes.
  void ShowNotice(const QString& message);

  // The hall's window, null before it is first opened.
  HallWindow* hall() const;

  GameNight& night() const { return night_; }

 protected:
  // The modal dialogs, virtual so that tests answer them without a modal
  // loop. Confirm returns true for `yes`.
  virtual bool Confirm(const QString& question, const QString& yes);
  // The register chosen, "" when the user cancelled.
  virtual QString ChooseRegisterFile();
  // What went wrong, said to the operator. While the window starts, a
  // message box would take the first Return meant for the first draw, so
  // what the start finds is shown beside the board instead, without taking
  // the focus; later a message box says it.
  virtual void ShowMessage(const QString& message);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildWidgets();
  void Refresh();
  // Sizes the texts beside the board from the window's size.
  void ScaleTexts();
  // The prizes the claim's choice offers, those of the game played.
  void FillPrizeChoice();

  GameNight& night_;

  BoardWidget* board_;
  LastDrawsWidget* last_draws_;
  QLabel* typed_label_;  // "Numero: 4_" while digits are typed
  StartNotice* notice_;  // what the start found, until a new game
  bool starting_ = false;
  Banner* announcement_;
  QPushButton* draw_button_;
  QPushButton* undo_button_;
  QPushButton* new_game_button_;
  QPushButton* open_register_button_;
  QPushButton* full_screen_button_;
  QLabel* in_play_label_;  // "In palio: la quaterna"
  NightOptionsPanel* night_options_;
  PrizesPanel* prizes_;
  QLabel* save_state_;  // shown while the game cannot be saved
  ClaimPanel* claim_;
  QWidget* side_panel_;
  QScrollArea* side_scroll_;
  NightPreparation* preparation_;
  OnlineMenu* online_;
  AutoCallPanel* auto_call_;
  QAction* auto_announce_action_;
  HallScreens* hall_screens_;
  FullScreen full_screen_;
};

// "ambo: estrazione 7, numero 42, cartelle 3, 15" as the prize list shows a
// prize; a long list of serials is cut after `max_serials`, saying how many
// more there are.
QString PrizeLine(const PrizeWin& win, int max_serials);

}  // namespace cartelle
