// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/online_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/publish_url.h"
#include "tabellone/game_night.h"
#include "tabellone/live_feed.h"

namespace cartelle {

namespace {
// Lets the operator switch the live night on or off and choose where it listens, where it also
// publishes and which address the players are shown. The constructor fills the fields from the
// game's settings; Apply checks them and hands the target to SetOnline, which saves it and starts
// or stops the feed. A target is one string, written by ListenTarget and taken apart again in the
// constructor, so the two must agree on its form. ShowStatus follows signals from the feed and the
// game, so the text and the QR code also track changes made outside the dialog.
constexpr int kDefaultPort = 8090;
// Goes into the saved target in place of a host, as "tutti:8090", so it stays untranslated; only
// the label beside it in the combo box goes through tr.
const QString kEvery = QStringLiteral("tutti");

// An optional address typed in, named `name`, what empty means its
// placeholder, and `help` said of it.
QLineEdit* AddressField(const char* object_name, const QString& name,
                        const QString& empty, const QString& help) {
  // Created without a parent: the dialog takes it over once the form it is added to joins the
  // dialog's layout.
  auto* field = new QLineEdit;
  field->setObjectName(QString::fromLatin1(object_name));
  field->setPlaceholderText(empty);
  field->setAccessibleName(name);
  field->setToolTip(help);
  field->setAccessibleDescription(help);
  return field;
}
}  // namespace

QStringList ListenAddresses() {
  QStringList v4, v6;
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    // Loopback is skipped here because it is added by hand at the end, so it is listed once and
    // last.
    if (address.isLoopback() || address.isLinkLocal()) continue;
    // An IPv6 address with a scope prints as "fec0::1%eth0"; only the part before the % is kept.
    const QString text = address.toString().section('%', 0, 0);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
      v4 << text;
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
      v6 << text;
    }
  }
  // The combo box preselects its first entry, so an IPv4 address is the default when there is one.
  // With no network, loopback still keeps the list from being empty.
  return v4 + v6 + QStringList{QStringLiteral("127.0.0.1")};
}

QString ListenTarget(const QString& address, int port) {
  // A colon in the host means IPv6, and the brackets keep its colons apart from the one before the
  // port: "2001:db8::5" and 8090 give "[2001:db8::5]:8090".
  const QString host = address.contains(':') ? "[" + address + "]" : address;
  return host + ":" + QString::number(port);
}

void SetOnline(GameNight& night, LiveFeed& feed, const QString& target,
               const QString& publish) {
  // Changes a copy of the whole settings, so that the other fields, such as players_url, keep
  // their values. The publishing address is saved even when the target is empty, so switching off
  // does not forget it.
  BoardSettings settings = night.board_settings();
  settings.online = target.toStdString();
  settings.publish = publish.toStdString();
  night.SetBoardSettings(settings);
  if (target.isEmpty()) {
    feed.Stop();
  } else {
    feed.Start(target, publish);
  }
}

