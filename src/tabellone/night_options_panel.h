// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace cartelle {

class CallerVoice;
class GameNight;

// What the night plays and how it is called, in the operator's panel: the
// sold cards ("Cartelle vendute"), "Tombolino", "Smorfia", "Voce", the game
// ("Regole") and the pot ("Montepremi": the price, of a card or of a strip,
// the prizes' shares and what the pot comes to). The rules and the pot are
// the night's (GameNight::SetRules, SetPot); the fields only say them.
class NightOptionsPanel : public QWidget {
  Q_OBJECT

 public:
  // Asks the operator `question`; true for `yes`.
  using Confirm =
      std::function<bool(const QString& question, const QString& yes)>;

  // Builds the fields over `night`, which must outlive them; `confirm` asks
  // before the cards in play change during a game.
  NightOptionsPanel(GameNight& night, Confirm confirm,
                    QWidget* parent = nullptr);

  // The fields as the night and the settings are, once the night has
  // started; the voice waits for BoardPainted.
  void Restore();
  // Follows the night: what can still change, and the pot.
  void Refresh();
  // Cards first..last have joined the register: a list of sold cards takes
  // them in.
  void AddCards(int64_t first, int64_t last);
  // The board has painted: the voice that was on starts now.
  void BoardPainted();

 signals:
  // What the operator should read, for the status bar.
  void Said(const QString& text);
  // Something to say beside the board until a new game.
  void Notice(const QString& text);
  // Another game is played: its prizes are the ones to claim.
  void GameChosen();

 private:
  // The pot as its fields say, for the night; a field that does not read
  // changes nothing and says why.
  void ApplyPot();
  // The fields as the night's pot is.
  void ShowPot();
  // The sold cards and the tombolino as the fields say, for the night.
  void ApplyRules();
  // Starts the voice, or starts it anew once it went off.
  void StartVoice();

  GameNight& night_;
  Confirm confirm_;
  QLineEdit* sold_field_;
  QCheckBox* tombolino_box_;
  QComboBox* rules_choice_;  // "Regole": the game, one item per RuleSetId
  QLineEdit* price_field_;
  QComboBox* price_per_choice_;
  QLineEdit* shares_field_;
  QLabel* pot_label_;
  QCheckBox* smorfia_box_;
  QCheckBox* voice_box_;
  CallerVoice* voice_ = nullptr;    // null until "Voce" is first on
  bool voice_after_paint_ = false;  // start the voice once the board paints
};

}  // namespace cartelle
