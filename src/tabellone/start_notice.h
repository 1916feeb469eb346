// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QLabel>
#include <QString>

namespace cartelle {

// "Avviso" beside the board: what went wrong while the board started (a
// saved game that could not be read, a voice that is off), shown without
// taking the focus, each message once, until a new game.
class StartNotice : public QLabel {
  Q_OBJECT

 public:
  explicit StartNotice(QWidget* parent = nullptr);

  // Says `message` too, unless it is said already.
  void Add(const QString& message);
  // Says nothing any more, and hides.
  void Clear();
};

}  // namespace cartelle
