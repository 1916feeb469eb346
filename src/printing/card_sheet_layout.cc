// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/field_reading.h"
#include "common/message.h"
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

// The sentence for a size that is too large or too small to print.
std::string SizeOutOfRange(const std::string& text) {
  return ReadFieldNumber(text) < 0.0
             ? Message(
                   "La dimensione dei numeri {} è troppo piccolo. Scrivere "
                   "un numero di punti, per esempio 24.",
                   Quoted(text))
             : Message(
                   "La dimensione dei numeri {} è troppo grande. Scrivere "
                   "un numero di punti, per esempio 24.",
                   Quoted(text));
}

// The sentence for an offset that is too large or too small to print.
std::string OffsetOutOfRange(const std::string& text) {
  return ReadFieldNumber(text) < 0.0
             ? Message(
                   "Lo scostamento verticale dei numeri {} è troppo "
                   "piccolo. Scrivere un numero di decimi di millimetro, "
                   "per esempio 170.",
                   Quoted(text))
             : Message(
                   "Lo scostamento verticale dei numeri {} è troppo "
                   "grande. Scrivere un numero di decimi di millimetro, "
                   "per esempio 170.",
                   Quoted(text));
}

}  // namespace

int32_t LogoRight(const Logo& logo) {
  // The height is fixed and the width follows the aspect: 2.5 gives 48 * 2.5 = 120, while 20 would
  // give 960 and is held to 600. The lower bound of 1 below keeps a very narrow logo from rounding
  // to no width.
  const double width = std::min<double>(kLogoHeight * logo.aspect, kLogoWidest);
  return kLogoLeft + static_cast<int32_t>(std::lround(std::max(width, 1.0)));
}

double LogoHeight(const Logo& logo) {
  return std::min<double>(kLogoHeight, kLogoWidest / logo.aspect);
}

std::string LogoFitProblem(double aspect, const std::string& logo) {
  constexpr double kWidest = static_cast<double>(kLogoWidest) / kLogoThinnest;
  constexpr double kTallest = static_cast<double>(kLogoHeight) / kLogoThinnest;
  const auto times = [](double ratio) {
    return std::to_string(static_cast<long long>(std::min(ratio, 1e15)));
  };
  if (!std::isfinite(aspect) || aspect <= 0.0) {
    return Message("Il logo {} non ha una larghezza e un'altezza utili.", logo);
  }
  if (aspect > kWidest) {
    return Message(
        "Il logo {} è {} volte più largo che alto: nell'intestazione della "
        "cartella un lato sarebbe più sottile di 1 mm (si stampano loghi da "
        "1:4 a 60:1).",
        logo, times(aspect));
  }
  if (aspect < 1.0 / kTallest) {
    return Message(
        "Il logo {} è {} volte più alto che largo: nell'intestazione della "
        "cartella un lato sarebbe più sottile di 1 mm (si stampano loghi da "
        "1:4 a 60:1).",
        logo, times(1.0 / aspect));
  }
  return {};
}

