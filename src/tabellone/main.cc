// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>

#include "tabellone/tabellone_window.h"
#include "ui/italian_translations.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("cartelle-tabellone"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tabellone Tombola"));
  QGuiApplication::setDesktopFileName(QStringLiteral("cartelle-tabellone"));
  QApplication::setWindowIcon(
      QIcon(QStringLiteral(":/icons/cartelle-tabellone.svg")));
  cartelle::InstallItalianTranslations(app);

  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 2 ||
      (arguments.size() == 2 && arguments[1].startsWith(QLatin1Char('-')))) {
    std::fputs(
        "Uso: cartelle-tabellone [REGISTRO.csv]\n"
        "Apre il tabellone della tombola; REGISTRO.csv è il registro delle "
        "cartelle scritto da cartelle-cli.\n",
        stderr);
    return arguments.size() == 2 && (arguments[1] == QLatin1String("--help") ||
                                     arguments[1] == QLatin1String("-h"))
               ? 0
               : 2;
  }

  cartelle::TabelloneWindow window;
  window.show();
  window.Start(arguments.size() == 2 ? arguments[1] : QString());
  return QApplication::exec();
}
