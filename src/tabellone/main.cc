// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "desktop/italian_translations.h"
#include "tabellone/game_night.h"
#include "tabellone/tabellone_window.h"

namespace {

constexpr char kUsage[] =
    "Uso: cartelle-tabellone [REGISTRO.csv]\n"
    "Apre il tabellone della tombola; REGISTRO.csv è il registro delle "
    "cartelle scritto da cartelle-cli.\n";

}  // namespace

int main(int argc, char* argv[]) {
  // Before the application, so that the help needs no display.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 ||
                    std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("cartelle-tabellone"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tabellone Tombola"));
  QGuiApplication::setDesktopFileName(QStringLiteral("cartelle-tabellone"));
  QApplication::setWindowIcon(
      QIcon(QStringLiteral(":/icons/cartelle-tabellone.svg")));
  cartelle::InstallItalianTranslations(app);

  // Qt has taken its own options (-platform, -style) out of the arguments.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 2 ||
      (arguments.size() == 2 && arguments[1].startsWith(QLatin1Char('-')))) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  cartelle::GameNight night;
  cartelle::TabelloneWindow window(night);
  window.showMaximized();
  window.Start(arguments.size() == 2 ? arguments[1] : QString());
  return QApplication::exec();
}
