// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "common/program_text.h"
#include "common/run_error.h"
#include "desktop/italian_translations.h"
#include "game/saved_game.h"
#include "tabellone/game_night.h"
#include "tabellone/single_board.h"
#include "tabellone/tabellone_window.h"

namespace {

constexpr char kUsage[] =
    "Uso: cartelle-tabellone [--prepara] [--diretta INDIRIZZO:PORTA] "
    "[REGISTRO.csv]\n"
    "Apre il tabellone della tombola; REGISTRO.csv è il registro delle "
    "cartelle stampate.\n"
    "\n"
    "  --prepara          apre subito «Cartelle della serata», per preparare "
    "e\n"
    "                     stampare le cartelle\n"
    "  --diretta INDIRIZZO:PORTA\n"
    "                     avvia la serata online, in sola lettura, "
    "sull'indirizzo\n"
    "                     IP dato (192.168.1.20:8090), o tutti:8090 per "
    "tutti\n"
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
  QString online;
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == QStringLiteral("--diretta")) {
      if (i + 1 == arguments.size()) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      online = arguments[i + 1];
      arguments.remove(i, 2);
      break;
    }
    if (arguments[i].startsWith(QStringLiteral("--diretta="))) {
      online = arguments[i].mid(10);
      arguments.remove(i);
      break;
    }
  }
  if (arguments.size() > 2 ||
      (arguments.size() == 2 && arguments[1].startsWith(QLatin1Char('-')))) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  // One board per saved game: a second start brings the first to the front.
  cartelle::NightSurroundings platform;
  try {
    platform.saved_game_path = cartelle::SavedGamePath();
  } catch (const cartelle::RunError& error) {
    platform.unsaved_reason = error.what();
  }
  cartelle::SingleBoard single;
  if (!platform.saved_game_path.empty()) {
    switch (single.Take(platform.saved_game_path)) {
      case cartelle::SingleBoard::Start::kFirst:
        break;
      case cartelle::SingleBoard::Start::kOtherRaised:
        std::fputs(
            "La partita è già aperta in un altro tabellone, che ora "
            "sta davanti.\n",
            stderr);
        return 0;
      case cartelle::SingleBoard::Start::kOtherHolds:
        QMessageBox::information(nullptr, QStringLiteral("Tabellone Tombola"),
                                 single.reason());
        return 0;
      case cartelle::SingleBoard::Start::kUnlocked:
        platform.unsaved_reason = single.reason().toStdString();
        break;
    }
  }

  cartelle::GameNight night(platform);
  cartelle::TabelloneWindow window(night);
  QObject::connect(&single, &cartelle::SingleBoard::RaiseRequested, &window,
                   [&window] {
                     if (window.isMinimized()) window.showNormal();
                     window.raise();
                     window.activateWindow();
                   });
  window.showMaximized();
  window.Start(arguments.size() == 2 ? arguments[1] : QString());
  window.RestoreScreens();
  if (!online.isEmpty()) window.StartOnline(online);
  if (prepare) {
    QTimer::singleShot(0, &window, [&window] { window.PrepareNight(); });
  }
  return QApplication::exec();
}
