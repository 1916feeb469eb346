// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cartelle {

// A card's check code: 40 random bits printed beside its serial and kept in
// the register, so that a card copied by hand under another serial, or
// made up, does not match the register. 40 bits leave a forger one chance
// in a million million of guessing the code of a serial.
inline constexpr int kCardCodeBits = 40;

// Marks a card without a code: one from a register written before codes,
// or from a run without a register.
inline constexpr uint64_t kNoCardCode = ~uint64_t{0};

// The code as printed and stored: 8 characters of Crockford's base32
// (digits and capitals without I, L, O and U), most significant first, in
// two groups of four: "K7F2-QX9M".
std::string CardCodeText(uint64_t code);

// The code a person wrote: as CardCodeText prints it, or in lower case, with
// O for 0, I or L for 1, and with or without the dash, as Crockford's base32
// reads them. Nothing for anything else.
std::optional<uint64_t> ReadCardCode(std::string_view text);

// A new code from the kernel's generator; throws RunError if it fails.
uint64_t NewCardCode();

// The codes of a run's cards, card k's the k-th drawn. They are kept, so
// that the same cards printed again carry the same codes.
class CardCodes {
 public:
  // Codes from the kernel's generator, asked for a block of cards at a time
  // (a call per card would cost a million system calls for a million
  // cards), or from `draw`, the low 40 bits of each value.
  CardCodes() = default;
  explicit CardCodes(std::function<uint64_t()> draw) : draw_(std::move(draw)) {}

  // The code of card k, from 1: drawn on first asking.
  uint64_t For(int64_t k);

  // Forgets every code, for a run of new cards.
  void Clear() { codes_.clear(); }

 private:
  std::function<uint64_t()> draw_;
  std::vector<uint64_t> codes_;
};

}  // namespace cartelle
