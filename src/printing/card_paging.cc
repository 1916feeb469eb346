// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_paging.h"

#include <limits>

#include "common/run_error.h"
#include "printing/card_sheet_layout.h"

namespace cartelle {

int32_t PlaceCard(PrintComponent& printer, int64_t card) {
  if (card % 3 == 1 && card > 3) {
    const int32_t page = printer.PageNumber();
    if (page == std::numeric_limits<int32_t>::max()) {
      throw RunError(
          "Il contatore delle pagine del lavoro di stampa è arrivato al "
          "massimo: non si può cominciare un'altra pagina.");
    }
    printer.SetPageNumber(page + 1);
  }
  return card_sheet::kStripHeight * static_cast<int32_t>((card - 1) % 3);
}

}  // namespace cartelle
