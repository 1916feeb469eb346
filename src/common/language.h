// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

namespace cartelle {

// The languages the programs speak. Italian is the reference and the
// default; every text has it.
enum class Language { kItalian, kEnglish };

// The language of the messages, read from the variables as gettext reads
// them: the list in LANGUAGE ("en_GB:it") first, its first entry in a
// language the programs speak; then the first set of LC_ALL, LC_MESSAGES
// and LANG. "en", "en_GB.UTF-8" and the like are English; anything else,
// and nothing set, is Italian. Null stands for a variable that is not set.
Language LanguageOf(const char* language, const char* lc_all,
                    const char* lc_messages, const char* lang);

// LanguageOf this process's environment.
Language ProcessLanguage();

}  // namespace cartelle
