// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

#include "game/night.h"

namespace cartelle {

// What the live night's page shows besides the night's own facts.
struct NightFeedExtras {
  std::string last_name;  // the smorfia's name of the last number, UTF-8
  std::string header;     // the night's header
  std::string banner;     // the announcement the hall shows, "" for none
};

// The batch of lines that tells cartelle-diretta the whole night as it is
// now, ending in "fine\n" (the format is FeedReader's, in
// src/diretta/night_view.h): the draws, the prize in play, the prizes won,
// the register, the cards sold and the rules. A prize's winners past the first
// 30 are told as a count. Line ends inside a text become blanks.
std::string NightFeedBatch(const Night& night, const NightFeedExtras& extras);

}  // namespace cartelle
