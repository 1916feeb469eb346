// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as the board's settings file, as the board does:
// first its check, which takes any regular file within the bound in a
// folder of the runner's own, then Qt's reading. Whatever the file held,
// reading it ends, and a setting the board writes over it reads back.
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_report.h"
#include "tabellone/board_settings.h"

namespace {

QTemporaryDir* folder = nullptr;

// Qt's warnings on odd keys would fill the log at every input.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  qInstallMessageHandler(Quiet);
  // In memory where the system has it: Qt writes settings through fsync.
  static QTemporaryDir scratch(QDir("/dev/shm").exists()
                                   ? QStringLiteral("/dev/shm/settings-XXXXXX")
                                   : QDir::tempPath() + "/settings-XXXXXX");
  folder = &scratch;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const QString path = folder->filePath("cartelle-tabellone.conf");
  std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  const cartelle::SettingsFileCheck check =
      cartelle::CheckSettingsFile(path.toStdString());
  cartelle::fuzz::Require(check.fault.empty() && check.set_aside.empty(),
                          "a small regular file of the runner's is read", text);
  {
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
      (void)settings.value(key).toString();
    }
    (void)settings.value("chiamata/voce", false).toBool();
    (void)settings.value("sala/schermo").toString();
    // Writing goes through a lock file and fsync, a hundred times slower
    // than reading: one input in eight is written over.
    if (size % 8 != 0) return 0;
    settings.setValue("chiamata/voce", true);
    settings.setValue("sala/schermo", "HDMI-1");
    settings.sync();
  }
  const QSettings again(path, QSettings::IniFormat);
  cartelle::fuzz::Require(
      again.value("chiamata/voce", false).toBool() &&
          again.value("sala/schermo").toString() == "HDMI-1",
      "what the board writes reads back", text);
  return 0;
}
