// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/sheet_layout.h"

#include <cmath>

#include "common/field_reading.h"
#include "common/message.h"

namespace cartelle {

namespace {

// A place or length in page units, as ToInt32 rounds it. Every cell of
// every card is placed through here, so the message is made only for a value
// that does not fit.
int32_t OnSheet(double value, bool place) {
  if (std::isfinite(value) && std::fabs(value) < 2147483647.0) {
    return ToInt32(value, {});
  }
  return ToInt32(value, place ? Message("Posizione fuori dal foglio.")
                              : Message("Misura fuori dal foglio."));
}

}  // namespace

int32_t PagePlace::X(int32_t x) const {
  return left + OnSheet(scale * x, true);
}

int32_t PagePlace::Y(int32_t y) const { return top + OnSheet(scale * y, true); }

int32_t PagePlace::Length(int32_t length, int32_t smallest) const {
  const int32_t scaled = OnSheet(scale * length, false);
  return length >= smallest && scaled < smallest ? smallest : scaled;
}

int64_t SheetLayout::SheetsFor(int64_t cards) const {
  const auto n = static_cast<int64_t>(cards_per_sheet());
  // An empty layout would otherwise divide by zero below.
  if (cards <= 0 || n == 0) return 0;
  // Rounds up: 7 cards at 3 a sheet give (7 + 2) / 3 = 3 sheets.
  return (cards + n - 1) / n;
}

const SheetLayout& ClassicLayout() {
  // Built on the first call and never deleted, so the reference stays valid even while other
  // statics are being destroyed.
  static const SheetLayout* const kClassic = [] {
    constexpr int32_t kA4Width = 2100;
    constexpr int32_t kA4Height = 2970;
    constexpr int32_t kStrip = 990;  // a third of the sheet's height
    auto* layout = new SheetLayout;
    layout->name = "classica";
    layout->description = "Tre cartelle per foglio A4, come la finestra";
    layout->paper = {kA4Width, kA4Height, "A4"};
    // The tops are 0, 990 and 1980; 2970 ends the loop, which leaves three slots.
    for (int32_t top = 0; top < kA4Height; top += kStrip) {
      layout->card_slots.push_back(
          {PagePlace{0, top, 1.0}, {PageLine{0, top, kA4Width, top}}});
    }
    layout->fit_header = false;
    return layout;
  }();
  return *kClassic;
}

}  // namespace cartelle
