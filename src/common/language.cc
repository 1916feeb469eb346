// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace cartelle {
namespace {

// The language a locale or language name names, when it is one of ours:
// "en", "en_GB", "en_GB.UTF-8", "it_IT@euro".
std::optional<Language> Named(std::string_view name) {
  const auto is = [&](std::string_view code) {
    return name.starts_with(code) &&
           (name.size() == code.size() || name[code.size()] == '_' ||
            name[code.size()] == '.' || name[code.size()] == '@');
  };
  if (is("en")) return Language::kEnglish;
  if (is("it")) return Language::kItalian;
  return std::nullopt;
}

}  // namespace

Language LanguageOf(const char* language, const char* lc_all,
                    const char* lc_messages, const char* lang) {
  if (language != nullptr) {
    std::string_view list = language;
    while (!list.empty()) {
      const size_t colon = list.find(':');
      if (const std::optional<Language> named = Named(list.substr(0, colon))) {
        return *named;
      }
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  for (const char* locale : {lc_all, lc_messages, lang}) {
    if (locale != nullptr && *locale != '\0') {
      return Named(locale).value_or(Language::kItalian);
    }
  }
  return Language::kItalian;
}

Language ProcessLanguage() {
  return LanguageOf(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                    std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace cartelle
