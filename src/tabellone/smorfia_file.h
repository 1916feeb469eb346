// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

#include "game/rule_set.h"
#include "game/smorfia.h"

namespace cartelle {

// The smorfia the board shows and speaks.
struct SmorfiaLoad {
  Smorfia smorfia;
  std::string path;   // the file read, or ":/data/smorfia.tsv" (built in)
  std::string fault;  // why a file found was not used; empty when none; UTF-8
};

// The calls of the game `rules` plays (RuleSet::calls_file: the smorfia
// for tombola, bingo-calls.tsv for bingo), read the same way.
// Reads the first cartelle-tombola/smorfia.tsv of the XDG data folders
// ($XDG_DATA_HOME, ~/.local/share, then $XDG_DATA_DIRS, where the package
// installs it), so that a caller may put a smorfia of their own town in
// ~/.local/share/cartelle-tombola/; with none there, the copy built into the
// program. The file is read only from folders no other user may write, as
// a regular file of at most 1 MiB, without blocking (see user_file.h). A
// file that cannot be read or parsed is left as it is and the built-in copy
// is used; `fault` then says which file and why (CallsFault),
// for the window to show. Never throws.
SmorfiaLoad LoadSmorfia(const RuleSet& rules = RuleSetOf(RuleSetId::kTombola));

}  // namespace cartelle
