// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_sheet_layout.h"

#include "common/field_reading.h"

namespace cartelle {

using namespace card_sheet;

void DrawCard(const CardGrid& grid, RunFields& fields, PrintComponent& printer,
              int32_t strip_offset) {
  const int32_t o = strip_offset;

  const std::string face = fields.FaceText();
  const int32_t size =
      ToInt32(ReadFieldNumber(fields.SizeText()) * 10.0,
              "la dimensione dei numeri in decimi di punto", Field::kSize);
  printer.SelectFont(face, size, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignCenter);

  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      const int32_t x = kFirstNumberCentre + kColumnWidth * c;
      const double v = ReadFieldNumber(fields.OffsetText());
      const int32_t y =
          ToInt32(v + o + static_cast<double>(kRowPitch) * r,
                  "la posizione verticale dei numeri", Field::kOffset);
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
