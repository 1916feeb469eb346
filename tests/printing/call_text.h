// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "printing/print_command.h"

namespace cartelle {

// A recorded call as one line of text, its name and then its values in the
// order of the call ("DrawText 235 170 \" 7\""), for golden files that a
// reader compares by eye and a test compares as text.
inline std::string CallText(const PrintCommand& call) {
  // The space comes before the value, so calls can be chained straight after the name without
  // trailing blanks.
  const auto n = [](int32_t value) { return " " + std::to_string(value); };
  // Quotes keep leading spaces and empty texts visible in the line.
  const auto quoted = [](const std::string& text) {
    return " \"" + text + "\"";
  };
  // The return type is spelled out because std::visit needs the same one for every alternative,
  // and some branches return a plain literal.
  return std::visit(
      [&](const auto& c) -> std::string {
        using C = std::decay_t<decltype(c)>;
        // C has lost the const and the reference of c, which would make every comparison false.
        // With if constexpr, only the matching branch is compiled for each type, so a branch may
        // name fields that other commands lack.
        if constexpr (std::is_same_v<C, command::BeginJob>) {
          return "BeginJob";
        } else if constexpr (std::is_same_v<C, command::SetUnits>) {
          return "SetUnits" + n(c.units);
        } else if constexpr (std::is_same_v<C, command::SetPaper>) {
          return "SetPaper" + n(c.paper.width) + n(c.paper.height) +
                 quoted(c.paper.media);
        } else if constexpr (std::is_same_v<C, command::ReadPageNumber>) {
          return "ReadPageNumber";
        } else if constexpr (std::is_same_v<C, command::SetPageNumber>) {
          return "SetPageNumber" + n(c.page);
        } else if constexpr (std::is_same_v<C, command::SelectFont>) {
          // The face comes first, as in SelectFont "Tahoma" 88 0 0 for size 88 with weight and
          // style 0.
          return "SelectFont" + quoted(c.face) + n(c.size) + n(c.weight) +
                 n(c.style);
        } else if constexpr (std::is_same_v<C, command::SetTextAlign>) {
          return "SetTextAlign" + n(c.align);
        } else if constexpr (std::is_same_v<C, command::DrawText>) {
          return "DrawText" + n(c.x) + n(c.y) + quoted(c.text);
        } else if constexpr (std::is_same_v<C, command::SetPen>) {
          return "SetPen" + n(c.style) + n(c.width) + n(c.color);
        } else if constexpr (std::is_same_v<C, command::SetFill>) {
          return "SetFill" + n(c.style) + n(c.color);
        } else if constexpr (std::is_same_v<C, command::DrawRectangle>) {
          return "DrawRectangle" + n(c.x1) + n(c.y1) + n(c.x2) + n(c.y2);
        } else if constexpr (std::is_same_v<C, command::DrawLine>) {
          return "DrawLine" + n(c.x1) + n(c.y1) + n(c.x2) + n(c.y2);
        } else if constexpr (std::is_same_v<C, command::DrawImage>) {
          return "DrawImage" + n(c.x1) + n(c.y1) + n(c.x2) + n(c.y2) +
                 quoted(c.image);
        } else {
          // A command type added to the variant without its own branch stops the build here,
          // instead of being written as EndJob.
          static_assert(std::is_same_v<C, command::EndJob>);
          return "EndJob";
        }
      },
      call);
}

// Keeps the order of the calls and ends each with a newline, the last included; no calls give an
// empty string. Golden text must have that final newline to match.
inline std::string CallsText(const std::vector<PrintCommand>& calls) {
  std::string text;
  for (const PrintCommand& call : calls) text += CallText(call) + "\n";
  return text;
}

}  // namespace cartelle
