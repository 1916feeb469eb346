// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <QApplication>
#include <QIcon>

#include "desktop/italian_translations.h"
#include "ui/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("cartelle-tombola"));
  QApplication::setApplicationDisplayName(
      QStringLiteral("Generatore Cartelle Tombola"));
  QGuiApplication::setDesktopFileName(QStringLiteral("cartelle-tombola"));
  QApplication::setWindowIcon(
      QIcon(QStringLiteral(":/icons/cartelle-tombola.svg")));
  cartelle::InstallItalianTranslations(app);

  cartelle::Form1 window;
  window.show();
  return QApplication::exec();
}