OnlineDialog::OnlineDialog(GameNight& night, LiveFeed& feed, QWidget* parent)
    : QDialog(parent), night_(night), feed_(feed) {
  setWindowTitle(OnlineDialog::tr("Serata online"));
  setObjectName(QStringLiteral("online_dialog"));
  auto* rows = new QVBoxLayout(this);
  auto* intro = new QLabel(OnlineDialog::tr(
      "I giocatori seguono il tabellone e le proprie cartelle dal telefono, "
      "sulla rete della sala. Solo questo tabellone estrae i numeri e giudica "
      "i premi."));
  intro->setWordWrap(true);
  rows->addWidget(intro);
  auto* form = new QFormLayout;
  on_ = new QCheckBox(OnlineDialog::tr("Serata online attiva"));
  on_->setObjectName(QStringLiteral("online_switch"));
  form->addRow(on_);
  address_ = new QComboBox;
  address_->setObjectName(QStringLiteral("online_address"));
  for (const QString& address : ListenAddresses()) {
    address_->addItem(address, address);
  }
  address_->addItem(OnlineDialog::tr("Tutti gli indirizzi"), kEvery);
  address_->setAccessibleName(OnlineDialog::tr("Indirizzo"));
  form->addRow(OnlineDialog::tr("&Indirizzo:"), address_);
  port_ = new QSpinBox;
  port_->setObjectName(QStringLiteral("online_port"));
  // Ports below 1024 normally need special rights on Linux. The spin box also clamps what setValue
  // gives it, so a saved port outside the range would show as the nearest limit.
  port_->setRange(1024, 65535);
  port_->setValue(kDefaultPort);
  port_->setAccessibleName(OnlineDialog::tr("Porta"));
  form->addRow(OnlineDialog::tr("&Porta:"), port_);
  publish_ = AddressField(
      "online_publish", OnlineDialog::tr("Pubblica su nchan"),
      OnlineDialog::tr("vuoto: i telefoni si collegano a questo computer"),
      OnlineDialog::tr(
          "Facoltativo, per serate con migliaia di giocatori: ogni evento va "
          "anche a nginx con il modulo nchan a questo indirizzo "
          "(http://127.0.0.1:8091/pubblica), che lo porta a tutti i "
          "telefoni."));
  form->addRow(OnlineDialog::tr("Pu&bblica su nchan:"), publish_);
  players_ = AddressField(
      "online_players", OnlineDialog::tr("Indirizzo per i giocatori"),
      OnlineDialog::tr("vuoto: l'indirizzo di questo computer"),
      OnlineDialog::tr(
          "Facoltativo, dietro nginx: l'indirizzo pubblico della pagina "
          "(https://tombola.example.org/), che la sala e il codice QR "
          "mostrano ai giocatori al posto di quello di questo computer."));
  form->addRow(OnlineDialog::tr("Indirizzo per i &giocatori:"), players_);
  // One label serves both address fields: Apply writes into it the message for the first one that
  // fails.
  publish_error_ = new QLabel;
  publish_error_->setObjectName(QStringLiteral("online_publish_error"));
  publish_error_->setWordWrap(true);
  publish_error_->hide();
  form->addRow(publish_error_);
  rows->addLayout(form);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("online_status"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  rows->addWidget(status_);
  qr_ = new QLabel;
  qr_->setObjectName(QStringLiteral("online_qr"));
  qr_->setAlignment(Qt::AlignCenter);
  rows->addWidget(qr_);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  rows->addWidget(buttons);
  // The dialog closes only when Apply succeeds; after a refused address it stays open with the
  // message and the focus on that field.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Apply()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(&feed_, &LiveFeed::StatusChanged, this, &OnlineDialog::ShowStatus);

  // The fields as the game keeps them.
  const QString saved = QString::fromStdString(night_.board_settings().online);
  on_->setChecked(!saved.isEmpty());
  if (!saved.isEmpty()) {
    // The last colon is the one before the port, even for IPv6: "[2001:db8::5]:8090" splits into
    // "[2001:db8::5]" and 8090, and the host then loses its two brackets to match the combo box's
    // data.
    const int colon = saved.lastIndexOf(':');
    QString host = saved.left(colon);
    if (host.startsWith('[')) host = host.mid(1, host.size() - 2);
    const int index = address_->findData(host);
    // A saved address this machine no longer has, as after a change of network, is put back at the
    // top and selected, so that opening the dialog and pressing OK does not silently move the
    // server.
    if (index < 0) address_->insertItem(0, host, host);
    address_->setCurrentIndex(std::max(index, 0));
    port_->setValue(saved.mid(colon + 1).toInt());
  }
  publish_->setText(QString::fromStdString(night_.board_settings().publish));
  players_->setText(
      QString::fromStdString(night_.board_settings().players_url));
  connect(&night_, &GameNight::Changed, this, &OnlineDialog::ShowStatus);
  ShowStatus();
}

// Checks both addresses before it writes anything, so a refusal leaves settings and feed as they
// were. Empty is valid for both, and spaces around them are dropped.
bool OnlineDialog::Apply() {
  const QString publish = publish_->text().trimmed();
  if (!publish.isEmpty() && !ReadPublishUrl(publish.toStdString())) {
    publish_error_->setText(
        OnlineDialog::tr("«%1» non è un indirizzo http://HOST:PORTA/PERCORSO.")
            .arg(publish));
    publish_error_->show();
    publish_->setFocus();
    return false;
  }
  const QString players = players_->text().trimmed();
  if (!players.isEmpty() && !IsPlayersUrl(players.toStdString())) {
    publish_error_->setText(
        OnlineDialog::tr("«%1» non è l'indirizzo http:// o https:// di una "
                         "pagina, senza spazi né nome e password.")
            .arg(players));
    publish_error_->show();
    players_->setFocus();
    return false;
  }
  publish_error_->hide();
  // The players' address changes what the board shows, not the server.
  if (players.toStdString() != night_.board_settings().players_url) {
    BoardSettings settings = night_.board_settings();
    settings.players_url = players.toStdString();
    night_.SetBoardSettings(settings);
  }
  const QString target =
      on_->isChecked()
          ? ListenTarget(address_->currentData().toString(), port_->value())
          : QString();
  const BoardSettings& saved = night_.board_settings();
  // Nothing to do when the fields match the settings and the feed is in the state they ask for.
  // The last test matters when the saved target is right but the feed is not running: OK then
  // tries to start it again.
  if (target == QString::fromStdString(saved.online) &&
      publish == QString::fromStdString(saved.publish) &&
      feed_.running() == !target.isEmpty()) {
    return true;
  }
  SetOnline(night_, feed_, target, publish);
  return true;
}

void OnlineDialog::ShowStatus() {
  const QString url = night_.online_url();
  QString status = feed_.status().isEmpty()
                       ? OnlineDialog::tr("Serata online spenta.")
                       : feed_.status();
  // The feed's own address is not repeated; the extra line appears only when the players are sent
  // to a different one.
  if (!url.isEmpty() && url != feed_.url()) {
    status += "\n" + OnlineDialog::tr("Per i giocatori: %1").arg(url);
  }
  status_->setText(status);
  // Changed may come often in a game, so the QR code is drawn again only when its address differs.
  if (url == shown_url_) return;
  shown_url_ = url;
  qr_->setPixmap(url.isEmpty() ? QPixmap()
                               : QPixmap::fromImage(QrImage(url, 5)));
  qr_->setAccessibleName(
      url.isEmpty() ? QString() : OnlineDialog::tr("Codice QR di ") + url);
}

}  // namespace cartelle
