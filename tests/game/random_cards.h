// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <random>
#include <vector>

#include "cards/card_register.h"

namespace cartelle {

// `count` valid cards with serials 3, 6, 9, ..., made the simple way, enough
// to reach every prize in a game: each row five distinct columns, each cell a
// number of its decade not yet on the card.
std::vector<RegisterEntry> RandomCards(std::mt19937& engine, int count);

}  // namespace cartelle
