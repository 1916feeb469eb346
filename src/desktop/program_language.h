// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include "common/language.h"

class QCoreApplication;

namespace cartelle {

// Makes the windows speak `language`. Italian, the language the windows are
// written in, also gets Qt's own dialogs in Italian (as
// InstallItalianTranslations); English loads the windows' English catalogue,
// built into the programs, over Qt's dialogs as Qt writes them, and sets
// British English as the default locale. False when a catalogue could not
// be loaded.
bool InstallProgramLanguage(QCoreApplication& app, Language language);

// InstallProgramLanguage with the language of this process's environment,
// read as gettext reads it (ProcessLanguage), the rule the core's messages
// follow too.
bool InstallProgramLanguage(QCoreApplication& app);

// The language the windows were given by InstallProgramLanguage: Italian
// until then. What the windows ask of the core in words (a prize's name, a
// verdict) is asked in it.
Language WindowLanguage();

}  // namespace cartelle
