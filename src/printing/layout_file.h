// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printing/sheet_layout.h"

namespace cartelle {

// A layout file (impaginazione): UTF-8 text, one statement a line, a word
// and its values parted by blanks; "#" begins a comment, blank lines are
// skipped. Lengths are whole page units (tenths of a millimetre) from the
// sheet's top left corner; a scale is a decimal with "." as its point.
//
//   descrizione TESTO        the one-line description --layouts shows
//   carta A4|A5|A6|Letter [orizzontale]
//   carta LARGHEZZA ALTEZZA MEDIA   any other paper, MEDIA its CUPS name
//   intestazione riduci|fissa   a header too wide for its band is drawn
//                               smaller (riduci, the default) or as it is
//   cartella X Y SCALA       the next card's place: the classic card's strip
//                            (2100 by 990) scaled by SCALA, its top left
//                            corner at (X, Y); cards fill the sheet in the
//                            order of these lines
//   taglio X1 Y1 X2 Y2       a cut line, drawn with the card above it
//
// "carta" comes once and before the first "cartella"; a sheet holds from 1
// to kMaxCardsPerSheet cards. Every fault throws RunError naming `where`
// and the line: "impaginazione «x», riga 4: ...".
inline constexpr size_t kMaxCardsPerSheet = 36;

SheetLayout ParseLayout(std::string_view text, const std::string& name,
                        const std::string& where);

// The file's text read whole and parsed; its name is the file's name
// without the extension. A file that cannot be read throws RunError.
SheetLayout ReadLayoutFile(const std::string& path);

// The extension of layout files in a folder of layouts.
inline constexpr char kLayoutExtension[] = ".impaginazione";

}  // namespace cartelle
