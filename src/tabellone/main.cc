// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "common/program_text.h"
#include "desktop/italian_translations.h"
#include "tabellone/game_night.h"
#include "tabellone/tabellone_window.h"

namespace {

constexpr char kUsage[] =
    "Uso: cartelle-tabellone [--prepara] [REGISTRO.csv]\n"
    "Apre il tabellone della tombola; REGISTRO.csv è il registro delle "
    "cartelle stampate.\n"
    "\n"
    "  --prepara          apre subito «Cartelle della serata», per preparare "
    "e\n"
    "                     stampare le cartelle\n"
    "  --help             mostra questo aiuto\n"
    "  --version          mostra la versione\n";

}  // namespace

int main(int argc, char* argv[]) {
  // Before the application, so that they need no display.
  if (const auto status = cartelle::AnswerTextOption(
          argc, argv, "cartelle-tabellone", kUsage)) {
    return *status;
  }
  QApplication app(argc, argv);
  // Settings in ~/.config/cartelle-tombola/cartelle-tabellone.conf.
  QApplication::setOrganizationName(QStringLiteral("cartelle-tombola"));
  QApplication::setApplicationName(QStringLiteral("cartelle-tabellone"));
  // No display name: Qt would add it to every window's title, and the
  // hall's window is found by its own, "Tabellone Tombola - Sala".
  QGuiApplication::setDesktopFileName(QStringLiteral("cartelle-tabellone"));
  QApplication::setWindowIcon(
      QIcon(QStringLiteral(":/icons/cartelle-tabellone.svg")));
  cartelle::InstallItalianTranslations(app);

  // Qt has taken its own options (-platform, -style) out of the arguments.
  QStringList arguments = QCoreApplication::arguments();
  const bool prepare = arguments.removeAll(QStringLiteral("--prepara")) > 0;
  if (arguments.size() > 2 ||
      (arguments.size() == 2 && arguments[1].startsWith(QLatin1Char('-')))) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  cartelle::GameNight night;
  cartelle::TabelloneWindow window(night);
  window.showMaximized();
  window.Start(arguments.size() == 2 ? arguments[1] : QString());
  window.RestoreScreens();
  if (prepare) {
    QTimer::singleShot(0, &window, [&window] { window.PrepareNight(); });
  }
  return QApplication::exec();
}
