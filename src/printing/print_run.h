// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "printing/print_component.h"
#include "printing/run_fields.h"

namespace cartelle {

// Told after each card with the number of cards made so far; returning false
// stops the run there, before the next card, without ending the job.
using CardObserver = std::function<bool(int64_t cards_made)>;

enum class RunOutcome { kCompleted, kStopped };

// One print run: opens a job in page units, reads the card count once from
// the fields, and for k = 1 up to that count (compared as real numbers,
// so 2.9 makes two cards) clears the grid, fills it with a random card and
// draws it three to a page, at strip offsets 0, 990, 1980. A new page is
// begun, through PageNumber read and written plus 1, just before cards 4, 7,
// 10, ... Ends the job last, also when no card was made.
//
// Every error throws RunError where it occurs: nothing is undone and EndJob is
// not called, so the caller must discard the unfinished job.
RunOutcome PrintRun(RunFields& fields, CardGrid& grid,
                    const CardGenerator& generator, PrintComponent& printer,
                    const CardObserver& observer = {});

// The number of cards a count text makes: the whole part of the number it
// begins with, 0 below 1.
double CardsForCount(const std::string& count_text);

}  // namespace cartelle