void DrawCard(const CardGrid& grid, FieldSource& fields,
              PrintComponent& printer, const CardSlot& slot,
              const CardExtras& extras) {
  const PagePlace& at = slot.place;
  const double scale = at.scale;

  const std::string face = fields.FaceText();
  const std::string size_text = fields.SizeText();
  // The message is made only for a size that does not fit, as below.
  const double size_exact = ReadFieldNumber(size_text) * 10.0 * scale;
  const int32_t size =
      std::isfinite(size_exact) && std::fabs(size_exact) < 2147483647.0
          ? ToInt32(size_exact, {}, Field::kSize)
          : ToInt32(size_exact, SizeOutOfRange(size_text), Field::kSize);
  printer.SelectFont(face, size, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignCenter);

  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      const int32_t x = at.X(kFirstNumberCentre + kColumnWidth * c);
      const std::string offset_text = fields.OffsetText();
      const double v = ReadFieldNumber(offset_text);
      // At scale 1 this is v + top + 235r, in that order, as the classic
      // card has always computed it: multiplying by 1 is exact.
      const double y_exact =
          scale * v + at.top + scale * static_cast<double>(kRowPitch) * r;
      // The message is made only for a value that does not fit: the offset
      // is read for each of the 27 cells of every card.
      const int32_t y =
          std::isfinite(y_exact) && std::fabs(y_exact) < 2147483647.0
              ? ToInt32(y_exact, {}, Field::kOffset)
              : ToInt32(y_exact, OffsetOutOfRange(offset_text), Field::kOffset);
      printer.DrawText(x, y, grid.CellText(r, c));
    }
  }

  int32_t header_left = kHeaderLeft;
  if (extras.logo != nullptr) {
    const int32_t right = LogoRight(*extras.logo);
    const double margin = (kLogoHeight - LogoHeight(*extras.logo)) / 2.0;
    const int32_t top = kLogoTop + static_cast<int32_t>(std::lround(margin));
    const int32_t bottom =
        kLogoTop + kLogoHeight - static_cast<int32_t>(std::lround(margin));
    printer.DrawImage(at.X(kLogoLeft), at.Y(top), at.X(right), at.Y(bottom),
                      extras.logo->image);
    header_left = right + kLogoGap;
  }
  const std::string header = fields.HeaderText();
  const int32_t header_size =
      extras.measure == nullptr || header.empty()
          ? at.Length(kHeaderSize)
          : FitHeader(*extras.measure, at, true, header_left, header,
                      extras.serial)
                .size;
  printer.SelectFont(kHeaderFace, header_size, 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignLeft);
  printer.DrawText(at.X(header_left), at.Y(kHeaderTop), header);

  printer.SetPen(0, at.Length(kFramePen), 0);
  printer.SetFill(PrintComponent::kHollowFill, 0);
  printer.DrawRectangle(at.X(kFrameLeft), at.Y(kFrameTop), at.X(kFrameRight),
                        at.Y(kFrameBottom));

  printer.SetPen(0, at.Length(kRulePen), 0);
  for (const int32_t y : kHorizontalRules) {
    printer.DrawLine(at.X(kFrameLeft), at.Y(y), at.X(kFrameRight), at.Y(y));
  }
  // Nine vertical rules; the last lies on the frame's right edge.
  for (int32_t x = kFrameLeft + kColumnWidth; x <= kFrameRight;
       x += kColumnWidth) {
    printer.DrawLine(at.X(x), at.Y(kTableTop), at.X(x), at.Y(kFrameBottom));
  }

  if (fields.CutLinesValue() == 1 && !slot.cut_lines.empty()) {
    printer.SetPen(0, at.Length(kCutLinePen), 0);
    for (const PageLine& line : slot.cut_lines) {
      printer.DrawLine(line.x1, line.y1, line.x2, line.y2);
    }
  }
}

void DrawCard(const CardGrid& grid, FieldSource& fields,
              PrintComponent& printer, int32_t strip_offset) {
  const CardSlot strip{PagePlace{0, strip_offset, 1.0},
                       {PageLine{0, strip_offset, kStripWidth, strip_offset}}};
  DrawCard(grid, fields, printer, strip);
}

// Sets its own font and alignment, so it does not depend on what was drawn before it. A longer
// serial grows leftwards from the fixed right edge, towards the header.
void DrawSerial(PrintComponent& printer, const PagePlace& place,
                const std::string& text) {
  printer.SelectFont(kHeaderFace, place.Length(kHeaderSize), 0, 0);
  printer.SetTextAlign(PrintComponent::kAlignRight);
  printer.DrawText(place.X(kSerialRight), place.Y(kHeaderTop), text);
}

void DrawSerial(PrintComponent& printer, int32_t strip_offset,
                const std::string& text) {
  // The same placement as the classic DrawCard uses, so that serial and header share a line.
  DrawSerial(printer, PagePlace{0, strip_offset, 1.0}, text);
}

}  // namespace cartelle
