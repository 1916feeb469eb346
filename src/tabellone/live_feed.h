// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class QLocalSocket;
class QProcess;

namespace cartelle {

class GameNight;

// The live night on the network, from the board's side: it starts
// cartelle-diretta, a program of its own, and feeds it the night one way
// through a Unix socket in a fresh folder of the user's runtime folder
// (mode 0700), the whole night again at every change. The server can fail,
// be flooded or be attacked without touching the board: what it says back
// is only whether it runs.
class LiveFeed : public QObject {
  Q_OBJECT

 public:
  explicit LiveFeed(GameNight& night, QObject* parent = nullptr);
  ~LiveFeed() override;

  // Starts serving at `address` ("192.168.1.20:8090", "[::1]:8090",
  // "tutti:8090"), stopping a server already running first. With `publish`
  // (an address ReadPublishUrl reads, "http://127.0.0.1:8091/pubblica"),
  // every event goes to nginx with nchan there as well, and the page's
  // requests that come from that machine are taken as that nginx's, passed
  // on for its players.
  void Start(const QString& address, const QString& publish = QString());
  void Stop();

  bool running() const { return !url_.isEmpty(); }
  // The page, "http://192.168.1.20:8090/", while it runs.
  const QString& url() const { return url_; }
  // "In diretta su ...", or why the server stopped or did not start.
  const QString& status() const { return status_; }

  // Where the program is: beside the board's own, or in the build tree, or
  // on the PATH; "" when nowhere.
  static QString ProgramPath();
  // Runs the program at `path` instead, for a test that is not beside it.
  void set_program(const QString& path) { program_ = path; }

 signals:
  void StatusChanged();

 private:
  void Send();
  // Gives the night the page's address for the players while the server
  // runs: the one the caller set for them (behind nginx), else the
  // server's own, but none when it listens on every address, of which no
  // one is the players'.
  void ShowPage();
  void ReadServer();
  void Ended();

  GameNight& night_;
  QProcess* process_ = nullptr;
  QLocalSocket* socket_ = nullptr;
  QString program_;  // set_program's, "" for ProgramPath's
  QString folder_;   // the private folder of the socket
  QString address_;
  QString url_;
  QString status_;
  QByteArray said_;  // what the server printed, for its reason
};

// A QR code of `text`, each module `module` pixels, with a quiet zone of
// four modules; a null image when the text does not fit one.
QImage QrImage(const QString& text, int module);

}  // namespace cartelle
