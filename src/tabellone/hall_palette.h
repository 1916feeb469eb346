// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

class QWidget;

namespace cartelle {

// Light on dark, like the board, for the whole of `window`: a hall sees one
// display, not a board pasted on a grey form. Dialogs keep the desktop's
// colours.
void SetHallPalette(QWidget& window);

}  // namespace cartelle
