// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_text.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/field_reading.h"
#include "printing/card_sheet_layout.h"

namespace cartelle {

using namespace card_sheet;

NumbersSight NumbersOnCard(const FieldTexts& fields, int64_t cards,
                           const SheetLayout& layout) {
  const double size = ReadFieldNumber(fields.size) * 10.0;  // tenths of pt
  const double offset = ReadFieldNumber(fields.offset);     // card units
  const auto fits = [](double value) {
    return std::fabs(value) < static_cast<double>(INT32_MAX);
  };
  // The last row of numbers on the lowest card of a sheet the run fills.
  const PagePlace* lowest = &layout.card_slots.front().place;
  const size_t used = static_cast<size_t>(
      std::clamp<int64_t>(cards, 1, layout.cards_per_sheet()));
  for (size_t i = 0; i < used; ++i) {
    const PagePlace& at = layout.card_slots[i].place;
    if (at.top > lowest->top) lowest = &at;
  }
  const double last_row =
      lowest->top + lowest->scale * (offset + 2.0 * kRowPitch);
  if (!fits(size) || !fits(offset) || !fits(last_row)) {
    return NumbersSight::kSeen;
  }
  if (std::nearbyint(size) <= 0) return NumbersSight::kUnseen;
  // The height of a line of text, and the width of "90", about one em, in
  // the card's own units: scaling moves numbers and frame alike.
  const double em = size * 254.0 / 720.0;
  const bool above = offset < kFrameTop;
  const bool below = offset + 2.0 * kRowPitch + em > kFrameBottom;
  const bool beside = em / 2.0 > kFirstNumberCentre - kFrameLeft;
  return above || below || beside ? NumbersSight::kOutside
                                  : NumbersSight::kSeen;
}

HeaderFit FitHeader(TextMeasure& measure, const PagePlace& at, bool shrink,
                    int32_t left, const std::string& header,
                    const std::string& serial) {
  constexpr double kGap = 10.0;  // a millimetre before the serial
  const int32_t size = at.Length(kHeaderSize);
  double right = kSerialRight;
  if (!serial.empty()) {
    right -= measure.Width(kHeaderFace, size, serial) / at.scale + kGap;
  }
  const double room = (right - left) * at.scale;  // page units
  const auto width = [&](int32_t tenths) {
    return measure.Width(kHeaderFace, tenths, header);
  };
  const double full = width(size);
  if (full <= room) return {size, true};
  // A header already at the smallest size, on a small card, stays there.
  if (!shrink || size <= kSmallestHeaderSize) return {size, false};
  // Widths grow with the size, nearly in proportion.
  int32_t fitted = std::clamp(
      static_cast<int32_t>(std::floor(size * std::max(room, 0.0) / full)),
      kSmallestHeaderSize, size);
  while (fitted > kSmallestHeaderSize && width(fitted) > room) --fitted;
  return {fitted, width(fitted) <= room};
}

}  // namespace cartelle
