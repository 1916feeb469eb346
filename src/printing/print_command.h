// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "printing/print_component.h"

namespace cartelle {

// One call on a PrintComponent as a value, so that a job can be kept, compared
// with == in tests, and replayed onto any other component. Each command makes
// its own call (ApplyTo) and says what kind of call it is. Units as in
// PrintComponent.
namespace command {

enum class Kind {
  kJob,      // opens, reads or turns the pages of the job, or ends it
  kSetting,  // stays in force until set again, from page to page
  kMark,     // puts ink on the current page
};

struct BeginJob {
  static constexpr Kind kKind = Kind::kJob;
  void ApplyTo(PrintComponent& target) const { target.BeginJob(); }
  bool operator==(const BeginJob&) const = default;
};
struct SetUnits {
  static constexpr Kind kKind = Kind::kSetting;
  int32_t units;
  void ApplyTo(PrintComponent& target) const { target.SetUnits(units); }
  bool operator==(const SetUnits&) const = default;
};
struct SetPaper {
  static constexpr Kind kKind = Kind::kJob;
  Paper paper;
  void ApplyTo(PrintComponent& target) const { target.SetPaper(paper); }
  bool operator==(const SetPaper&) const = default;
};
// A read of PageNumber; replaying it reads the target's page number.
struct ReadPageNumber {
  static constexpr Kind kKind = Kind::kJob;
  void ApplyTo(PrintComponent& target) const { target.PageNumber(); }
  bool operator==(const ReadPageNumber&) const = default;
};
struct SetPageNumber {
  static constexpr Kind kKind = Kind::kJob;
  int32_t page;
  void ApplyTo(PrintComponent& target) const { target.SetPageNumber(page); }
  bool operator==(const SetPageNumber&) const = default;
};
struct SelectFont {
  static constexpr Kind kKind = Kind::kSetting;
  std::string face;
  int32_t size;  // tenths of a point
  int32_t weight;
  int32_t style;
  void ApplyTo(PrintComponent& target) const {
    target.SelectFont(face, size, weight, style);
  }
  bool operator==(const SelectFont&) const = default;
};
struct SetTextAlign {
  static constexpr Kind kKind = Kind::kSetting;
  int32_t align;
  void ApplyTo(PrintComponent& target) const { target.SetTextAlign(align); }
  bool operator==(const SetTextAlign&) const = default;
};
struct DrawText {
  static constexpr Kind kKind = Kind::kMark;
  int32_t x;
  int32_t y;
  std::string text;
  void ApplyTo(PrintComponent& target) const { target.DrawText(x, y, text); }
  bool operator==(const DrawText&) const = default;
};
struct SetPen {
  static constexpr Kind kKind = Kind::kSetting;
  int32_t style;
  int32_t width;  // page units
  int32_t color;
  void ApplyTo(PrintComponent& target) const {
    target.SetPen(style, width, color);
  }
  bool operator==(const SetPen&) const = default;
};
struct SetFill {
  static constexpr Kind kKind = Kind::kSetting;
  int32_t style;
  int32_t color;
  void ApplyTo(PrintComponent& target) const { target.SetFill(style, color); }
  bool operator==(const SetFill&) const = default;
};
struct DrawRectangle {
  static constexpr Kind kKind = Kind::kMark;
  int32_t x1, y1, x2, y2;
  void ApplyTo(PrintComponent& target) const {
    target.DrawRectangle(x1, y1, x2, y2);
  }
  bool operator==(const DrawRectangle&) const = default;
};
struct DrawLine {
  static constexpr Kind kKind = Kind::kMark;
  int32_t x1, y1, x2, y2;
  void ApplyTo(PrintComponent& target) const {
    target.DrawLine(x1, y1, x2, y2);
  }
  bool operator==(const DrawLine&) const = default;
};
struct DrawImage {
  static constexpr Kind kKind = Kind::kMark;
  int32_t x1, y1, x2, y2;
  std::string image;
  void ApplyTo(PrintComponent& target) const {
    target.DrawImage(x1, y1, x2, y2, image);
  }
  bool operator==(const DrawImage&) const = default;
};
struct EndJob {
  static constexpr Kind kKind = Kind::kJob;
  void ApplyTo(PrintComponent& target) const { target.EndJob(); }
  bool operator==(const EndJob&) const = default;
};

}  // namespace command

// Every command, the one list of them.
using PrintCommand =
    std::variant<command::BeginJob, command::SetUnits, command::SetPaper,
                 command::ReadPageNumber, command::SetPageNumber,
                 command::SelectFont, command::SetTextAlign, command::DrawText,
                 command::SetPen, command::SetFill, command::DrawRectangle,
                 command::DrawLine, command::DrawImage, command::EndJob>;

// Makes on `target` the call that `command` stands for.
void Replay(const PrintCommand& command, PrintComponent& target);

command::Kind KindOf(const PrintCommand& command);

// A PrintComponent that turns each call into its command and hands it to
// Record, the one place where a recording component keeps or checks it. Only
// PageNumber, the call that answers, is left to the component.
class CommandRecorder : public PrintComponent {
 public:
  void BeginJob() override { Record(command::BeginJob{}); }
  void SetUnits(int32_t units) override { Record(command::SetUnits{units}); }
  void SetPaper(const Paper& paper) override {
    Record(command::SetPaper{paper});
  }
  void SetPageNumber(int32_t page) override {
    Record(command::SetPageNumber{page});
  }
  void SelectFont(const std::string& face, int32_t size, int32_t weight,
                  int32_t style) override {
    Record(command::SelectFont{face, size, weight, style});
  }
  void SetTextAlign(int32_t align) override {
    Record(command::SetTextAlign{align});
  }
  void DrawText(int32_t x, int32_t y, const std::string& text) override {
    Record(command::DrawText{x, y, text});
  }
  void SetPen(int32_t style, int32_t width, int32_t color) override {
    Record(command::SetPen{style, width, color});
  }
  void SetFill(int32_t style, int32_t color) override {
    Record(command::SetFill{style, color});
  }
  void DrawRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    Record(command::DrawRectangle{x1, y1, x2, y2});
  }
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    Record(command::DrawLine{x1, y1, x2, y2});
  }
  void DrawImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 const std::string& image) override {
    Record(command::DrawImage{x1, y1, x2, y2, image});
  }
  void EndJob() override { Record(command::EndJob{}); }

 protected:
  virtual void Record(PrintCommand command) = 0;
};

}  // namespace cartelle
