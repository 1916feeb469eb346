// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/kernel_random.h"

#include <sys/random.h>

#include <cerrno>
#include <string>

#include "common/message.h"
#include "common/run_error.h"
#include "common/system_reason.h"

namespace cartelle {

// Gathers random bytes from the kernel in a loop, and builds integers of a chosen width from them.
// KernelRandomBits draws its whole bytes through KernelRandomBytes, so both report a failed call
// alike.
void KernelRandomBytes(std::span<std::byte> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RunError(
          Message("Il generatore casuale del sistema non risponde: {}.",
                  SystemReason(errno)));
    }
    // A call may deliver fewer bytes than asked, so the next one fills only the rest.
    done += static_cast<size_t>(got);
  }
}

uint64_t KernelRandomBits(int bits) {
  if (bits < 1 || bits > 64) {
    throw RunError(Message("Si possono chiedere da 1 a 64 bit casuali, non {}.",
                           std::to_string(bits)));
  }
  std::byte bytes[8];
  // Rounds up to whole bytes: 12 bits give 19 / 8 = 2.
  const size_t count = static_cast<size_t>(bits + 7) / 8;
  KernelRandomBytes(std::span(bytes, count));
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value = value << 8 | static_cast<uint64_t>(bytes[i]);
  }
  // Shifting a 64-bit one by 64 is undefined, so the full width skips the mask.
  return bits == 64 ? value : value & ((uint64_t{1} << bits) - 1);
}

}  // namespace cartelle
