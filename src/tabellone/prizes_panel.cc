// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/prizes_panel.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "tabellone/game_night.h"
#include "tabellone/night_menu.h"
#include "tabellone/tabellone_window.h"

namespace cartelle {
namespace {

// Serials shown in the prize list before "e altre N".
constexpr int kListedSerials = 30;

}  // namespace

// Builds the widgets but reads nothing from the night: the register line and the list stay empty
// until Refresh is called. The panel does not connect itself to the night's signals, so its owner
// must call Refresh after a change.
PrizesPanel::PrizesPanel(GameNight& night, const NightActions& actions,
                         QWidget* parent)
    : QWidget(parent), night_(night) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(4);
  register_label_ = new QLabel;
  register_label_->setObjectName(QStringLiteral("register_label"));
  register_label_->setWordWrap(true);
  rows->addWidget(register_label_);
  accept_register_button_ =
      new QPushButton(TabelloneWindow::tr("Continua col registro nuovo..."));
  accept_register_button_->setObjectName(
      QStringLiteral("accept_register_button"));
  accept_register_button_->setToolTip(TabelloneWindow::tr(
      "Inizia una nuova partita con il registro com'è ora"));
  // Shown by Refresh only while the register differs from the one the game began with.
  accept_register_button_->hide();
  rows->addWidget(accept_register_button_);
  connect(accept_register_button_, &QPushButton::clicked, this,
          &PrizesPanel::AcceptRegisterAsked);
  prize_list_ = new QListWidget;
  prize_list_->setObjectName(QStringLiteral("prize_list"));
  prize_list_->setAccessibleName(TabelloneWindow::tr("Premi vinti"));
  prize_list_->setWordWrap(true);
  // Reached by Tab, so that the keyboard reads the prizes too.
  prize_list_->setFocusPolicy(Qt::StrongFocus);
  prize_list_->setMinimumHeight(40);
  rows->addWidget(prize_list_, 1);
  // Shares the list's place and stretch in the layout; Refresh shows one of the two at a time.
  night_start_ = new NightStart(actions);
  rows->addWidget(night_start_, 1);
}

// Picks the register line by the first case that holds: a changed register, a loaded one, a path
// whose register could not be loaded, or no path at all. The change comes first because a register
// may be loaded and changed at once, and the warning must win.
void PrizesPanel::Refresh() {
  const CardRegister* cards = night_.card_register();
  const std::string& register_path = night_.register_path();
  const bool changed = !night_.register_change().isEmpty();
  if (changed) {
    // The label shows rich text, so the reason is escaped; a < in it would otherwise be read as
    // markup.
    register_label_->setText(
        TabelloneWindow::tr("<b>Premi</b> — <span style=\"color: #ff8a80\">%1."
                            "</span>")
            .arg(night_.register_change().toHtmlEscaped()));
  } else if (cards != nullptr) {
    register_label_->setText(
        TabelloneWindow::tr("<b>Premi</b> — %1, %2 cartelle")
            .arg(QFileInfo(QString::fromStdString(register_path))
                     .fileName()
                     .toHtmlEscaped())
            .arg(cards->entries().size()));
  } else if (!register_path.empty()) {
    register_label_->setText(TabelloneWindow::tr(
        "<b>Premi</b> — registro non leggibile: riaprilo (Ctrl+O)"));
  } else {
    register_label_->setText(TabelloneWindow::tr(
        "<b>Premi</b> — nessun registro: aprilo con Ctrl+O"));
  }
  register_label_->setToolTip(QString::fromStdString(register_path));
  // These two conditions are exact opposites, so either the prizes or the ways to a register are
  // visible. A changed register keeps the list even when no register is loaded.
  prize_list_->setVisible(cards != nullptr || changed);
  night_start_->setVisible(cards == nullptr && !changed);
  accept_register_button_->setVisible(changed);
  // The list is rebuilt from scratch each time, so a prize that was withdrawn disappears too.
  prize_list_->clear();
  for (const PrizeWin& win : night_.prizes()) {
    // An empty payout leaves the line without its dash and amount.
    const QString payout = night_.Payout(win);
    prize_list_->addItem(
        PrizeLine(win, kListedSerials) +
        (payout.isEmpty() ? QString() : QStringLiteral(" — ") + payout));
  }
}

}  // namespace cartelle
