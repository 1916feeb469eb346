// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_sheet_layout.h"

#include <cmath>
#include <string>

#include "common/field_reading.h"
#include "common/shown_value.h"

namespace cartelle {

using namespace card_sheet;

namespace {

// A field's text as a message quotes it: a long text is cut short, since
// the message only has to recall which one it was.
std::string Quoted(const std::string& text) {
  constexpr size_t kLongest = 24;  // characters
  return "«" + ShownValue(text, kLongest) + "»";
}

std::string OutOfRange(const std::string& what, const std::string& text,
                       const char* unit_and_example) {
  const bool negative = ReadFieldNumber(text) < 0.0;
  return what + " " + Quoted(text) + " è troppo " +
         (negative ? "piccolo" : "grande") + ". Scrivere " + unit_and_example +
         ".";
}

}  // namespace

void DrawCard(const CardGrid& grid, RunFields& fields, PrintComponent& printer,
              int32_t strip_offset) {
  const int32_t o = strip_offset;

  const std::string face = fields.FaceText();
  const std::string size_text = fields.SizeText();
  const int32_t size = ToInt32(ReadFieldNumber(size_text) * 10.0,
                               OutOfRange("La dimensione dei numeri", size_text,
                                          "un numero di punti, per esempio 24"),
                               Field::kSize);
  printer.SelectFont(face, size, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignCenter);

  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      const int32_t x = kFirstNumberCentre + kColumnWidth * c;
      const std::string offset_text = fields.OffsetText();
      const double v = ReadFieldNumber(offset_text);
      const double y_exact = v + o + static_cast<double>(kRowPitch) * r;
      // The message is made only for a value that does not fit: the offset
      // is read for each of the 27 cells of every card.
      const int32_t y =
          std::isfinite(y_exact) && std::fabs(y_exact) < 2147483647.0
              ? ToInt32(y_exact, {}, Field::kOffset)
              : ToInt32(y_exact,
                        OutOfRange("Lo scostamento verticale dei numeri",
                                   offset_text,
                                   "un numero di decimi di millimetro, per "
                                   "esempio 170"),
                        Field::kOffset);
      printer.DrawText(x, y, grid.CellText(r, c));
    }
  }

  printer.SelectFont(kHeaderFace, kHeaderSize, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignLeft);
  printer.DrawText(kHeaderLeft, kHeaderTop + o, fields.HeaderText());

  printer.SetPen(0, kFramePen, 0);
  printer.SetFill(PrintComponent::kHollowFill, 0);
  printer.DrawRectangle(kFrameLeft, kFrameTop + o, kFrameRight,
                        kFrameBottom + o);

  printer.SetPen(0, kRulePen, 0);
  for (const int32_t y : kHorizontalRules) {
    printer.DrawLine(kFrameLeft, y + o, kFrameRight, y + o);
  }
  // Nine vertical rules; the last lies on the frame's right edge.
  for (int32_t x = kFrameLeft + kColumnWidth; x <= kFrameRight;
       x += kColumnWidth) {
    printer.DrawLine(x, kTableTop + o, x, kFrameBottom + o);
  }

  if (fields.CutLinesValue() == 1) {
    printer.SetPen(0, kCutLinePen, 0);
    printer.DrawLine(0, o, kPageWidth, o);
  }
}

void DrawSerial(PrintComponent& printer, int32_t strip_offset,
                const std::string& text) {
  printer.SelectFont(kHeaderFace, kHeaderSize, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignRight);
  printer.DrawText(kSerialRight, kHeaderTop + strip_offset, text);
}

}  // namespace cartelle
