// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace cartelle {

class FullScreen;
class GameNight;
class HallWindow;

// The hall's window, "Schermo per la sala" (F5) in the board's menu, and the
// screens as they were left: the operator's full screen, and whether the
// hall's window is open, on which screen and full screen. They are written
// at every change, so that the next start, even after a crash, brings the
// windows back as they were.
class HallScreens : public QObject {
  Q_OBJECT

 public:
  // Adds the item to `menu`. `board` is the operator's window, whose full
  // screen is `board_full_screen`; `night`, `board` and `board_full_screen`
  // must outlive this.
  HallScreens(GameNight& night, QWidget& board,
              const FullScreen& board_full_screen, QMenu& menu);
  // The hall's window goes first, and without telling this object, whose
  // settings must keep saying how the screens were left.
  ~HallScreens() override;

  // Opens the hall's window, or closes it.
  void Toggle();
  // Brings back the screens as they were left; `board_to_full_screen` puts
  // the operator's window full screen.
  void Restore(const std::function<void()>& board_to_full_screen);
  // Writes how the screens are now.
  void Save();

  // The hall's window, null before it is first opened.
  HallWindow* hall() const { return hall_; }

 private:
  void Open(bool full_screen);

  GameNight& night_;
  QWidget& board_;
  const FullScreen& board_full_screen_;
  QAction* action_;
  HallWindow* hall_ = nullptr;
};

}  // namespace cartelle
