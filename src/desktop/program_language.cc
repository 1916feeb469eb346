// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "desktop/program_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "common/message.h"
#include "desktop/italian_translations.h"

namespace cartelle {
namespace {

// Puts the windows and the core's messages into one language together. InstallProgramLanguage
// records the language, passes it to the message code and then installs a translator, while
// WindowLanguage reads the recorded value back.
Language window_language = Language::kItalian;

}  // namespace

bool InstallProgramLanguage(QCoreApplication& app, Language language) {
  window_language = language;
  SetMessageLanguage(language);
  if (language == Language::kItalian) return InstallItalianTranslations(app);
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  QLocale::setDefault(english);
  auto* translator = new QTranslator(&app);
  // Both languages are already switched here, so a failed load returns false but leaves
  // WindowLanguage and the messages in English.
  if (!translator->load(english, QStringLiteral("cartelle_windows"),
                        QStringLiteral("_"),
                        QStringLiteral(":/translations"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

bool InstallProgramLanguage(QCoreApplication& app) {
  return InstallProgramLanguage(app, ProcessLanguage());
}

Language WindowLanguage() { return window_language; }

}  // namespace cartelle
