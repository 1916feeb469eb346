// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>

namespace cartelle {

// Which register a game is played with: its file, and the fingerprint of
// its cards as they were when the game last took them, so that a register
// changed since is noticed, and one that only grew (a second batch added
// after the first) is told from one that was made again.
struct RegisterIdentity {
  std::string path;    // absolute, UTF-8, no NUL; "" when the game has none
  std::string sha256;  // of the cards (OpenedRegister::sha256); "" unknown
  uint64_t cards = 0;  // how many the register held then; 0 when unknown

  bool operator==(const RegisterIdentity&) const = default;
};

}  // namespace cartelle
