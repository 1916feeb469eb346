// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/online_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

#include "tabellone/game_night.h"
#include "tabellone/live_feed.h"
#include "tabellone/online_dialog.h"
#include "tabellone/tabellone_window.h"

namespace cartelle {

// Ties the live night to the operator's window: it creates the feed, shows the feed's status in
// the status bar and opens the dialog from the menu. Both this object and the feed are children of
// the window, which deletes them.
OnlineMenu::OnlineMenu(GameNight& night, QMainWindow& window, QMenu& menu)
    : QObject(&window), night_(night), window_(window) {
  feed_ = new LiveFeed(night_, &window_);
  // The operator hears of the live night starting, and of its stopping.
  connect(feed_, &LiveFeed::StatusChanged, this,
          [this] { window_.statusBar()->showMessage(feed_->status()); });
  QAction* online_action =
      menu.addAction(TabelloneWindow::tr("Serata online..."));
  online_action->setObjectName(QStringLiteral("online_action"));
  online_action->setToolTip(TabelloneWindow::tr(
      "La serata in diretta sui telefoni dei giocatori, in sola lettura"));
  connect(online_action, &QAction::triggered, this, [this] {
    // Built afresh each time, so its fields start from the game's current settings; exec blocks
    // here until it closes.
    OnlineDialog dialog(night_, *feed_, &window_);
    dialog.exec();
  });
}

void OnlineMenu::Start(const QString& target,
                       const std::optional<QString>& publish) {
  // No value keeps the saved publishing address, while an empty string clears it.
  SetOnline(night_, *feed_, target,
            publish.value_or(
                QString::fromStdString(night_.board_settings().publish)));
}

void OnlineMenu::Resume() {
  const BoardSettings& settings = night_.board_settings();
  // Starts the feed directly, since the settings are already saved.
  if (!settings.online.empty()) {
    feed_->Start(QString::fromStdString(settings.online),
                 QString::fromStdString(settings.publish));
  }
}

}  // namespace cartelle
