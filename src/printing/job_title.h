// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

namespace cartelle {

// What a printed job holds, as a PDF's title and a printer queue's job name
// say it.
inline constexpr char kCardsJobTitle[] = "Cartelle Tombola";
inline constexpr char kBoardJobTitle[] = "Tabellone Tombola";

}  // namespace cartelle
