// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cards/card_register.h"
#include "cards/card_source.h"
#include "printing/card_text.h"
#include "printing/field_source.h"
#include "printing/print_component.h"
#include "printing/print_run.h"
#include "printing/sheet_layout.h"

namespace cartelle {

struct NumberedRunPlan {
  int64_t cards = 0;
  bool numbered = false;     // a serial on every card
  int64_t first_serial = 1;  // the first card's serial; the last fits 32 bits
  int64_t first_series = 1;  // the first serie's number, in serie mode
  const SheetLayout* layout = &ClassicLayout();  // never null
  TextMeasure* measure = nullptr;                // as in CardLook
  const Logo* logo = nullptr;                    // as in CardLook
  CardCodes* codes = nullptr;                    // as in CardLook
};

// The text printed as a card's serial: "N. 12", or "Serie 3 - N. 12" for a
// card of a serie, followed by its check code when it has one:
// "N. 74 · K7F2-QX9M".
std::string SerialText(const RegisterEntry& entry);

// A run of cards made as numbers, on the sheets of plan.layout: RunCards over
// plan.cards cards taken from `cards` and drawn through ToCardGrid, so that
// each is drawn as any other card is, with its serial when numbered. A card
// of a serie is told with its serie's number.
//
// The job is begun here but not ended: the caller ends it, so that a run that
// writes a register can finish both files before either replaces anything
// (NightRun).
// Errors throw RunError where they occur, as in PrintRun.
RunOutcome NumberedRun(const NumberedRunPlan& plan, FieldSource& fields,
                       CardSource& cards, PrintComponent& printer,
                       const CardRecorder& record = {},
                       const CardObserver& observer = {});

}  // namespace cartelle
