// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/print_run.h"

#include <cmath>

#include "common/field_reading.h"
#include "printing/card_paging.h"
#include "printing/card_sheet_layout.h"

namespace cartelle {

RunOutcome PrintRun(RunFields& fields, CardGrid& grid,
                    const CardGenerator& generator, PrintComponent& printer,
                    const CardObserver& observer) {
  printer.BeginJob();
  printer.SetUnits(PrintComponent::kPageUnits);
  const double count = ReadFieldNumber(fields.CardCountText());

  for (int64_t k = 1; static_cast<double>(k) <= count; ++k) {
    const int32_t strip_offset = PlaceCard(printer, k);
    grid.ClearCard();
    generator.FillCard(grid);
    DrawCard(grid, fields, printer, strip_offset);
    if (observer && !observer(k)) return RunOutcome::kStopped;
  }

  printer.EndJob();
  return RunOutcome::kCompleted;
}

double CardsForCount(const std::string& count_text) {
  const double count = ReadFieldNumber(count_text);
  return count < 1.0 ? 0.0 : std::floor(count);
}

}  // namespace cartelle
