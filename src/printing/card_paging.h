// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>

#include "printing/print_component.h"
#include "printing/sheet_layout.h"

namespace cartelle {

// Where card `card` (1 for the first of a job) goes on `layout`'s sheets, n
// cards to a sheet: in slot (card - 1) mod n. Just before the first card of
// every sheet after the first it begins a new page, through PageNumber read
// and written back plus 1; for every other card the page counter is not
// touched. Every run that prints cards places them through this, so that
// they all page alike.
//
// A page counter already at the largest 32-bit value throws RunError.
const CardSlot& PlaceCard(PrintComponent& printer, const SheetLayout& layout,
                          int64_t card);

// The classic layout's strip offset for card `card`: 0, 990 or 1980.
int32_t PlaceCard(PrintComponent& printer, int64_t card);

// Tells `printer` the job's `paper` when it is not the classic sheet, which
// every print component starts a job on, so that a classic job makes the
// calls it always has. Called right after the job's SetUnits.
void SetJobPaper(PrintComponent& printer, const Paper& paper);

}  // namespace cartelle
