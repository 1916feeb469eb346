// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "printing/print_command.h"
#include "printing/print_component.h"

namespace cartelle {

// One card of a recorded job, found by what it draws rather than by counting
// calls: a card begins with the font of its numbers, the SelectFont that a
// centred alignment follows, and runs up to the next card, page change or
// end; its serial is the text it draws right-aligned.
struct RecordedCard {
  size_t page = 0;                          // 0 for the job's first
  std::vector<PrintCommand> calls;          // the card's, its serial's apart
  std::vector<std::string> cells;           // the 27 cell texts, in order
  std::optional<command::DrawText> header;  // the left-aligned text
  std::vector<PrintCommand> serial_calls;   // font, alignment, text; or none
  std::string serial;                       // "" for none
};

inline std::vector<RecordedCard> CardsOf(
    const std::vector<PrintCommand>& calls) {
  const auto align_after = [&calls](size_t i) -> std::optional<int32_t> {
    if (i + 1 >= calls.size() ||
        !std::holds_alternative<command::SelectFont>(calls[i])) {
      return std::nullopt;
    }
    const auto* align = std::get_if<command::SetTextAlign>(&calls[i + 1]);
    if (align == nullptr) return std::nullopt;
    return align->align;
  };
  std::vector<RecordedCard> cards;
  size_t page = 0;
  RecordedCard* card = nullptr;
  bool in_serial = false;
  for (size_t i = 0; i < calls.size(); ++i) {
    const PrintCommand& call = calls[i];
    if (std::holds_alternative<command::SetPageNumber>(call)) ++page;
    const auto align = align_after(i);
    if (align == PrintComponent::kAlignCenter) {
      cards.push_back({});
      card = &cards.back();
      card->page = page;
      in_serial = false;
    } else if (align == PrintComponent::kAlignRight && card != nullptr) {
      in_serial = true;
    } else if (KindOf(call) == command::Kind::kJob) {
      card = nullptr;
    }
    if (card == nullptr) continue;
    if (in_serial) {
      card->serial_calls.push_back(call);
      if (const auto* text = std::get_if<command::DrawText>(&call)) {
        card->serial = text->text;
      }
      continue;
    }
    card->calls.push_back(call);
    if (const auto* text = std::get_if<command::DrawText>(&call)) {
      if (card->cells.size() < 27) {
        card->cells.push_back(text->text);
      } else if (!card->header) {
        card->header = *text;
      }
    }
  }
  return cards;
}

}  // namespace cartelle
