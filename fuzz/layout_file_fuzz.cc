// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as a layout file. A refusal is a RunError naming the
// file and a line of the input. Whatever the parser accepts is a sheet with
// its paper, 1 to kMaxCardsPerSheet cards at a scale from 0.1 to 4, and a
// card placed in any of its slots draws at positions that fit 32 bits, its
// frame on the paper.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_error.h"
#include "fuzz_report.h"
#include "printing/card_sheet_layout.h"
#include "printing/layout_file.h"

namespace {

using cartelle::RunError;
using cartelle::SheetLayout;
using cartelle::fuzz::Require;

constexpr std::string_view kRefusal = "Impaginazione prova, riga ";

long LinesOf(std::string_view text) {
  long lines = std::count(text.begin(), text.end(), '\n');
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

bool NamesALine(std::string_view message, long lines) {
  if (message.substr(0, kRefusal.size()) != kRefusal) return false;
  message.remove_prefix(kRefusal.size());
  long line = 0;
  size_t digits = 0;
  while (digits < message.size() && message[digits] >= '0' &&
         message[digits] <= '9') {
    line = line * 10 + (message[digits] - '0');
    if (line > lines) return false;
    ++digits;
  }
  return digits > 0 && line <= lines && message.substr(digits, 2) == ": ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SheetLayout layout;
  try {
    layout = cartelle::ParseLayout(text, "prova", "prova");
  } catch (const RunError& error) {
    Require(NamesALine(error.what(), LinesOf(text)),
            "a refusal names a line of the file", text);
    return 0;
  }
  Require(layout.paper.width > 0 && layout.paper.height > 0,
          "the paper has a size", text);
  Require(layout.cards_per_sheet() >= 1 &&
              layout.cards_per_sheet() <= cartelle::kMaxCardsPerSheet,
          "a sheet holds 1 to kMaxCardsPerSheet cards", text);
  for (const cartelle::CardSlot& slot : layout.card_slots) {
    Require(slot.place.scale >= 0.1 && slot.place.scale <= 4.0,
            "scales stay from 0.1 to 4", text);
    // The card's frame lies on the paper.
    Require(slot.place.X(cartelle::card_sheet::kFrameLeft) >= 0 &&
                slot.place.Y(cartelle::card_sheet::kFrameTop) >= 0 &&
                slot.place.X(cartelle::card_sheet::kFrameRight) <=
                    layout.paper.width &&
                slot.place.Y(cartelle::card_sheet::kFrameBottom) <=
                    layout.paper.height,
            "every card lies on the paper", text);
    // Every corner of the classic strip lands at a 32-bit position.
    for (const int32_t x : {-100000, 0, 2100, 100000}) {
      static_cast<void>(slot.place.X(x));
      static_cast<void>(slot.place.Y(x));
    }
  }
  return 0;
}
