// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/message.h"

#include <gtest/gtest.h>

#include "common/system_reason.h"

namespace cartelle {
namespace {

class MessageTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMessageLanguage(Language::kItalian); }
};

TEST_F(MessageTest, PutsTheValuesInTheirPlaces) {
  const std::string name = "a.csv";
  EXPECT_EQ(Message("Registro {}, riga {}: {}.", name, "3", "vuota"),
            "Registro a.csv, riga 3: vuota.");
  EXPECT_EQ(Message("{2} prima di {1}", "a", "b"), "b prima di a");
  // A brace that names no value stays as it is, and so do values missing.
  EXPECT_EQ(Message("{x} {} {}", "a"), "{x} a {}");
}

TEST_F(MessageTest, SpeaksEnglishFromTheCatalogueAndItalianWithout) {
  EXPECT_EQ(SystemReason(ENOSPC), "disco pieno");
  SetMessageLanguage(Language::kEnglish);
  EXPECT_EQ(SystemReason(ENOSPC), "disk full");
  EXPECT_EQ(SystemReason(99999).rfind("system error 99999 (", 0), 0u);
  // A text the catalogue lacks is given in Italian rather than not at all.
  EXPECT_EQ(Message("Nessuna traduzione per {}.", "x"),
            "Nessuna traduzione per x.");
}

}  // namespace
}  // namespace cartelle
