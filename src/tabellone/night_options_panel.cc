// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/night_options_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <cctype>
#include <utility>

#include "desktop/program_language.h"
#include "game/sold_cards.h"
#include "tabellone/board_colors.h"
#include "tabellone/caller_voice.h"
#include "tabellone/game_night.h"
#include "tabellone/tabellone_window.h"

namespace cartelle {
namespace {

// The calling as it was left, in the program's settings.
constexpr char kSmorfiaKey[] = "chiamata/smorfia";
constexpr char kVoiceKey[] = "chiamata/voce";

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

NightOptionsPanel::NightOptionsPanel(GameNight& night, Confirm confirm,
                                     QWidget* parent)
    : QWidget(parent), night_(night), confirm_(std::move(confirm)) {
  auto* night_rows = new QGridLayout(this);
  night_rows->setContentsMargins(0, 0, 0, 0);
  // Spaced as the rest of the panel.
  night_rows->setSpacing(4);
  auto* sold_label = new QLabel(TabelloneWindow::tr("Cartelle &vendute"));
  sold_field_ = new QLineEdit;
  sold_field_->setObjectName(QStringLiteral("sold_field"));
  sold_field_->setAccessibleName(TabelloneWindow::tr("Cartelle vendute"));
  sold_field_->setPlaceholderText(TabelloneWindow::tr("tutte"));
  sold_field_->setToolTip(TabelloneWindow::tr(
      "Le cartelle vendute, per esempio 1-60, 73, 80-85: solo loro vincono. "
      "Vuoto: tutte"));
  sold_label->setBuddy(sold_field_);
  night_rows->addWidget(sold_label, 0, 0);
  night_rows->addWidget(sold_field_, 0, 1, 1, 2);
  tombolino_box_ = new QCheckBox(TabelloneWindow::tr("Tombolino"));
  tombolino_box_->setObjectName(QStringLiteral("tombolino_box"));
  tombolino_box_->setToolTip(TabelloneWindow::tr(
      "Si gioca anche il tombolino: la seconda tombola, dopo la prima"));
  smorfia_box_ = new QCheckBox(TabelloneWindow::tr("Smorfia"));
  smorfia_box_->setObjectName(QStringLiteral("smorfia_box"));
  smorfia_box_->setToolTip(
      TabelloneWindow::tr("Il nome della smorfia sotto l'ultimo numero"));
  voice_box_ = new QCheckBox(TabelloneWindow::tr("Voce"));
  voice_box_->setObjectName(QStringLiteral("voice_box"));
  voice_box_->setToolTip(
      TabelloneWindow::tr("Ogni numero estratto detto a voce"));
  // The boxes' own frames are dark on the dark panel: drawn here light
  // on it, outlined when off and filled when on, at 3:1 and more against
  // the panel as controls need.
  for (QCheckBox* box : {tombolino_box_, smorfia_box_, voice_box_}) {
    box->setStyleSheet(
        QStringLiteral(
            "QCheckBox::indicator { width: 0.8em; height: 0.8em;"
            " border: 2px solid %1; border-radius: 3px; background: %2; }"
            "QCheckBox::indicator:checked { background: %3; border-color: %3; }"
            "QCheckBox::indicator:disabled { border-color: %4; }")
            .arg(board_colors::kCellText.name(),
                 board_colors::kBackground.name(), board_colors::kLast.name(),
                 board_colors::kCell.lighter(150).name()));
  }
  night_rows->addWidget(tombolino_box_, 1, 0);
  night_rows->addWidget(smorfia_box_, 1, 1);
  night_rows->addWidget(voice_box_, 1, 2);
  auto* rules_label = new QLabel(TabelloneWindow::tr("&Regole"));
  rules_choice_ = new QComboBox;
  rules_choice_->setObjectName(QStringLiteral("rules_choice"));
  rules_choice_->setAccessibleName(TabelloneWindow::tr("Regole"));
  rules_choice_->setToolTip(TabelloneWindow::tr(
      "Il gioco della partita e i suoi premi; si sceglie prima della prima "
      "estrazione"));
  for (const RuleSetId id : kRuleSets) {
    rules_choice_->addItem(QString::fromUtf8(RuleSetOf(id).title),
                           static_cast<int>(id));
  }
  rules_label->setBuddy(rules_choice_);
  night_rows->addWidget(rules_label, 2, 0);
  night_rows->addWidget(rules_choice_, 2, 1, 1, 2);
  auto* price_label = new QLabel(TabelloneWindow::tr("&Prezzo"));
  price_field_ = new QLineEdit;
  price_field_->setObjectName(QStringLiteral("price_field"));
  price_field_->setAccessibleName(TabelloneWindow::tr("Prezzo"));
  price_field_->setPlaceholderText(TabelloneWindow::tr("nessuno"));
  price_field_->setToolTip(TabelloneWindow::tr(
      "Il prezzo di una cartella, o di una serie da sei, in euro: 1,50. "
      "Vuoto: nessun montepremi"));
  price_label->setBuddy(price_field_);
  price_per_choice_ = new QComboBox;
  price_per_choice_->setObjectName(QStringLiteral("price_per_choice"));
  price_per_choice_->setAccessibleName(TabelloneWindow::tr("Prezzo per"));
  price_per_choice_->setToolTip(
      TabelloneWindow::tr("Il prezzo è di una cartella o di una serie da sei"));
  price_per_choice_->addItem(TabelloneWindow::tr("a cartella"));
  price_per_choice_->addItem(TabelloneWindow::tr("a serie"));
  auto* shares_label = new QLabel(TabelloneWindow::tr("&Quote"));
  shares_field_ = new QLineEdit;
  shares_field_->setObjectName(QStringLiteral("shares_field"));
  shares_field_->setAccessibleName(TabelloneWindow::tr("Quote"));
  shares_field_->setToolTip(TabelloneWindow::tr(
      "La parte di ogni premio, in percentuale o in euro: ambo=10%, "
      "tombola=50,00. Vuoto: le quote del gioco"));
  shares_label->setBuddy(shares_field_);
  pot_label_ = new QLabel;
  pot_label_->setObjectName(QStringLiteral("pot_label"));
  pot_label_->setWordWrap(true);
  night_rows->addWidget(price_label, 3, 0);
  night_rows->addWidget(price_field_, 3, 1);
  night_rows->addWidget(price_per_choice_, 3, 2);
  night_rows->addWidget(shares_label, 4, 0);
  night_rows->addWidget(shares_field_, 4, 1, 1, 2);
  night_rows->addWidget(pot_label_, 5, 0, 1, 3);

  connect(sold_field_, &QLineEdit::editingFinished, this,
          &NightOptionsPanel::ApplyRules);
  connect(tombolino_box_, &QCheckBox::toggled, this,
          &NightOptionsPanel::ApplyRules);
  connect(rules_choice_, &QComboBox::activated, this,
          &NightOptionsPanel::ApplyRules);
  connect(price_field_, &QLineEdit::editingFinished, this,
          &NightOptionsPanel::ApplyPot);
  connect(shares_field_, &QLineEdit::editingFinished, this,
          &NightOptionsPanel::ApplyPot);
  connect(price_per_choice_, &QComboBox::activated, this,
          &NightOptionsPanel::ApplyPot);
  connect(smorfia_box_, &QCheckBox::toggled, this, [this](bool on) {
    night_.SetSmorfiaShown(on);
    QSettings().setValue(kSmorfiaKey, on);
  });
  connect(voice_box_, &QCheckBox::toggled, this, [this](bool on) {
    QSettings().setValue(kVoiceKey, on);
    if (on) {
      StartVoice();
    } else if (voice_ != nullptr) {
      voice_->Stop();
    }
  });
  connect(&night_, &GameNight::NumberDrawn, this, [this](int number) {
    if (voice_ != nullptr && voice_box_->isChecked()) {
      // The calls of the game in play now: a voice outlives a change of
      // game.
      voice_->Say(number, night_.CallOf(number));
    }
  });
  const auto hush = [this] {
    if (voice_ != nullptr) voice_->Stop();
  };
  connect(&night_, &GameNight::NumberUndone, this, hush);
  connect(&night_, &GameNight::GameReset, this, hush);
}

void NightOptionsPanel::Restore() {
  const QSettings settings;
  smorfia_box_->setChecked(settings.value(kSmorfiaKey, false).toBool());
  // The voice's engine starts once the board has painted, and only when
  // "Voce" is on: until then the box says what was saved.
  {
    const QSignalBlocker quiet(voice_box_);
    voice_box_->setChecked(settings.value(kVoiceKey, false).toBool());
  }
  voice_after_paint_ = voice_box_->isChecked();
  sold_field_->setText(QString::fromStdString(night_.rules().sold.Text()));
  tombolino_box_->setChecked(night_.rules().tombolino);
  rules_choice_->setCurrentIndex(
      rules_choice_->findData(static_cast<int>(night_.rules().game)));
  ShowPot();
}

void NightOptionsPanel::Refresh() {
  // The game is chosen before the first number: its prizes are the night's.
  rules_choice_->setEnabled(night_.game().count() == 0);
  tombolino_box_->setEnabled(night_.rules().set().later.has_value());
  // The calls are the game's in their own language: the smorfia is
  // Neapolitan, bingo's calls are English. In the other language the box
  // stays as it was left, and says why it cannot be ticked.
  smorfia_box_->setEnabled(night_.HasCalls());
  if (night_.HasCalls()) {
    smorfia_box_->setToolTip(
        TabelloneWindow::tr("Il nome della smorfia sotto l'ultimo numero"));
  } else if (night_.rules().game == RuleSetId::kTombola) {
    smorfia_box_->setToolTip(TabelloneWindow::tr(
        "La smorfia ha solo i suoi nomi napoletani: in inglese ogni numero si "
        "chiama da solo"));
  } else {
    smorfia_box_->setToolTip(TabelloneWindow::tr(
        "Le chiamate del bingo sono inglesi: in italiano ogni numero si "
        "chiama da solo"));
  }
  // The pot counts the cards in play, a look at every card: only with one.
  const Night& facts = night_.night();
  pot_label_->setText(TabelloneWindow::tr("Montepremi: nessuno"));
  if (facts.pot() != PotRules{}) {
    pot_label_->setText(
        TabelloneWindow::tr("Montepremi: %1, %2 cartelle in gioco")
            .arg(QString::fromStdString(
                EuroText(facts.PotNow(), WindowLanguage())))
            .arg(facts.CardsInPlay()));
  }
  shares_field_->setPlaceholderText(
      QString::fromStdString(SharesText(DefaultShares(night_.rules()))));
}

void NightOptionsPanel::AddCards(int64_t first, int64_t last) {
  // New cards join a list of ranges; an empty list holds every card.
  const QString sold = sold_field_->text().trimmed();
  if (sold.isEmpty() || !ParseSoldCards(sold.toStdString()).error.empty()) {
    return;
  }
  sold_field_->setText(sold + QStringLiteral(", %1-%2").arg(first).arg(last));
  ApplyRules();
}

void NightOptionsPanel::BoardPainted() {
  if (!voice_after_paint_) return;
  voice_after_paint_ = false;
  QTimer::singleShot(0, this, [this] {
    if (voice_box_->isChecked()) StartVoice();
  });
}

void NightOptionsPanel::StartVoice() {
  if (voice_ != nullptr && voice_->state() != CallerVoice::State::kOff) {
    voice_->Start();
    return;
  }
  // A voice that went off is tried anew when "Voce" is ticked again; the
  // engine of the one that went off is left to end by itself.
  delete voice_;
  voice_ = new CallerVoice(WindowLanguage(), this);
  connect(voice_, &CallerVoice::Unavailable, this, [this](const QString& why) {
    const QSignalBlocker quiet(voice_box_);
    voice_box_->setChecked(false);
    voice_box_->setToolTip(TabelloneWindow::tr("Voce spenta: %1").arg(why));
    emit Notice(TabelloneWindow::tr("Voce spenta: %1").arg(why));
  });
  connect(voice_, &CallerVoice::Ready, this, [this] {
    voice_box_->setToolTip(
        TabelloneWindow::tr("Ogni numero estratto detto a voce"));
  });
  voice_->Start();
}

void NightOptionsPanel::ShowPot() {
  const PotRules& pot = night_.night().pot();
  // The amount as it is typed: "1,50" in Italian, "1.50" in English.
  QString price = QString::fromStdString(CentsText(pot.price));
  if (WindowLanguage() == Language::kItalian) price.replace('.', ',');
  price_field_->setText(pot.price > 0 ? price : QString());
  price_per_choice_->setCurrentIndex(pot.per_strip ? 1 : 0);
  shares_field_->setText(QString::fromStdString(SharesText(pot.shares)));
  shares_field_->setPlaceholderText(
      QString::fromStdString(SharesText(DefaultShares(night_.rules()))));
}

void NightOptionsPanel::ApplyPot() {
  PotRules pot;
  pot.per_strip = price_per_choice_->currentIndex() == 1;
  const QString price = price_field_->text().trimmed();
  std::string problem;
  if (!price.isEmpty()) {
    const std::optional<Cents> cents = ReadAmount(price.toStdString());
    if (cents) {
      pot.price = *cents;
    } else {
      problem =
          TabelloneWindow::tr("il prezzo \"%1\" non è un importo come 1,50")
              .arg(price)
              .toStdString();
    }
  }
  SharesReading shares =
      ParseShares(shares_field_->text().toStdString(), night_.rules().set());
  if (problem.empty()) problem = shares.error;
  if (!problem.empty()) {
    // The night keeps the pot it had.
    emit Said(TabelloneWindow::tr("Montepremi: %1.").arg(FromUtf8(problem)));
    return;
  }
  pot.shares = std::move(shares.shares);
  night_.SetPot(std::move(pot));
}

void NightOptionsPanel::ApplyRules() {
  GameRules rules;
  rules.game = static_cast<RuleSetId>(rules_choice_->currentData().toInt());
  // A game without a later prize has no tombolino to play.
  tombolino_box_->setEnabled(rules.set().later.has_value());
  rules.tombolino = tombolino_box_->isChecked() && tombolino_box_->isEnabled();
  const SoldCardsReading sold =
      ParseSoldCards(sold_field_->text().toStdString());
  std::string problem = sold.error;
  if (problem.empty() && night_.card_register() != nullptr) {
    problem = sold.sold.MissingFrom(night_.card_register()->entries());
    if (!problem.empty()) {
      problem[0] = static_cast<char>(std::toupper(problem[0]));
      problem += '.';
    }
  }
  if (!problem.empty()) {
    // The night keeps playing by the last list that was right.
    emit Said(
        TabelloneWindow::tr("Cartelle vendute: %1").arg(FromUtf8(problem)));
    sold_field_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid #b01e1e; }"));
    return;
  }
  sold_field_->setStyleSheet(QString());
  rules.sold = sold.sold;
  if (rules == night_.rules()) return;
  // Once numbers are drawn, other cards in play count from the next draw;
  // the question's default keeps the cards as they are.
  if (rules.sold != night_.rules().sold && night_.game().count() > 0 &&
      !confirm_(TabelloneWindow::tr("Cambiare le cartelle in gioco a partita "
                                    "iniziata? I premi già vinti restano."),
                TabelloneWindow::tr("Cambia le cartelle in gioco"))) {
    sold_field_->setText(QString::fromStdString(night_.rules().sold.Text()));
    emit Said(TabelloneWindow::tr("Le cartelle in gioco restano %1.")
                  .arg(night_.rules().sold.all() ? TabelloneWindow::tr("tutte")
                                                 : sold_field_->text()));
    return;
  }
  const bool other_game = rules.game != night_.rules().game;
  if (other_game && night_.game().count() > 0) {
    rules_choice_->setCurrentIndex(
        rules_choice_->findData(static_cast<int>(night_.rules().game)));
    return;
  }
  night_.SetRules(rules);
  sold_field_->setText(QString::fromStdString(rules.sold.Text()));
  if (other_game) {
    emit GameChosen();
    // Shares of the other game's prizes give way to this one's own.
    if (!ParseShares(shares_field_->text().toStdString(), rules.set())
             .error.empty()) {
      shares_field_->clear();
    }
    ApplyPot();
    emit Said(TabelloneWindow::tr("Si gioca a %1.")
                  .arg(QString::fromUtf8(rules.set().title)));
    return;
  }
  emit Said(rules.sold.all() ? TabelloneWindow::tr("Giocano tutte le cartelle.")
                             : TabelloneWindow::tr("Giocano le cartelle %1.")
                                   .arg(sold_field_->text()));
}

}  // namespace cartelle
