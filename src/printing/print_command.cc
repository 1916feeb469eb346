// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/print_command.h"

namespace cartelle {
namespace {

struct Replayer {
  PrintComponent& target;

  void operator()(const command::BeginJob&) { target.BeginJob(); }
  void operator()(const command::SetUnits& c) { target.SetUnits(c.units); }
  void operator()(const command::ReadPageNumber&) { target.PageNumber(); }
  void operator()(const command::SetPageNumber& c) {
    target.SetPageNumber(c.page);
  }
  void operator()(const command::SelectFont& c) {
    target.SelectFont(c.face, c.size, c.weight, c.style);
  }
  void operator()(const command::SetTextAlign& c) {
    target.SetTextAlign(c.align);
  }
  void operator()(const command::DrawText& c) {
    target.DrawText(c.x, c.y, c.text);
  }
  void operator()(const command::SetPen& c) {
    target.SetPen(c.style, c.width, c.color);
  }
  void operator()(const command::SetFill& c) {
    target.SetFill(c.style, c.color);
  }
  void operator()(const command::DrawRectangle& c) {
    target.DrawRectangle(c.x1, c.y1, c.x2, c.y2);
  }
  void operator()(const command::DrawLine& c) {
    target.DrawLine(c.x1, c.y1, c.x2, c.y2);
  }
  void operator()(const command::EndJob&) { target.EndJob(); }
};

}  // namespace

void Replay(const PrintCommand& command, PrintComponent& target) {
  std::visit(Replayer{target}, command);
}

}  // namespace cartelle
