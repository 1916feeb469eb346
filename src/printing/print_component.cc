// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/print_component.h"

#include <limits>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {

// Guards for print components: each compares its argument with the one value accepted and throws
// RunError on any other, changing no state.
void PrintComponent::CheckUnits(int32_t units) {
  if (units != kPageUnits) {
    throw RunError(Message("Unità di misura di stampa non supportate: {}",
                           std::to_string(units)));
  }
}

void PrintComponent::CheckNextPage(int32_t current_page, int32_t page) {
  // The maximum is tested first because adding 1 to it would overflow a signed integer, which is
  // undefined.
  if (current_page == std::numeric_limits<int32_t>::max() ||
      page != current_page + 1) {
    throw RunError(
        Message("Numero di pagina non valido: {} (la pagina corrente è la {})",
                std::to_string(page), std::to_string(current_page)));
  }
}

}  // namespace cartelle
