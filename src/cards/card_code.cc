// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_code.h"

#include <sys/random.h>

#include <cerrno>

#include "common/run_error.h"
#include "common/system_reason.h"

namespace cartelle {
namespace {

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
    text.push_back(kDigits[(code >> (5 * i)) & 31]);
    if (i == kCharacters / 2) text.push_back('-');
  }
  return text;
}

std::optional<uint64_t> ReadCardCode(std::string_view text) {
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

uint64_t NewCardCode() {
  unsigned char bytes[kCardCodeBits / 8];
  size_t done = 0;
  while (done < sizeof bytes) {
    const ssize_t got = getrandom(bytes + done, sizeof bytes - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RunError("Il generatore casuale del sistema non risponde: " +
                     SystemReason(errno) + ".");
    }
    done += static_cast<size_t>(got);
  }
  uint64_t code = 0;
  for (const unsigned char byte : bytes) code = code << 8 | byte;
  return code;
}

uint64_t CardCodes::For(int64_t k) {
  while (static_cast<int64_t>(codes_.size()) < k) {
    codes_.push_back(draw_() & ((uint64_t{1} << kCardCodeBits) - 1));
  }
  return codes_[static_cast<size_t>(k - 1)];
}

}  // namespace cartelle
