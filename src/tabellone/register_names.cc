// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/register_names.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace cartelle {

QString DefaultRegisterPath() {
  QString documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath();
  const QString path =
      documents + QStringLiteral("/Tombola/registro-") +
      QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
      QStringLiteral(".csv");
  return QFileInfo::exists(path) ? NextFreePath(path) : path;
}

QString NextFreePath(const QString& path) {
  const QFileInfo file(path);
  QString stem =
      file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
  // A name that is already a next one ("registro-2", after a date
  // "registro-2027-01-02-2") counts on from its stem.
  for (const char* pattern :
       {R"(^(.*\d{4}-\d{2}-\d{2})-\d+$)", R"(^(.*\D)-\d{1,3}$)"}) {
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(pattern)).match(stem);
    if (match.hasMatch()) {
      stem = match.captured(1);
      break;
    }
  }
  const QString suffix =
      file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
  QString next;
  for (int n = 2; next.isEmpty() || QFileInfo::exists(next); ++n) {
    next = stem + QStringLiteral("-%1").arg(n) + suffix;
  }
  return next;
}

}  // namespace cartelle
