// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_paging.h"

#include <limits>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {

// Maps a job's running card number to a slot and turns the page on the way. The printer's counter
// is the only state, so call this once per card, in ascending order: repeating a sheet's first
// card would skip a page.
const CardSlot& PlaceCard(PrintComponent& printer, const SheetLayout& layout,
                          int64_t card) {
  const auto per_sheet = static_cast<int64_t>(layout.cards_per_sheet());
  // With three cards to a sheet, card 3 gets slot 2 and card 4 slot 0.
  const int64_t slot = (card - 1) % per_sheet;
  if (slot == 0 && card > 1) {
    const int32_t page = printer.PageNumber();
    // Tested before adding, because signed overflow is undefined.
    if (page == std::numeric_limits<int32_t>::max()) {
      throw RunError(
          Message("Il contatore delle pagine del lavoro di stampa è arrivato "
                  "al massimo: non si può cominciare un'altra pagina."));
    }
    printer.SetPageNumber(page + 1);
  }
  // The reference points into `layout`, which must outlive it.
  return layout.card_slots[static_cast<size_t>(slot)];
}

int32_t PlaceCard(PrintComponent& printer, int64_t card) {
  return PlaceCard(printer, ClassicLayout(), card).place.top;
}

void SetJobPaper(PrintComponent& printer, const Paper& paper) {
  if (paper != ClassicLayout().paper) printer.SetPaper(paper);
}

}  // namespace cartelle
