// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/smorfia_file.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {

namespace {

constexpr char kBuiltIn[] = ":/data/smorfia.tsv";

// The file's bytes; throws RunError when it cannot be read.
std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw RunError(file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw RunError(file.errorString().toStdString());
  }
  return bytes.toStdString();
}

}  // namespace

SmorfiaLoad LoadSmorfia() {
  SmorfiaLoad load;
  const QString found =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                             QStringLiteral("cartelle-tombola/smorfia.tsv"));
  if (!found.isEmpty()) {
    try {
      load.smorfia = Smorfia::Parse(ReadFile(found));
      load.path = found.toStdString();
      return load;
    } catch (const RunError& error) {
      load.fault = "La smorfia " + QuotedValue(found.toStdString(), 200) +
                   " non si legge (" + error.what() +
                   "): si usa quella del programma.";
    }
  }
  // Built from data/smorfia.tsv, which the tests read: it always parses.
  load.smorfia = Smorfia::Parse(ReadFile(QString::fromLatin1(kBuiltIn)));
  load.path = kBuiltIn;
  return load;
}

}  // namespace cartelle
