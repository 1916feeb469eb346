// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/live_feed.h"

#include <qrencode.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocalSocket>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <optional>

#include "common/publish_url.h"
#include "game/night_feed.h"
#include "tabellone/game_night.h"

namespace cartelle {
namespace {

constexpr char kProgram[] = "cartelle-diretta";

// A new folder that only this user may enter: in $XDG_RUNTIME_DIR when that
// is the user's own and closed to others, else in /tmp. mkdtemp makes it
// 0700 and fails rather than take a name that is there.
QString MakePrivateFolder() {
  QByteArray base = "/tmp";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr) {
    struct stat info {};
    if (lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == getuid() && (info.st_mode & 077) == 0) {
      base = runtime;
    }
  }
  QByteArray pattern = base + "/cartelle-diretta-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return QString();
  return QFile::decodeName(pattern);
}

// --pubblica URL, and --fidati for its machine when the URL names it by its
// address: the nginx that takes the events is the one in front of the
// server, whose requests carry the player's address in X-Real-IP, so that
// the card look-ups are counted for each player and not for all of them as
// one. A machine named otherwise is not trusted by a name.
QStringList PublishArguments(const QString& publish) {
  QStringList arguments{QStringLiteral("--pubblica"), publish};
  const std::optional<PublishUrl> url = ReadPublishUrl(publish.toStdString());
  if (url && !QHostAddress(QString::fromStdString(url->host)).isNull()) {
    arguments << QStringLiteral("--fidati")
              << QString::fromStdString(url->host);
  }
  return arguments;
}

}  // namespace

LiveFeed::LiveFeed(GameNight& night, QObject* parent)
    : QObject(parent), night_(night) {
  connect(&night_, &GameNight::Changed, this, &LiveFeed::Send);
  connect(&night_, &GameNight::Changed, this, &LiveFeed::ShowPage);
}

LiveFeed::~LiveFeed() { Stop(); }

QString LiveFeed::ProgramPath() {
  const QString here = QCoreApplication::applicationDirPath();
  for (const QString& candidate :
       {here + "/" + kProgram, here + "/../diretta/" + kProgram}) {
    if (QFileInfo(candidate).isExecutable()) {
      return QFileInfo(candidate).absoluteFilePath();
    }
  }
  return QStandardPaths::findExecutable(kProgram);
}

void LiveFeed::Start(const QString& address, const QString& publish) {
  Stop();
  address_ = address;
  const QString program = program_.isEmpty() ? ProgramPath() : program_;
  folder_ = MakePrivateFolder();
  if (program.isEmpty() || folder_.isEmpty()) {
    status_ = program.isEmpty() ? LiveFeed::tr(
                                      "Serata online non avviata: manca il "
                                      "programma cartelle-diretta.")
                                : LiveFeed::tr(
                                      "Serata online non avviata: nessuna "
                                      "cartella privata per il suo socket.");
    night_.SetOnlineUrl(QString());
    emit StatusChanged();
    return;
  }
  process_ = new QProcess(this);
  process_->setProcessChannelMode(QProcess::MergedChannels);
  connect(process_, &QProcess::readyRead, this, &LiveFeed::ReadServer);
  connect(process_, &QProcess::finished, this, &LiveFeed::Ended);
  connect(process_, &QProcess::errorOccurred, this, [this](auto error) {
    if (error == QProcess::FailedToStart) Ended();
  });
  status_ = LiveFeed::tr("Avvio della serata online...");
  QStringList arguments{QStringLiteral("--ascolta"), address,
                        QStringLiteral("--canale"),
                        folder_ + QStringLiteral("/canale")};
  if (!publish.isEmpty()) arguments << PublishArguments(publish);
  process_->start(program, arguments);
  emit StatusChanged();
}

void LiveFeed::Stop() {
  if (socket_ != nullptr) {
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
  }
  if (process_ != nullptr) {
    process_->disconnect(this);
    process_->terminate();
    if (!process_->waitForFinished(2000)) process_->kill();
    process_->waitForFinished(1000);
    process_->deleteLater();
    process_ = nullptr;
  }
  if (!folder_.isEmpty()) {
    QFile::remove(folder_ + QStringLiteral("/canale"));
    QDir().rmdir(folder_);
    folder_.clear();
  }
  if (!url_.isEmpty()) {
    url_.clear();
    status_ = LiveFeed::tr("Serata online spenta.");
    night_.SetOnlineUrl(QString());
    emit StatusChanged();
  }
}

void LiveFeed::ReadServer() {
  said_ += process_->readAll();
  if (said_.size() > 4096) said_ = said_.right(4096);
  if (!url_.isEmpty()) return;
  // The server's first line ends in the page's address, in any language.
  static const QRegularExpression kListening(
      QStringLiteral("^cartelle-diretta: [^\\n]* (http://\\S+)\\n"),
      QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match =
      kListening.match(QString::fromUtf8(said_));
  if (!match.hasMatch()) return;
  url_ = match.captured(1);
  socket_ = new QLocalSocket(this);
  connect(socket_, &QLocalSocket::connected, this, &LiveFeed::Send);
  socket_->connectToServer(folder_ + QStringLiteral("/canale"));
  QString shown = url_;
  // The page of every address is reached at one of them: the hall's own.
  if (address_.startsWith(QStringLiteral("tutti:"))) {
    shown = LiveFeed::tr("tutti gli indirizzi, porta ") +
            address_.mid(address_.indexOf(':') + 1);
  }
  status_ = LiveFeed::tr("In diretta su %1").arg(shown);
  ShowPage();
  emit StatusChanged();
}

void LiveFeed::Ended() {
  QString reason = QString::fromUtf8(said_).trimmed();
  reason = reason.section('\n', -1).trimmed();
  if (reason.startsWith(QLatin1String(kProgram) + QStringLiteral(": "))) {
    reason = reason.mid(int(sizeof kProgram) + 1);
  }
  url_.clear();
  night_.SetOnlineUrl(QString());
  status_ = LiveFeed::tr("Serata online ferma") +
            (reason.isEmpty() ? QStringLiteral(".") : ": " + reason);
  if (socket_ != nullptr) {
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
  }
  emit StatusChanged();
}

void LiveFeed::ShowPage() {
  if (!running()) return;
  const QString players =
      QString::fromStdString(night_.board_settings().players_url);
  if (!players.isEmpty()) {
    night_.SetOnlineUrl(players);
  } else {
    night_.SetOnlineUrl(
        address_.startsWith(QStringLiteral("tutti:")) ? QString() : url_);
  }
}

void LiveFeed::Send() {
  if (socket_ == nullptr || socket_->state() != QLocalSocket::ConnectedState) {
    return;
  }
  const NightFeedExtras extras{night_.LastName().toStdString(),
                               night_.header().toStdString(),
                               night_.announcement().toStdString()};
  const std::string batch = NightFeedBatch(night_.night(), extras);
  // A server that stopped reading is not waited for: past a megabyte in
  // the socket's buffer this batch is left out, and the next change sends
  // the whole night again.
  if (socket_->bytesToWrite() > (1 << 20)) return;
  socket_->write(batch.data(), static_cast<qint64>(batch.size()));
}

QImage QrImage(const QString& text, int module) {
  const QByteArray bytes = text.toUtf8();
  QRcode* code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
  if (code == nullptr) return QImage();
  const int quiet = 4;
  const int side = (code->width + 2 * quiet) * module;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      if (code->data[y * code->width + x] & 1) {
        painter.fillRect((x + quiet) * module, (y + quiet) * module, module,
                         module, Qt::black);
      }
    }
  }
  QRcode_free(code);
  return image;
}

}  // namespace cartelle
