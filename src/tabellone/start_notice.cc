// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/start_notice.h"

#include <QStringList>

#include "tabellone/tabellone_window.h"

namespace cartelle {

// Keeps its messages as one text parted by blank lines, which is both what is shown and the record
// of what was already said. The label hides when that text is cleared and shows itself when a
// message joins it.
StartNotice::StartNotice(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("start_notice"));
  setAccessibleName(TabelloneWindow::tr("Avviso"));
  setWordWrap(true);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setStyleSheet(QStringLiteral(
      "QLabel { background: #fff3c4; color: #3a2a00; border-radius: 6px;"
      " padding: 6px; }"));
  hide();
}

void StartNotice::Add(const QString& message) {
  const QString shown = text();
  // Whole messages are compared, so one that is part of a longer message is still added.
  if (shown.split(QStringLiteral("\n\n")).contains(message)) return;
  setText(shown.isEmpty() ? message : shown + "\n\n" + message);
  // What a screen reader reads of "Avviso".
  setAccessibleDescription(text());
  show();
}

void StartNotice::Clear() {
  clear();
  setAccessibleDescription(QString());
  hide();
}

}  // namespace cartelle
