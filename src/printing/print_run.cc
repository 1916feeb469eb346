// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/print_run.h"

#include <cmath>

#include "common/field_reading.h"
#include "printing/card_paging.h"
#include "printing/card_sheet_layout.h"
#include "printing/numbered_run.h"

namespace cartelle {

// Draws a run of cards through a print component, one at a time into a single reused grid.
// PrintRun opens the job, wraps the generator in a CardMaker and leaves the loop to RunCards.
// Whoever calls RunCards directly must open the job first and end it afterwards.
void BeginCardJob(PrintComponent& printer, const SheetLayout& layout) {
  printer.BeginJob();
  printer.SetUnits(PrintComponent::kPageUnits);
  SetJobPaper(printer, layout.paper);
}

RunOutcome RunCards(double count, const CardLook& look, FieldSource& fields,
                    CardGrid& grid, const CardMaker& make,
                    PrintComponent& printer, const CardRecorder& record,
                    const CardObserver& observer) {
  // One entry serves the whole run: serial and code are overwritten for every card, while other
  // fields keep what `make` last set.
  RegisterEntry entry;
  CardExtras extras;
  extras.measure = look.layout->fit_header ? look.measure : nullptr;
  extras.logo = look.logo;
  for (int64_t k = 1; static_cast<double>(k) <= count; ++k) {
    const CardSlot& slot = PlaceCard(printer, *look.layout, k);
    make(k, grid, entry);
    // With first_serial 100, card 3 gets 100 + 3 - 1 = 102.
    entry.serial =
        look.numbered ? static_cast<uint32_t>(look.first_serial + k - 1) : 0;
    entry.code = look.numbered && look.codes != nullptr ? look.codes->For(k)
                                                        : kNoCardCode;
    extras.serial = look.numbered ? SerialText(entry) : std::string();
    DrawCard(grid, fields, printer, slot, extras);
    if (look.numbered) DrawSerial(printer, slot.place, extras.serial);
    if (record) record(entry);
    // Asked last, so the card at which a run stops is already drawn and recorded.
    if (observer && !observer(k)) return RunOutcome::kStopped;
  }
  return RunOutcome::kCompleted;
}

RunOutcome PrintRun(FieldSource& fields, CardGrid& grid,
                    const CardGenerator& generator, PrintComponent& printer,
                    const CardObserver& observer) {
  const CardLook classic;
  BeginCardJob(printer, *classic.layout);
  const double count = ReadFieldNumber(fields.CardCountText());
  const CardMaker fill = [&generator](int64_t, CardGrid& card, RegisterEntry&) {
    card.ClearCard();
    generator.FillCard(card);
  };
  if (RunCards(count, classic, fields, grid, fill, printer, {}, observer) ==
      RunOutcome::kStopped) {
    return RunOutcome::kStopped;
  }
  printer.EndJob();
  return RunOutcome::kCompleted;
}

double CardsForCount(const std::string& count_text) {
  const double count = ReadFieldNumber(count_text);
  // Matches the number of turns RunCards takes: 2.9 gives 2 and 0.5 gives 0. Without the test, -3
  // would come back as -3.
  return count < 1.0 ? 0.0 : std::floor(count);
}

}  // namespace cartelle
