// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

class QCoreApplication;

namespace cartelle {

// Makes Qt's own dialogs (the preview, the print dialog, the buttons of the
// message boxes, the progress dialog, the file dialog) speak Italian, as the
// rest of the program does, whatever the system's locale: loads qtbase_it
// from Qt's translations folder, then the program's own catalogue of the
// texts that qtbase_it leaves in English, and sets Italian as the default
// locale; the file dialog's column headings are widened to fit the Italian
// words. False when Qt's translations are not installed; the dialogs then
// stay mostly in English.
bool InstallItalianTranslations(QCoreApplication& app);

}  // namespace cartelle
