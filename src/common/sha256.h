// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cartelle {

// SHA-256 (FIPS 180-4), fed in pieces of any size. The board keeps the
// digest of the register a game was played with, to tell at a later start
// whether the file is still the same.
class Sha256 {
 public:
  Sha256();

  void Update(std::string_view bytes);

  // The digest of everything given so far, as 64 lowercase hexadecimal
  // digits. The value is spent: Update or Finish again only after Reset.
  std::string HexDigest();

  void Reset();

 private:
  void Block(const unsigned char* block);

  std::array<uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  size_t pending_size_ = 0;
  uint64_t length_ = 0;  // in bytes
};

// The digest of `bytes`, as HexDigest gives it.
std::string Sha256Hex(std::string_view bytes);

}  // namespace cartelle
