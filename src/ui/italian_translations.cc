// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "ui/italian_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace cartelle {
namespace {

bool Install(QCoreApplication& app, const QString& name,
             const QString& folder) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), name,
                        QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace

bool InstallItalianTranslations(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  const bool qt_own =
      Install(app, QStringLiteral("qtbase"),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  // Installed last, so it is asked first; it holds only what qtbase lacks.
  Install(app, QStringLiteral("cartelle"), QStringLiteral(":/translations"));
  return qt_own;
}

}  // namespace cartelle
