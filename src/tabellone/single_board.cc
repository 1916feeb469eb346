// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/single_board.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cstdlib>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "game/saved_game.h"

namespace cartelle {
namespace {

// How long a second start waits for the first board to answer, in ms.
constexpr int kAnswerWait = 2000;
// Both ends compare the whole message, newline included, so Take and Serve must share these exact
// bytes, and each must stay shorter than kMaxLine.
constexpr char kRaise[] = "avanti\n";
constexpr char kRaised[] = "ok\n";
// The longest line a peer may send.
constexpr qint64 kMaxLine = 64;

// The user id of the process at the other end of the connected socket
// `fd`; nullopt when the kernel does not say.
std::optional<uid_t> PeerUser(qintptr fd) {
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  // A socket without a descriptor gives -1, which counts as an unknown user. Callers compare the
  // result with geteuid(), and nullopt never equals a user id, so an unknown peer is refused.
  if (fd < 0 || getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED,
                           &credentials, &size) != 0) {
    return std::nullopt;
  }
  return credentials.uid;
}

// Accepts null, as getenv returns for an unset variable, and answers false. lstat does not follow
// a symbolic link, so a link to a good folder is refused, and the mode must be exactly 0700.
bool IsPrivateFolder(const char* path) {
  struct stat info {};
  return path != nullptr && path[0] == '/' && lstat(path, &info) == 0 &&
         S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 0777) == 0700;
}

}  // namespace

// The same game path must give the same name in both starts, or the second would not find the
// first. The hash keeps the name at 32 bytes however long the path is.
std::string SingleBoard::SocketPath(const std::string& saved_game_path) {
  const QByteArray hash = QCryptographicHash::hash(
      QByteArray::fromStdString(saved_game_path), QCryptographicHash::Sha256);
  const std::string name =
      "/tabellone-" + hash.toHex().left(16).toStdString() + ".sock";
  // A socket's path has room for 107 bytes.
  const auto fits = [&name](const std::string& folder) {
    // Strictly less leaves a byte for the closing zero: with 108 bytes in sun_path and a 32-byte
    // name, a folder may take up to 75.
    return folder.size() + name.size() < sizeof(sockaddr_un{}.sun_path);
  };
  // IsPrivateFolder must come first: it rejects null, from which fits could not build a string.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      IsPrivateFolder(runtime) && fits(runtime)) {
    return runtime + name;
  }
  // The saved game's folder is the user's, and none but the user may write
  // it (OpenGameFolder refuses it otherwise).
  const size_t slash = saved_game_path.rfind('/');
  const std::string folder = slash == std::string::npos
                                 ? std::string(".")
                                 : saved_game_path.substr(0, slash);
  // Opened only for the check it makes, which throws on a refused folder; the descriptor is closed
  // at once.
  close(OpenGameFolder(folder, true));
  if (!fits(folder)) {
    throw RunError(Message(
        "La cartella {} ha un nome troppo lungo per il canale del tabellone.",
        QuotedValue(folder)));
  }
  return folder + name;
}

SingleBoard::SingleBoard(QObject* parent) : QObject(parent) {}

SingleBoard::~SingleBoard() = default;

