// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QMainWindow;
class QMenu;

namespace cartelle {

class GameNight;
class LiveFeed;

// "Serata online..." in the board's menu: the live night on the players'
// phones, its feed, the dialog that starts and stops it, and what the
// operator reads of it in the status bar.
class OnlineMenu : public QObject {
  Q_OBJECT

 public:
  // Adds the item to `menu`, over `night` and the operator's `window`, which
  // must outlive it and own the feed.
  OnlineMenu(GameNight& night, QMainWindow& window, QMenu& menu);

  // Starts the live night at `target`, as the dialog would, publishing to
  // `publish` when given ("" for none), else to where the game did.
  void Start(const QString& target,
             const std::optional<QString>& publish = std::nullopt);
  // Goes on with the live night the game was played with, if any.
  void Resume();

  LiveFeed& feed() { return *feed_; }

 private:
  GameNight& night_;
  QMainWindow& window_;
  LiveFeed* feed_;
};

}  // namespace cartelle
