// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "desktop/italian_translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace cartelle {
namespace {

// Qt's file dialog sizes its columns for the English headings, and cuts the
// longer Italian ones ("Dimensione"): each column is widened to its heading
// when a file dialog opens.
class FileDialogHeadings : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
        for (QHeaderView* header : dialog->findChildren<QHeaderView*>()) {
          for (int i = 0; i < header->count(); ++i) {
            const int heading = header->sectionSizeHint(i);
            if (header->sectionSize(i) < heading) {
              header->resizeSection(i, heading);
            }
          }
        }
      }
    }
    return false;
  }
};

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
  app.installEventFilter(new FileDialogHeadings(&app));
  return qt_own;
}

}  // namespace cartelle
