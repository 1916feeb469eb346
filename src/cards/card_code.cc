// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_code.h"

#include "common/kernel_random.h"

namespace cartelle {
namespace {

// Writes 40-bit codes as base32 text, reads them back and makes random ones. Writing takes five
// bits per character from the top and reading shifts them in again, so a printed code gives back
// its value. CardCodes only appends to its list, so a card keeps its code until Clear.
constexpr char kDigits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kCharacters = kCardCodeBits / 5;

// The value of one character, or -1.
int DigitValue(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') return 0;
  if (c == 'I' || c == 'L') return 1;
  for (int i = 0; i < 32; ++i) {
    if (kDigits[i] == c) return i;
  }
  return -1;
}

}  // namespace

std::string CardCodeText(uint64_t code) {
  std::string text;
  for (int i = kCharacters - 1; i >= 0; --i) {
    // Bits above the low 40 are dropped: kNoCardCode would come out as ZZZZ-ZZZZ, so RegisterLine
    // tests for it first.
    text.push_back(kDigits[(code >> (5 * i)) & 31]);
    if (i == kCharacters / 2) text.push_back('-');
  }
  return text;
}

std::optional<uint64_t> ReadCardCode(std::string_view text) {
  // The joined text has 8 characters, not 9, so the call goes only one level deep.
  if (text.size() == kCharacters + 1 && text[kCharacters / 2] == '-') {
    const std::string joined = std::string(text.substr(0, kCharacters / 2)) +
                               std::string(text.substr(kCharacters / 2 + 1));
    return ReadCardCode(joined);
  }
  if (text.size() != kCharacters) return std::nullopt;
  uint64_t code = 0;
  for (const char c : text) {
    const int value = DigitValue(c);
    if (value < 0) return std::nullopt;
    code = code << 5 | static_cast<uint64_t>(value);
  }
  return code;
}

uint64_t NewCardCode() { return KernelRandomBits(kCardCodeBits); }

uint64_t CardCodes::For(int64_t k) {
  constexpr size_t kBlock = 1024;  // codes per call to the kernel
  constexpr size_t kBytes = kCardCodeBits / 8;
  while (static_cast<int64_t>(codes_.size()) < k) {
    if (draw_) {
      codes_.push_back(draw_() & ((uint64_t{1} << kCardCodeBits) - 1));
      continue;
    }
    std::byte bytes[kBlock * kBytes];
    KernelRandomBytes(bytes);
    // A whole block is kept even when k needs one code: For(1) stores 1024, and For(1025) asks the
    // kernel again.
    for (size_t i = 0; i < kBlock; ++i) {
      uint64_t code = 0;
      for (size_t b = 0; b < kBytes; ++b) {
        code = code << 8 | static_cast<uint64_t>(bytes[i * kBytes + b]);
      }
      codes_.push_back(code);
    }
  }
  return codes_[static_cast<size_t>(k - 1)];
}

}  // namespace cartelle
