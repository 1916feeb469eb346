// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QWidget>

#include "game/auto_caller.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTimer;

namespace cartelle {

class GameNight;

// "Estrazione automatica" on the board: a draw every N seconds (3 to 60,
// 8 at first), paused and resumed with one button or the P key, paused by
// itself when a draw reaches a prize, so that the caller hears the claims.
// The game keeps it; a board that starts again with it on starts paused,
// so that nothing is drawn before the caller says so.
class AutoCallPanel : public QWidget {
  Q_OBJECT

 public:
  explicit AutoCallPanel(GameNight& night, QWidget* parent = nullptr);

  // As the game keeps it, once the game has started.
  void Restore();
  // The P key: pauses a running caller, resumes a paused one.
  void TogglePause();

  const AutoCaller& caller() const { return caller_; }

 signals:
  // A draw is due: the board draws as for Return.
  void DrawDue();
  // What the caller should read ("In pausa: ..."), for the status bar.
  void Said(const QString& text);

 private:
  void SetOn(bool on);
  void Keep();
  void Schedule();
  void Tick();
  void ShowState();

  GameNight& night_;
  AutoCaller caller_;
  QCheckBox* on_;
  QSpinBox* seconds_;
  QPushButton* pause_;
  QTimer* timer_;
};

}  // namespace cartelle
