// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

namespace cartelle {

// Makes a combo box speak under AT-SPI as every other field does: named by
// its accessible name (or its label's text), with its current item as its
// value. Qt's own interface names a combo box by its current item there,
// so that a screen reader says "192.0.2.2" where the field is "Indirizzo".
// Called once the application is made: a factory installed before it is
// lost, and Qt asks installed factories before its own.
void InstallComboAccessible();

}  // namespace cartelle
