// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>

#include "printing/print_component.h"

namespace cartelle {

// Where card `card` (1 for the first of a job) goes: three cards to a page,
// at strip offsets 0, 990 and 1980 page units. Just before cards 4, 7, 10,
// ... it begins a new page, through PageNumber read and written back plus 1;
// for every other card the page counter is not touched. Returns the strip
// offset in page units. Every run that prints cards places them through this,
// so that they all page alike.
//
// A page counter already at the largest 32-bit value throws RunError.
int32_t PlaceCard(PrintComponent& printer, int64_t card);

}  // namespace cartelle
