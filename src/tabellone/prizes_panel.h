// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace cartelle {

class GameNight;
class NightStart;
struct NightActions;

// The prizes won tonight, in the operator's panel: the register they are
// judged on ("Premi — serata.csv, 180 cartelle", or what is wrong with it),
// every prize won with its draw, number, cards and share of the pot, and,
// once the register changed since the game began, the button that goes on
// with it as it is now. With no register yet, the ways to one take the
// list's place.
class PrizesPanel : public QWidget {
  Q_OBJECT

 public:
  // `actions` as the menu "Serata" takes them, for the ways to a register.
  PrizesPanel(GameNight& night, const NightActions& actions,
              QWidget* parent = nullptr);

  // Follows the night: its register and its prizes.
  void Refresh();

 signals:
  // "Continua col registro nuovo..." was pressed.
  void AcceptRegisterAsked();

 private:
  GameNight& night_;
  QLabel* register_label_;
  QPushButton* accept_register_button_;
  QListWidget* prize_list_;
  NightStart* night_start_;  // in place of the prizes while no register
};

}  // namespace cartelle
