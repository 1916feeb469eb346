// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "printing/print_component.h"

namespace cartelle {

// One call on a PrintComponent as a value, so that a job can be kept, compared
// with == in tests, and replayed onto any other component. Units as in
// PrintComponent.
namespace command {

struct BeginJob {
  bool operator==(const BeginJob&) const = default;
};
struct SetUnits {
  int32_t units;
  bool operator==(const SetUnits&) const = default;
};
// A read of PageNumber; replaying it reads the target's page number.
struct ReadPageNumber {
  bool operator==(const ReadPageNumber&) const = default;
};
struct SetPageNumber {
  int32_t page;
  bool operator==(const SetPageNumber&) const = default;
};
struct SelectFont {
  std::string face;
  int32_t size;  // tenths of a point
  int32_t weight;
  int32_t style;
  bool operator==(const SelectFont&) const = default;
};
struct SetTextAlign {
  int32_t align;
  bool operator==(const SetTextAlign&) const = default;
};
struct DrawText {
  int32_t x;
  int32_t y;
  std::string text;
  bool operator==(const DrawText&) const = default;
};
struct SetPen {
  int32_t style;
  int32_t width;  // page units
  int32_t color;
  bool operator==(const SetPen&) const = default;
};
struct SetFill {
  int32_t style;
  int32_t color;
  bool operator==(const SetFill&) const = default;
};
struct DrawRectangle {
  int32_t x1, y1, x2, y2;
  bool operator==(const DrawRectangle&) const = default;
};
struct DrawLine {
  int32_t x1, y1, x2, y2;
  bool operator==(const DrawLine&) const = default;
};
struct EndJob {
  bool operator==(const EndJob&) const = default;
};

}  // namespace command

using PrintCommand =
    std::variant<command::BeginJob, command::SetUnits, command::ReadPageNumber,
                 command::SetPageNumber, command::SelectFont,
                 command::SetTextAlign, command::DrawText, command::SetPen,
                 command::SetFill, command::DrawRectangle, command::DrawLine,
                 command::EndJob>;

// Makes on `target` the call that `command` stands for.
void Replay(const PrintCommand& command, PrintComponent& target);

}  // namespace cartelle
