// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/smorfia_file.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <optional>

#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/user_file.h"

namespace cartelle {

namespace {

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

SmorfiaLoad LoadSmorfia(const RuleSet& rules) {
  SmorfiaLoad load;
  const QString name = QString::fromLatin1(rules.calls_file);
  // Ninety short lines; a file far larger is no smorfia (a stray file, a
  // device) and would cost its size several times over to parse.
  constexpr size_t kMaxSmorfia = 1024 * 1024;
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const std::string path =
        (folder + QStringLiteral("/cartelle-tombola/") + name).toStdString();
    try {
      // Read only where no other user could have put it or changed it, and
      // without waiting on a FIFO.
      const std::optional<std::string> text =
          ReadUserFile(path, kMaxSmorfia, CallsFallback(rules));
      if (!text) continue;
      load.smorfia = Smorfia::Parse(*text);
      load.path = path;
      return load;
    } catch (const RunError& error) {
      load.fault = CallsFault(rules, QuotedValue(path, 200), error.what());
      break;
    }
  }
  // Built from data/, whose files the tests read: they always parse.
  const QString built_in = QStringLiteral(":/data/") + name;
  load.smorfia = Smorfia::Parse(ReadFile(built_in));
  load.path = built_in.toStdString();
  return load;
}

}  // namespace cartelle
