// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "common/language.h"
#include "common/program_text.h"
#include "common/publish_url.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "desktop/combo_accessible.h"
#include "desktop/program_language.h"
#include "game/saved_game.h"
#include "tabellone/board_settings.h"
#include "tabellone/caller_voice.h"
#include "tabellone/game_night.h"
#include "tabellone/single_board.h"
#include "tabellone/tabellone_window.h"

namespace {

constexpr char kUsage[] =
    "Uso: cartelle-tabellone [--prepara] [--diretta INDIRIZZO:PORTA "
    "[--pubblica URL]]\n"
    "                          [REGISTRO.csv]\n"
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
    "  --pubblica URL     con --diretta, manda anche ogni evento a nginx con "
    "nchan\n"
    "                     (http://127.0.0.1:8091/pubblica), per serate con "
    "più\n"
    "                     giocatori di quanti ne serve il tabellone; "
    "--pubblica \"\"\n"
    "                     torna a servirli da sé\n"
    "  --help             mostra questo aiuto\n"
    "  --version          mostra la versione\n";

constexpr char kEnglishUsage[] =
    "Usage: cartelle-tabellone [--prepara] [--diretta ADDRESS:PORT "
    "[--pubblica URL]]\n"
    "                          [REGISTER.csv]\n"
    "Opens the caller's board of tombola and bingo; REGISTER.csv is the "
    "register of\nthe printed tickets.\n"
    "\n"
    "  --prepara          opens \u201cThe night's tickets\u201d at once, to "
    "prepare and\n"
    "                     print the tickets\n"
    "  --diretta ADDRESS:PORT\n"
    "                     starts the online night, read-only, on the IP "
    "address\n"
    "                     given (192.168.1.20:8090), or tutti:8090 for "
    "every one\n"
    "  --pubblica URL     with --diretta, also sends every event to nginx "
    "with nchan\n"
    "                     (http://127.0.0.1:8091/pubblica), for nights with "
    "more\n"
    "                     players than the board serves; --pubblica \"\" "
    "goes back\n"
    "                     to serving them alone\n"
    "  --help             shows this help\n"
    "  --version          shows the version\n";

// The board's run, from the application's setup to the end of its event
// loop; the exit status. Its windows, and the voice with them, are gone
// when it returns.
int RunBoard(QApplication& app, int argc, char* argv[], const char* usage) {
  cartelle::InstallProgramLanguage(app);
  // Settings in ~/.config/cartelle-tombola/cartelle-tabellone.conf.
  QApplication::setOrganizationName(QStringLiteral("cartelle-tombola"));
  QApplication::setApplicationName(QStringLiteral("cartelle-tabellone"));
  // No display name: Qt would add it to every window's title, and the
  // hall's window is found by its own, "Tabellone Tombola - Sala".
  QGuiApplication::setDesktopFileName(QStringLiteral("cartelle-tabellone"));
  // The settings file is checked before Qt reads it. One that is refused is
  // put aside; where its folder is not the user's to change, it is left
  // alone, and this run keeps its settings in a folder of its own.
  const QString settings_path =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
      QStringLiteral("/cartelle-tombola/cartelle-tabellone.conf");
  const cartelle::SettingsFileCheck settings_check =
      cartelle::CheckSettingsFile(
          QFile::encodeName(settings_path).toStdString());
  std::optional<QTemporaryDir> run_settings;
  QString settings_notice;
  if (!settings_check.fault.empty()) {
    settings_notice = QString::fromStdString(settings_check.fault);
    if (settings_check.set_aside.empty()) {
      run_settings.emplace();
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         run_settings->path());
      settings_notice += cartelle::TabelloneWindow::tr(
          " Il tabellone parte con le impostazioni di base, che valgono fino "
          "alla chiusura.");
    } else {
      settings_notice +=
          cartelle::TabelloneWindow::tr(
              " Il file è messo da parte come %1; il tabellone parte con le "
              "impostazioni di base.")
              .arg(QString::fromStdString(
                  cartelle::QuotedValue(settings_check.set_aside)));
    }
  }
  QApplication::setWindowIcon(
      QIcon(QStringLiteral(":/icons/cartelle-tabellone.svg")));

