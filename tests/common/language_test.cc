// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/language.h"

#include <gtest/gtest.h>

namespace cartelle {
namespace {

TEST(LanguageTest, ReadsTheVariablesAsGettextDoes) {
  struct Case {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language expected;
  };
  constexpr Language kEn = Language::kEnglish;
  constexpr Language kIt = Language::kItalian;
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, kIt},
      {nullptr, nullptr, nullptr, "en_GB.UTF-8", kEn},
      {nullptr, nullptr, nullptr, "it_IT.UTF-8", kIt},
      {nullptr, nullptr, nullptr, "C.UTF-8", kIt},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", kIt},
      {"en", nullptr, nullptr, "it_IT.UTF-8", kEn},
      {"fr:en_GB", nullptr, nullptr, "it_IT.UTF-8", kEn},
      {"it:en", nullptr, nullptr, "en_GB.UTF-8", kIt},
      {"", nullptr, nullptr, "en_US.UTF-8", kEn},
      {"eng", nullptr, nullptr, "it_IT.UTF-8", kIt},
      {nullptr, "it_IT.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", kIt},
      {nullptr, "", "en_GB.UTF-8", "it_IT.UTF-8", kEn},
      {nullptr, nullptr, nullptr, "en", kEn},
      {nullptr, nullptr, nullptr, "en@quot", kEn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOf(c.language, c.lc_all, c.lc_messages, c.lang),
              c.expected)
        << (c.language ? c.language : "-") << " " << (c.lc_all ? c.lc_all : "-")
        << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace cartelle
