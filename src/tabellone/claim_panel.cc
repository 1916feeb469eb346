// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/claim_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "desktop/program_language.h"
#include "game/card_verdict.h"
#include "game/night.h"
#include "game/pot.h"
#include "tabellone/card_view.h"
#include "tabellone/game_night.h"

namespace cartelle {

// Checks a player's card against the night's register and turns the judgement into a sentence, a
// picture of the card and a text for the hall. Verify reads the fields and, when the serial is
// usable and a register is in force, remembers serial and code. ShowVerdict works from those
// remembered values, not from the fields, so picking another prize or calling Refresh judges the
// same card again even if the fields have been edited since. It also rebuilds winning_claim_,
// which the announce button passes to the night.
ClaimPanel::ClaimPanel(GameNight& night, QWidget* parent)
    : QWidget(parent), night_(night) {
  setObjectName(QStringLiteral("claim_panel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  // The widgets and inner layouts are made without a parent: joining the panel's own layout makes
  // the widgets children of the panel, which then deletes them.
  serial_field_ = new QLineEdit;
  serial_field_->setObjectName(QStringLiteral("serial_field"));
  serial_field_->setPlaceholderText(ClaimPanel::tr("Numero cartella (Ctrl+K)"));
  serial_field_->setAccessibleName(ClaimPanel::tr("Numero cartella"));
  serial_field_->setMaxLength(10);
  serial_field_->setToolTip(ClaimPanel::tr(
      "Ctrl+K porta qui; Invio mostra la cartella; Esc torna al tabellone"));
  code_field_ = new QLineEdit;
  code_field_->setObjectName(QStringLiteral("code_field"));
  code_field_->setPlaceholderText(ClaimPanel::tr("Codice (es. K7F2-QX9M)"));
  code_field_->setAccessibleName(ClaimPanel::tr("Codice cartella"));
  code_field_->setMaxLength(20);
  code_field_->setToolTip(ClaimPanel::tr(
      "Il codice stampato accanto al numero: una cartella con un altro "
      "codice è falsa"));
  prize_choice_ = new QComboBox;
  prize_choice_->setObjectName(QStringLiteral("prize_choice"));
  prize_choice_->setAccessibleName(ClaimPanel::tr("Premio da verificare"));
  prize_choice_->setToolTip(ClaimPanel::tr(
      "Il premio che il giocatore chiede: di solito quello in palio"));
  verify_button_ = new QPushButton(ClaimPanel::tr("Verifica"));
  verify_button_->setObjectName(QStringLiteral("verify_button"));
  verify_button_->setToolTip(
      ClaimPanel::tr("Mostra la cartella e i suoi premi"));
  auto* card_row = new QHBoxLayout;
  card_row->addWidget(serial_field_, 1);
  card_row->addWidget(code_field_, 1);
  column->addLayout(card_row);
  auto* verify_row = new QHBoxLayout;
  verify_row->addWidget(prize_choice_, 1);
  verify_row->addWidget(verify_button_);
  column->addLayout(verify_row);
  card_view_ = new CardView;
  card_view_->hide();
  column->addWidget(card_view_, 1);
  verdict_label_ = new QLabel;
  verdict_label_->setObjectName(QStringLiteral("verdict"));
  verdict_label_->setWordWrap(true);
  column->addWidget(verdict_label_);
  announce_button_ = new QPushButton(ClaimPanel::tr("Annuncia in sala"));
  announce_button_->setObjectName(QStringLiteral("announce_button"));
  announce_button_->setToolTip(
      ClaimPanel::tr("Mostra il premio della cartella sullo schermo della "
                     "sala fino alla prossima estrazione"));
  announce_button_->hide();
  column->addWidget(announce_button_);

  connect(verify_button_, &QPushButton::clicked, this, &ClaimPanel::Verify);
  connect(serial_field_, &QLineEdit::returnPressed, this, &ClaimPanel::Verify);
  connect(code_field_, &QLineEdit::returnPressed, this, &ClaimPanel::Verify);
  // The text is read at the click, so what is announced is the claim of the latest verdict.
  connect(announce_button_, &QPushButton::clicked, this,
          [this] { night_.Announce(winning_claim_); });
  // activated comes only from the operator's own choice, not from index changes made in code, so
  // FillPrizeChoice does not set off a verdict.
  connect(prize_choice_, &QComboBox::activated, this, [this] {
    if (verified_serial_ != 0) ShowVerdict();
  });
  FillPrizeChoice();
}

void ClaimPanel::FocusSerial() {
  serial_field_->setFocus(Qt::ShortcutFocusReason);
  serial_field_->selectAll();
}

void ClaimPanel::FillPrizeChoice() {
  // Read before clear(), which drops the entries and their data with them.
  const QVariant picked = prize_choice_->currentData();
  const QSignalBlocker quiet(prize_choice_);
  prize_choice_->clear();
  // This entry carries no data, and ShowVerdict takes the invalid value as "the prize of the last
  // draw".
  prize_choice_->addItem(ClaimPanel::tr("Premio in palio"));
  for (const Prize prize : night_.rules().set().prizes_with_later) {
    prize_choice_->addItem(
        QString::fromUtf8(PrizeTitle(prize, WindowLanguage())),
        static_cast<int>(prize));
  }
  // A prize the new rules do not have is not found; the -1 becomes 0, which falls back to the
  // first entry.
  prize_choice_->setCurrentIndex(std::max(0, prize_choice_->findData(picked)));
}

void ClaimPanel::Verify() {
  const QString text = serial_field_->text().trimmed();
  bool ok = false;
  const qulonglong serial = text.toULongLong(&ok);
  // What the previous check left is cleared before the new serial is looked at, so an entry that
  // is refused below leaves no card, claim or announce button of another player on show.
  verified_serial_ = 0;
  card_view_->SetCard(std::nullopt, {});
  card_view_->hide();
  winning_claim_.clear();
  announce_button_->hide();
  // Serials are 32 bits wide, while the field's ten characters can hold 9999999999, which the cast
  // below would cut to a different serial. 0 is refused because it stands for "no card checked".
  // Qt would read "+74" as 74, hence the test for the sign; an empty field fails to parse and
  // leaves `ok` false.
  if (!ok || serial < 1 || serial > 4294967295u ||
      text.contains(QLatin1Char('+'))) {
    verdict_label_->setText(
        ClaimPanel::tr("Scrivi il numero di serie stampato sulla cartella."));
  } else if (!night_.register_change().isEmpty()) {
    verdict_label_->setText(
        night_.register_change() +
        ClaimPanel::tr(": apri il registro della partita, o continua con "
                       "quello nuovo."));
  } else if (night_.card_register() == nullptr) {
    verdict_label_->setText(ClaimPanel::tr(
        "Nessun registro aperto: apri il registro delle cartelle con «Apri "
        "registro...» (Ctrl+O)."));
  } else {
    verified_serial_ = static_cast<uint32_t>(serial);
    // An empty code is allowed: ShowVerdict then judges by the serial alone.
    verified_code_ = code_field_->text().trimmed().toStdString();
    ShowVerdict();
  }
  // Emitted after a refused entry as well, when the label holds a request or a notice instead of a
  // verdict.
  emit Verified();
}

void ClaimPanel::Refresh() {
  // Forgetting the card makes ShowVerdict return at once, and a register opened later does not
  // bring the old check back: the operator has to verify again.
  if (night_.card_register() == nullptr) verified_serial_ = 0;
  ShowVerdict();
}

void ClaimPanel::ShowVerdict() {
  const CardRegister* cards = night_.card_register();
  if (verified_serial_ == 0 || cards == nullptr) return;
  // Null for a serial the register does not hold. The card is then hidden, but the night is still
  // asked for the sentence to show.
  const RegisterEntry* entry = cards->Find(verified_serial_);
  // A card whose code is not the register's is none of the night's: nothing
  // of the register's card is shown for it.
  const std::optional<ClaimVerdict> forged =
      verified_code_.empty() ? std::nullopt
                             : ForgedCard(verified_serial_, entry,
                                          verified_code_, WindowLanguage());
  // From here on a forged card is treated like one without an entry, which hides the picture; its
  // verdict also takes the place of the night's.
  if (forged) entry = nullptr;
  card_view_->SetCard(
      entry != nullptr ? std::optional(entry->card) : std::nullopt,
      night_.game().drawn());
  card_view_->setVisible(entry != nullptr);
  // The claim is for the prize the last number played for, unless the
  // operator picks another.
  const QVariant picked = prize_choice_->currentData();
  const std::optional<Prize> prize =
      picked.isValid() ? std::optional(static_cast<Prize>(picked.toInt()))
                       : night_.PrizeOfLastDraw();
  const ClaimVerdict verdict =
      forged ? *forged : night_.Judge(verified_serial_, prize);
  verdict_label_->setText(QString::fromStdString(verdict.sentence));
  // Rebuilt at each verdict, since an undo or another prize can turn a winning claim into one that
  // does not win.
  winning_claim_.clear();
  if (verdict.wins()) {
    winning_claim_ = QStringLiteral("%1! %2").arg(
        QString::fromUtf8(PrizeTitle(verdict.prize, WindowLanguage()))
            .toUpper(),
        SerialsText({verified_serial_}, 1));
    // With a pot, the hall hears what the card takes.
    const Night& facts = night_.night();
    // The amount is looked up in the recorded win of this same prize; without a pot, which is what
    // a default PotRules means, the claim stays without one.
    for (const PrizeWin& win : facts.prizes()) {
      if (win.prize != verdict.prize || facts.pot() == PotRules{}) continue;
      const std::vector<Cents> each =
          WinnerAmounts(win, AmountOf(facts.Amounts(), win.prize));
      // `each` runs parallel to the win's serials: with winners 12 and 74, card 74 takes each[1].
      for (size_t i = 0; i < win.serials.size(); ++i) {
        if (win.serials[i] != verified_serial_) continue;
        winning_claim_ +=
            QStringLiteral(" — ") +
            QString::fromStdString(EuroText(each[i], WindowLanguage()));
      }
    }
  }
  // No text means no win, so the button cannot be pressed with nothing to announce.
  announce_button_->setVisible(!winning_claim_.isEmpty());
}

}  // namespace cartelle
