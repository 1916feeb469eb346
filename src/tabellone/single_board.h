// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "game/game_lock.h"

class QLocalServer;

namespace cartelle {

// One board per saved game. The first board to start on a game holds its
// GameLock, and listens on a local socket named after the game's path (the
// runner's alone); a second start finds the lock held, asks the first board
// through that socket to come to the front, and ends. The lock is the
// kernel's, so a board killed with kill -9 leaves nothing that blocks the
// next start, and the socket file it left is replaced.
class SingleBoard : public QObject {
  Q_OBJECT

 public:
  enum class Start {
    kFirst,        // this is the game's board
    kOtherRaised,  // another board has the game, and was asked to the front
    kOtherHolds,   // another board has the game, and could not be reached
    kUnlocked,     // no lock could be had: play on, unsaved
  };

  explicit SingleBoard(QObject* parent = nullptr);
  ~SingleBoard() override;

  // Takes the lock of the game saved at `saved_game_path`.
  Start Take(const std::string& saved_game_path);

  // Why the lock could not be had (kUnlocked), or the message for a second
  // start (kOtherHolds), in Italian.
  const QString& reason() const { return reason_; }

 signals:
  // A second start on the same game asked this board to the front.
  void RaiseRequested();

 private:
  std::optional<GameLock> lock_;
  QLocalServer* server_ = nullptr;
  QString reason_;
};

}  // namespace cartelle
