// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cartelle {

// A sheet of paper as a print job needs it: its size in page units (tenths
// of a millimetre, width across, height down, so a landscape sheet is wider
// than high) and the name a CUPS queue knows it by.
struct Paper {
  int32_t width = 0;
  int32_t height = 0;
  std::string media;  // "A4", "A5", "A6", "Letter"...

  bool operator==(const Paper&) const = default;
};

// A straight line on the sheet, page units from its top left corner.
struct PageLine {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;

  bool operator==(const PageLine&) const = default;
};

// Where a drawing in the classic card's own units goes on a sheet: the point
// (x, y) of the drawing lands at (left + scale x, top + scale y) page units,
// rounded halves to even. With scale 1 and an origin of whole units the
// drawing keeps its exact integers.
struct PagePlace {
  int32_t left = 0;  // page units
  int32_t top = 0;
  double scale = 1.0;

  int32_t X(int32_t x) const;
  int32_t Y(int32_t y) const;
  // A length or a size (a pen's width, a font's tenths of a point), never
  // below `smallest` when the unscaled one is not below it.
  int32_t Length(int32_t length, int32_t smallest = 1) const;

  bool operator==(const PagePlace&) const = default;
};

// One card's place on a sheet: the classic card (a strip of 2100 by 990
// page units, its frame from (150, 50) to (1950, 810)) put through `place`,
// and the cut lines drawn with it when the user asks for cut lines.
struct CardSlot {
  PagePlace place;
  std::vector<PageLine> cut_lines;  // page units on the sheet

  bool operator==(const CardSlot&) const = default;
};

// How the cards of a run sit on paper: the sheet, and where each of its
// cards goes, in the order the cards fill it. A run puts card k in slot
// (k - 1) mod n of sheet (k - 1) div n + 1, for n slots.
struct SheetLayout {
  std::string name;         // "classica"; what --layout takes
  std::string description;  // one line, Italian
  Paper paper;
  std::vector<CardSlot> card_slots;
  // Whether a header too wide for its band is drawn smaller until it fits.
  // The classic layout draws it as given, as it always has.
  bool fit_header = true;

  size_t cards_per_sheet() const { return card_slots.size(); }
  // The sheets that `cards` cards fill.
  int64_t SheetsFor(int64_t cards) const;

  bool operator==(const SheetLayout&) const = default;
};

// Three cards to an A4 portrait sheet, in strips of 990 page units from the
// top, each with its cut line along its strip's top edge: the card window's
// layout and every run's default.
const SheetLayout& ClassicLayout();

}  // namespace cartelle
