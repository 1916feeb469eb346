// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/numbered_run.h"

namespace cartelle {

// Turns cards made as numbers into a print run. NumberedRun begins the job, then gives RunCards a
// maker that pulls one card per call from the source, fills its register entry and converts it to
// the grid to draw. SerialText builds the printed serial from such an entry, where a series of 0
// means the card belongs to no serie.
std::string SerialText(const RegisterEntry& entry) {
  std::string text = "N. " + std::to_string(entry.serial);
  if (entry.series != 0) {
    text = "Serie " + std::to_string(entry.series) + " - " + text;
  }
  if (entry.code != kNoCardCode) text += " \u00b7 " + CardCodeText(entry.code);
  return text;
}

RunOutcome NumberedRun(const NumberedRunPlan& plan, FieldSource& fields,
                       CardSource& cards, PrintComponent& printer,
                       const CardRecorder& record,
                       const CardObserver& observer) {
  BeginCardJob(printer, *plan.layout);
  const CardMaker take = [&cards, &plan](int64_t k, CardGrid& grid,
                                         RegisterEntry& entry) {
    entry.card = cards.Next();
    // Six cards share a serie: with first_series 3, k = 6 still gives 3 and k = 7 gives 4.
    entry.series = cards.InSeries()
                       ? static_cast<uint32_t>(plan.first_series + (k - 1) / 6)
                       : 0;
    ToCardGrid(entry.card, grid);
  };
  CardGrid grid;
  return RunCards(static_cast<double>(plan.cards),
                  CardLook{plan.layout, plan.numbered, plan.first_serial,
                           plan.measure, plan.logo, plan.codes},
                  fields, grid, take, printer, record, observer);
}

}  // namespace cartelle
