// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>

#include "printing/field_source.h"
#include "printing/sheet_layout.h"

namespace cartelle {

// Measures a text as the print component will draw it: the width, in page
// units, of `text` in `face` at `size` tenths of a point.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Width(const std::string& face, int32_t size,
                       const std::string& text) = 0;
};

// The smallest a header is drawn to make it fit: 6 points.
inline constexpr int32_t kSmallestHeaderSize = 60;  // tenths of a point

// Whether the numbers of a run show on its cards.
enum class NumbersSight {
  kSeen,
  kUnseen,   // a size that reads as zero or less
  kOutside,  // a size and offset that put them outside the card's frame
};

// How the numbers of `fields` print on `cards` cards of `layout`. A value
// the run cannot take at all counts as seen: it fails the run, which says so
// itself.
NumbersSight NumbersOnCard(const FieldTexts& fields, int64_t cards,
                           const SheetLayout& layout);

// A card's header as drawn: its size, and whether it fits its band.
struct HeaderFit {
  int32_t size;  // tenths of a point
  bool fits;
};

// The header `header` on a card at `at`, in its band from `left` (card
// units, kHeaderLeft or the logo's right) to the frame's right margin, or to
// a millimetre short of `serial` when the card carries one. At its own
// size when it fits; else, when `shrink`, the largest size from
// kSmallestHeaderSize that fits, or that smallest size.
HeaderFit FitHeader(TextMeasure& measure, const PagePlace& at, bool shrink,
                    int32_t left, const std::string& header,
                    const std::string& serial);

}  // namespace cartelle
