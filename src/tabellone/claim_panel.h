// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cartelle {

class CardView;
class GameNight;

// The check of a player's claim, in the operator's panel: the card's serial
// ("Numero cartella") and the code printed by it, the prize claimed (the one
// in play unless the operator picks another), "Verifica", the card with its
// numbers drawn, the verdict and, for a claim that wins, "Annuncia in sala",
// which puts "CINQUINA! Cartella 74" on the hall's banner. The verdict is
// the night's (GameNight::Judge) and follows its draws.
class ClaimPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ClaimPanel(GameNight& night, QWidget* parent = nullptr);

  // Judges the card the fields name.
  void Verify();
  // Follows the night: the verdict on the card checked, again.
  void Refresh();
  // Fills the prizes to claim with the night's rules, keeping the one picked.
  void FillPrizeChoice();
  // Puts the keys in the serial's field, its text selected.
  void FocusSerial();

  QLabel* verdict() const { return verdict_label_; }
  QPushButton* announce_button() const { return announce_button_; }

 signals:
  // A verdict was shown after "Verifica".
  void Verified();

 private:
  void ShowVerdict();

  GameNight& night_;
  uint32_t verified_serial_ = 0;  // 0: no card checked yet
  std::string verified_code_;     // the code shown with it, "" for none
  QString winning_claim_;  // "CINQUINA! Cartella 74" for the card checked
  QLineEdit* serial_field_;
  QLineEdit* code_field_;  // the check code printed by the serial
  QComboBox* prize_choice_;
  QPushButton* verify_button_;
  CardView* card_view_;
  QLabel* verdict_label_;
  QPushButton* announce_button_;
};

}  // namespace cartelle