  // Qt has taken its own options (-platform, -style) out of the arguments.
  QStringList arguments = QCoreApplication::arguments();
  const bool prepare = arguments.removeAll(QStringLiteral("--prepara")) > 0;
  // --diretta ADDRESS:PORT and --pubblica URL, each once, with its value
  // after it or after "=".
  QString online;
  std::optional<QString> publish;
  for (const QString& option :
       {QStringLiteral("--diretta"), QStringLiteral("--pubblica")}) {
    for (int i = 1; i < arguments.size(); ++i) {
      QString value;
      if (arguments[i] == option) {
        if (i + 1 == arguments.size()) {
          std::fputs(usage, stderr);
          return 2;
        }
        value = arguments[i + 1];
        arguments.remove(i, 2);
      } else if (arguments[i].startsWith(option + '=')) {
        value = arguments[i].mid(option.size() + 1);
        arguments.remove(i);
      } else {
        continue;
      }
      if (option == QStringLiteral("--diretta")) {
        online = value;
      } else {
        publish = value;
      }
      break;
    }
  }
  if (publish && (online.isEmpty() ||
                  (!publish->isEmpty() &&
                   !cartelle::ReadPublishUrl(publish->toStdString())))) {
    std::fprintf(stderr, "cartelle-tabellone: %s\n",
                 online.isEmpty() ? cartelle::TabelloneWindow::tr(
                                        "--pubblica vale solo con --diretta.")
                                        .toUtf8()
                                        .constData()
                                  : cartelle::TabelloneWindow::tr(
                                        "--pubblica \"%1\" non è un indirizzo "
                                        "http://HOST:PORTA/PERCORSO.")
                                        .arg(*publish)
                                        .toUtf8()
                                        .constData());
    return 2;
  }
  if (arguments.size() > 2 ||
      (arguments.size() == 2 && arguments[1].startsWith(QLatin1Char('-')))) {
    std::fputs(usage, stderr);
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
  QString single_notice;
  if (!platform.saved_game_path.empty()) {
    switch (single.Take(platform.saved_game_path)) {
      case cartelle::SingleBoard::Start::kFirst:
        single_notice = single.reason();
        break;
      case cartelle::SingleBoard::Start::kOtherRaised:
        std::fprintf(stderr, "%s\n",
                     cartelle::TabelloneWindow::tr(
                         "La partita è già aperta in un altro tabellone, che "
                         "ora sta davanti.")
                         .toUtf8()
                         .constData());
        return 0;
      case cartelle::SingleBoard::Start::kOtherHolds:
        // Said where it was started from too, for a start from a terminal.
        std::fprintf(stderr, "%s\n", single.reason().toUtf8().constData());
        QMessageBox::information(
            nullptr, cartelle::TabelloneWindow::tr("Tabellone Tombola"),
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
  // The register's name as the system gave it: the arguments Qt decodes
  // would change a name that is not UTF-8, which the command may write.
  std::string register_path;
  if (arguments.size() == 2) {
    for (int i = 1; i < argc; ++i) {
      const std::string_view argument = argv[i];
      if (argument == "--diretta" || argument == "--pubblica") {
        ++i;  // its value
      } else if (!argument.starts_with("--")) {
        register_path = argv[i];
      }
    }
  }
  window.Start(register_path);
  window.RestoreScreens();
  if (!single_notice.isEmpty()) window.ShowNotice(single_notice);
  if (!settings_notice.isEmpty()) window.ShowNotice(settings_notice);
  if (!online.isEmpty()) window.StartOnline(online, publish);
  if (prepare) {
    QTimer::singleShot(0, &window, [&window] { window.PrepareNight(); });
  }
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before the application, so that they need no display.
  const char* const usage =
      cartelle::ProcessLanguage() == cartelle::Language::kEnglish
          ? kEnglishUsage
          : kUsage;
  if (const auto status =
          cartelle::AnswerTextOption(argc, argv, "cartelle-tabellone", usage)) {
    return *status;
  }
  QApplication app(argc, argv);
  cartelle::InstallComboAccessible();
  const int status = RunBoard(app, argc, argv, usage);
  // A voice whose speech server hangs leaves its thread inside the engine,
  // and that thread would run on into what the end of the application
  // frees. One that answers ends within the time an answer has; one still
  // inside its engine then is left behind: the program ends without the
  // application's end, its windows and its saved game already closed. Only
  // the program's own streams are flushed: the engine's thread may hold the
  // lock of its own stream, on the server's socket, for ever.
  if (!cartelle::CallerVoice::AwaitAbandonedThreads(
          cartelle::CallerVoice::kAnswerWait)) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  }
  return status;
}
