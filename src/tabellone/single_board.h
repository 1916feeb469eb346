// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "game/game_lock.h"

class QLocalServer;
class QLocalSocket;

namespace cartelle {

// One board per saved game. The first board to start on a game holds its
// GameLock, and listens on a local socket named after the game's path; a
// second start finds the lock held, asks the first board through that
// socket to come to the front, waits for its answer, and ends. The lock is
// the kernel's, so a board killed with kill -9 leaves nothing that blocks
// the next start, and the socket it left is replaced.
//
// The socket lies in a folder that only its user may write, so that no
// other user can take its name first: $XDG_RUNTIME_DIR when it is the
// user's own with mode 0700, else the saved game's folder. Both ends check
// the other's user id (SO_PEERCRED), and a name held by someone else is
// reported, never asked to come forward. The board serves at most
// kMaxPeers connections at once and closes each after kIdleWait, so that
// connections, idle or not, cannot use up the board's descriptors.
class SingleBoard : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxPeers = 16;
  static constexpr int kIdleWait = 2000;  // ms

  enum class Start {
    kFirst,        // this is the game's board
    kOtherRaised,  // another board has the game, and came to the front
    kOtherHolds,   // another board has the game, and could not be reached
    kUnlocked,     // no lock could be had: play on, unsaved
  };

  explicit SingleBoard(QObject* parent = nullptr);
  ~SingleBoard() override;

  // Takes the lock of the game saved at `saved_game_path`.
  Start Take(const std::string& saved_game_path);

  // Why the lock could not be had (kUnlocked), or the message for a second
  // start (kOtherHolds), in Italian; for kFirst, why a second start will
  // not be able to bring this board forward, or "".
  const QString& reason() const { return reason_; }

  // The socket's path for the game saved at `saved_game_path` (see the
  // class), UTF-8; throws RunError with the reason when no folder of the
  // user's own can hold it.
  static std::string SocketPath(const std::string& saved_game_path);

  // The connections being served now.
  int peers() const { return peers_; }

 signals:
  // A second start on the same game asked this board to the front.
  void RaiseRequested();

 private:
  void Serve(QLocalSocket* peer);

  std::optional<GameLock> lock_;
  QLocalServer* server_ = nullptr;
  QString reason_;
  int peers_ = 0;
};

}  // namespace cartelle
