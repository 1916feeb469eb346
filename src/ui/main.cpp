// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <QApplication>
#include <QIcon>

#include "common/language.h"
#include "common/program_text.h"
#include "desktop/program_language.h"
#include "ui/form1.h"

namespace {

// Used for every language other than English; the same options are listed in kEnglishUsage, so a
// change to one text belongs in both.
constexpr char kUsage[] =
    "Uso: cartelle-tombola [opzioni di Qt]\n"
    "Apre la finestra Generatore Cartelle Tombola, che fa le cartelle della "
    "tombola\n"
    "e le stampa tre per pagina A4, su una stampante o in un file PDF.\n"
    "\n"
    "  --help             mostra questo aiuto\n"
    "  --version          mostra la versione\n"
    "\n"
    "Le cartelle senza finestra, da uno script: cartelle-cli --help.\n";

constexpr char kEnglishUsage[] =
    "Usage: cartelle-tombola [Qt options]\n"
    "Opens the window Tombola Ticket Generator, which makes tombola and bingo\n"
    "tickets and prints them three to an A4 page, on a printer or into a PDF\n"
    "file.\n"
    "\n"
    "  --help             shows this help\n"
    "  --version          shows the version\n"
    "\n"
    "Tickets without a window, from a script: cartelle-cli --help.\n";

}  // namespace

// Text options end the process before any Qt object exists; otherwise the application, its
// language and the window are set up in that order, and the event loop's result becomes the exit
// status.
int main(int argc, char* argv[]) {
  // Before the application, so that they need no display.
  const bool english =
      cartelle::ProcessLanguage() == cartelle::Language::kEnglish;
  // The test is whether a status is present, not its value: a status of 0 still ends the program
  // here.
  if (const auto status = cartelle::AnswerTextOption(
          argc, argv, "cartelle-tombola", english ? kEnglishUsage : kUsage)) {
    return *status;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("cartelle-tombola"));
  // Desktop environments use this name to match the window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("cartelle-tombola"));
  QApplication::setWindowIcon(
      QIcon(QStringLiteral(":/icons/cartelle-tombola.svg")));
  // Comes before the first tr() below and before Form1, whose constructor translates its captions
  // once and keeps the resulting strings.
  cartelle::InstallProgramLanguage(app);
  QApplication::setApplicationDisplayName(
      cartelle::Form1::tr("Generatore Cartelle Tombola"));

  // Declared after app, so it is destroyed first; a widget must not outlive the QApplication.
  cartelle::Form1 window;
  window.show();
  return QApplication::exec();
}
