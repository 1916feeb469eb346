// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cards/card_code.h"
#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/card_register.h"
#include "printing/card_sheet_layout.h"
#include "printing/card_text.h"
#include "printing/field_source.h"
#include "printing/print_component.h"
#include "printing/sheet_layout.h"

namespace cartelle {

// Told after each card with the number of cards made so far; returning false
// stops the run there, before the next card, without ending the job.
using CardObserver = std::function<bool(int64_t cards_made)>;

// Told of every card once it is drawn, in run order, with its serial (0 when
// the run is not numbered) and its serie (0 outside serie mode).
using CardRecorder = std::function<void(const RegisterEntry& entry)>;

enum class RunOutcome { kCompleted, kStopped };

// How every card of a run is laid out, besides what the fields say.
struct CardLook {
  const SheetLayout* layout = &ClassicLayout();  // never null
  bool numbered = false;                         // a serial on every card
  int64_t first_serial = 1;  // the first card's serial; the last fits 32 bits
  // Measures headers, for a layout that fits them to their band; with none,
  // every header is drawn at its size.
  TextMeasure* measure = nullptr;
  const Logo* logo = nullptr;  // on every card's header; null for none
  // The check code of each card, printed after its serial; null for none.
  CardCodes* codes = nullptr;
};

// Makes card k (1 for the first) of a run: fills `grid` with it and, for the
// register, sets entry.card and entry.series.
using CardMaker =
    std::function<void(int64_t k, CardGrid& grid, RegisterEntry& entry)>;

// Opens a job in page units on the paper of `layout`.
void BeginCardJob(PrintComponent& printer, const SheetLayout& layout);

// The one loop of every card run, in an open job: for k = 1 up to `count`
// (compared as real numbers, so 2.9 makes two cards) it places card k on the
// layout's sheets (PlaceCard), makes it into `grid` (`make`), draws it into
// its slot (DrawCard) and, when numbered, its serial beside the header
// (DrawSerial); then it tells `record` and `observer`, which may stop it.
// It neither begins nor ends the job. Errors throw RunError where they occur.
RunOutcome RunCards(double count, const CardLook& look, FieldSource& fields,
                    CardGrid& grid, const CardMaker& make,
                    PrintComponent& printer, const CardRecorder& record = {},
                    const CardObserver& observer = {});

// One print run: opens a job in page units, reads the card count once from
// the fields, and for k = 1 up to that count (compared as real numbers,
// so 2.9 makes two cards) clears the grid, fills it with a random card and
// draws it three to a page, at strip offsets 0, 990, 1980. A new page is
// begun, through PageNumber read and written plus 1, just before cards 4, 7,
// 10, ... Ends the job last, also when no card was made.
//
// Every error throws RunError where it occurs: nothing is undone and EndJob is
// not called, so the caller must discard the unfinished job.
RunOutcome PrintRun(FieldSource& fields, CardGrid& grid,
                    const CardGenerator& generator, PrintComponent& printer,
                    const CardObserver& observer = {});

// The number of cards a count text makes: the whole part of the number it
// begins with, 0 below 1.
double CardsForCount(const std::string& count_text);

}  // namespace cartelle
