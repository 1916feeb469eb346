// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace cartelle {

class GameNight;
class LiveFeed;

// The addresses the live night may listen on: this machine's own, those a
// phone on the hall's network reaches first (IPv4, then IPv6 but for
// link-local ones), then loopback, which only this machine reaches; every
// address at once is offered apart, by name.
QStringList ListenAddresses();

// "192.168.1.20:8090", "[fe80::1]:8090", or "tutti:8090" for `address`
// (an address of ListenAddresses, or "tutti") and `port`.
QString ListenTarget(const QString& address, int port);

// "Serata online...": the live night switched on or off, the address and
// the port it listens on, the nginx with nchan it publishes to as well (if
// any), the page's address for the players when they reach it elsewhere
// (behind nginx), and, while it runs, the players' address with a QR code
// of it. OK applies it, and the game keeps it.
class OnlineDialog : public QDialog {
  Q_OBJECT

 public:
  OnlineDialog(GameNight& night, LiveFeed& feed, QWidget* parent = nullptr);

  // What OK does: starts, moves or stops the server as the fields say, and
  // keeps the players' address; false, with the reason shown and nothing
  // changed, for a publishing address or a players' address that is none.
  bool Apply();

 private:
  void ShowStatus();

  GameNight& night_;
  LiveFeed& feed_;
  QCheckBox* on_;
  QComboBox* address_;
  QSpinBox* port_;
  QLineEdit* publish_;
  QLineEdit* players_;  // the page's address for the players, if not ours
  QLabel* publish_error_;
  QLabel* status_;
  QLabel* qr_;
  QString shown_url_;  // the address the QR code is of
};

// Starts the live night at `target` (as ListenTarget writes it), publishing
// to `publish` too unless it is "", or stops it for "", and keeps both with
// the game.
void SetOnline(GameNight& night, LiveFeed& feed, const QString& target,
               const QString& publish);

}  // namespace cartelle
