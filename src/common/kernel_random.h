// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace cartelle {

// Fills `bytes` from the kernel's generator (getrandom), which is seeded
// from the machine's entropy and keeps no state a process can observe, so
// no number of earlier outputs tells the next. Waits only until the kernel's
// pool is first seeded at boot; throws RunError if the call fails.
void KernelRandomBytes(std::span<std::byte> bytes);

// `bits` (1 to 64) fresh bits from the kernel's generator, in the low end of
// the result, each 0 or 1 with equal chance. Throws RunError for a count
// outside 1 to 64 or when the kernel cannot answer.
uint64_t KernelRandomBits(int bits);

}  // namespace cartelle
