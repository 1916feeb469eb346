// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "cards/number_card.h"

namespace cartelle {

// What the host reads out when a player claims a prize: the best the card
// with `serial` has reached with the numbers `drawn` so far, as one Italian
// sentence without a final stop.
//   "La cartella 12 ha fatto tombola"
//   "La cartella 12 ha la cinquina nella riga 2"
//   "La cartella 12 ha il terno nelle righe 1 e 3"
//   "La cartella 12 non ha ancora l'ambo"
//   "Nel registro non c'è la cartella 12"   (card is null)
// Rows count from 1, top to bottom, as on the printed card. The sentence
// speaks of the card alone: whether the prize was already won by another
// card is for the prize list to say.
std::string CardVerdict(uint32_t serial, const NumberCard* card,
                        std::span<const int> drawn);

}  // namespace cartelle
