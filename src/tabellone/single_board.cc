// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/single_board.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include "common/run_error.h"

namespace cartelle {
namespace {

// How long a second start waits for the first board to answer, in ms.
constexpr int kAnswerWait = 2000;
constexpr char kRaise[] = "avanti\n";

// A name of the runner's own, the same for every board on one saved game.
QString ServerName(const std::string& saved_game_path) {
  const QByteArray hash = QCryptographicHash::hash(
      QByteArray::fromStdString(saved_game_path), QCryptographicHash::Sha256);
  return QStringLiteral("cartelle-tabellone-%1-%2")
      .arg(QString::fromLatin1(qgetenv("USER")))
      .arg(QString::fromLatin1(hash.toHex().left(24)));
}

}  // namespace

SingleBoard::SingleBoard(QObject* parent) : QObject(parent) {}

SingleBoard::~SingleBoard() = default;

SingleBoard::Start SingleBoard::Take(const std::string& saved_game_path) {
  const QString name = ServerName(saved_game_path);
  try {
    lock_ = GameLock::TryTake(saved_game_path);
  } catch (const RunError& error) {
    reason_ = QString::fromStdString(error.what());
    return Start::kUnlocked;
  }
  if (!lock_) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(kAnswerWait)) {
      socket.write(kRaise);
      socket.waitForBytesWritten(kAnswerWait);
      socket.disconnectFromServer();
      return Start::kOtherRaised;
    }
    const std::optional<pid_t> holder = GameLock::Holder(saved_game_path);
    reason_ =
        holder
            ? QStringLiteral(
                  "La partita è già aperta in un altro "
                  "tabellone (processo %1).")
                  .arg(*holder)
            : QStringLiteral("La partita è già aperta in un altro tabellone.");
    return Start::kOtherHolds;
  }
  // The lock is this board's, so a socket left by a board that was killed
  // is nobody's.
  QLocalServer::removeServer(name);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (peer->readAll().contains('\n')) emit RaiseRequested();
        peer->disconnectFromServer();
      });
      connect(peer, &QLocalSocket::disconnected, peer,
              &QLocalSocket::deleteLater);
    }
  });
  // Without the socket the game is still this board's alone; only the
  // raising of it is lost.
  server_->listen(name);
  return Start::kFirst;
}

}  // namespace cartelle
