// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

#include "cards/card_register.h"
#include "common/safe_file.h"

namespace cartelle {

// The card register of a run while it is written: its header line at once,
// then a line per card in run order, into a temporary file beside its
// destination (SafeFile) that replaces the destination only on Commit. A
// register that is never committed leaves the file that was there
// byte-identical. Lines go to the file in blocks: one write per card would
// cost a million system calls for a million cards.
class RegisterFile {
 public:
  // Checks `path` and creates the temporary file; throws RunError.
  explicit RegisterFile(std::string path);

  void Add(const RegisterEntry& entry);

  // Writes what is left, puts it on disk and closes it; throws RunError.
  void Finish();

  // Replaces the destination; only after Finish.
  void Commit() { file_.Commit(); }

 private:
  void Flush();

  SafeFile file_;
  std::string pending_;
};

}  // namespace cartelle