// The lock alone decides who has the game; the socket only carries the request to come forward. So
// trouble with the socket's path is kept in problem and never costs the first board its game.
SingleBoard::Start SingleBoard::Take(const std::string& saved_game_path) {
  try {
    lock_ = GameLock::TryTake(saved_game_path);
  } catch (const RunError& error) {
    reason_ = QString::fromStdString(error.what());
    return Start::kUnlocked;
  }
  std::string path;
  QString problem;
  try {
    path = SocketPath(saved_game_path);
  } catch (const RunError& error) {
    problem = QString::fromStdString(error.what());
  }
  const QString name = QFile::decodeName(QByteArray::fromStdString(path));
  if (!lock_) {
    // The holder may be unknown, in which case the message leaves out the process number.
    const std::optional<pid_t> holder = GameLock::Holder(saved_game_path);
    QString held =
        holder
            ? SingleBoard::tr(
                  "La partita è già aperta in un altro "
                  "tabellone (processo %1).")
                  .arg(*holder)
            : SingleBoard::tr("La partita è già aperta in un altro tabellone.");
    if (!problem.isEmpty()) {
      reason_ = held + QLatin1Char(' ') + problem;
      return Start::kOtherHolds;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(kAnswerWait)) {
      const std::optional<uid_t> user = PeerUser(socket.socketDescriptor());
      // Checked before anything is written, so a socket held by another user receives no request.
      if (user != geteuid()) {
        reason_ = held + SingleBoard::tr(
                             " Il suo canale, %1, è tenuto da un altro "
                             "utente (%2): non gli si chiede nulla.")
                             .arg(QString::fromStdString(QuotedValue(path)),
                                  user ? QString::number(*user)
                                       : SingleBoard::tr("sconosciuto"));
        return Start::kOtherHolds;
      }
      socket.write(kRaise);
      socket.waitForBytesWritten(kAnswerWait);
      QByteArray answer;
      // The answer may arrive in pieces, so reading goes on until a newline, kMaxLine bytes, or a
      // wait that fails or runs out. Each wait has its own kAnswerWait.
      while (!answer.contains('\n') && answer.size() < kMaxLine &&
             socket.waitForReadyRead(kAnswerWait)) {
        answer += socket.read(kMaxLine);
      }
      if (answer == kRaised) return Start::kOtherRaised;
    }
    // Reached when the connection fails or the answer is not exactly kRaised.
    reason_ = held;
    return Start::kOtherHolds;
  }
  if (!problem.isEmpty()) {
    reason_ = problem + SingleBoard::tr(
                            " Un secondo avvio non porterà davanti questo "
                            "tabellone.");
    // Still the game's board, since the lock is held.
    return Start::kFirst;
  }
  // The lock is this board's, so a socket of the user's left by a board
  // that was killed is nobody's. Anything else there is not the board's to
  // remove.
  struct stat found {};
  if (lstat(path.c_str(), &found) == 0) {
    if (!S_ISSOCK(found.st_mode) || found.st_uid != geteuid()) {
      reason_ = SingleBoard::tr(
                    "Il canale del tabellone, %1, è tenuto da un altro "
                    "utente: un secondo avvio non porterà davanti questo "
                    "tabellone.")
                    .arg(QString::fromStdString(QuotedValue(path)));
      return Start::kFirst;
    }
    // A socket's file outlives its process, and listening on a path that exists would fail.
    unlink(path.c_str());
  }
  server_ = new QLocalServer(this);
  server_->setMaxPendingConnections(kMaxPeers);
  // One signal may stand for several waiting connections, so the queue is emptied each time.
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) Serve(peer);
  });
  // Without the socket the game is still this board's alone; only the
  // raising of it is lost.
  if (!server_->listen(name)) {
    reason_ = SingleBoard::tr(
                  "Il canale del tabellone, %1, non si apre (%2): un secondo "
                  "avvio non porterà davanti questo tabellone.")
                  .arg(QString::fromStdString(QuotedValue(path)),
                       server_->errorString());
  }
  return Start::kFirst;
}

void SingleBoard::Serve(QLocalSocket* peer) {
  connect(peer, &QLocalSocket::disconnected, peer, &QLocalSocket::deleteLater);
  // A refused peer leaves before it is counted and before destroyed is connected, so peers_ goes
  // down only for connections that raised it.
  if (peers_ >= kMaxPeers || PeerUser(peer->socketDescriptor()) != geteuid()) {
    peer->abort();
    peer->deleteLater();
    return;
  }
  ++peers_;
  connect(peer, &QObject::destroyed, this, [this] { --peers_; });
  // A child of the peer, so it goes when the peer does. It is never restarted: kIdleWait limits
  // the whole connection, and sending a byte now and then does not extend it.
  auto* idle = new QTimer(peer);
  idle->setSingleShot(true);
  connect(idle, &QTimer::timeout, peer, [peer] {
    peer->abort();
    peer->deleteLater();
  });
  idle->start(kIdleWait);
  connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
    // peek leaves the bytes in the buffer, so a request in pieces adds up: "ava" matches nothing
    // and waits, then "avanti\n" matches. A different full line, or 64 bytes without one, ends the
    // connection.
    const QByteArray line = peer->peek(kMaxLine);
    if (line == kRaise) {
      peer->readAll();
      emit RaiseRequested();
      peer->write(kRaised);
      // Closes only after the pending answer has been written, where abort would drop it.
      peer->disconnectFromServer();
    } else if (line.contains('\n') || line.size() >= kMaxLine) {
      peer->abort();
      peer->deleteLater();
    }
  });
}

}  // namespace cartelle
