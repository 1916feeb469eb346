// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>

#include "cards/card_grid.h"
#include "printing/card_text.h"
#include "printing/field_source.h"
#include "printing/print_component.h"
#include "printing/sheet_layout.h"

namespace cartelle {

// Geometry of one card in its own units: page units (tenths of a millimetre)
// of the classic card, x from the left edge of its strip and y from the
// strip's top. A CardSlot's PagePlace puts them on the sheet.
namespace card_sheet {

inline constexpr int32_t kStripWidth = 2100;
inline constexpr int32_t kStripHeight = 990;
inline constexpr int32_t kFrameLeft = 150;
inline constexpr int32_t kFrameTop = 50;
inline constexpr int32_t kFrameRight = 1950;
inline constexpr int32_t kFrameBottom = 810;
inline constexpr int32_t kHeaderLeft = 170;
inline constexpr int32_t kHeaderTop = 58;
// The right edge of a card's serial, which shares the header band's line:
// clear of the frame's right edge at 1950 by the header's own margin.
inline constexpr int32_t kSerialRight = 1930;
inline constexpr int32_t kTableTop = 110;  // bottom of the header band
inline constexpr int32_t kColumnWidth = 200;
// A number's centre stands 15 units left of its column's centre (250 + 200c).
inline constexpr int32_t kFirstNumberCentre = 235;
inline constexpr int32_t kRowPitch = 235;  // between the tops of number rows
inline constexpr int32_t kHorizontalRules[] = {110, 340, 580};

inline constexpr int32_t kFramePen = 10;
inline constexpr int32_t kRulePen = 6;
inline constexpr int32_t kCutLinePen = 2;

inline constexpr char kHeaderFace[] = "Tahoma";
inline constexpr int32_t kHeaderSize = 115;  // tenths of a point

// A logo stands at the left of the header band, inside the frame's pen and
// above the first rule's, as high as the band leaves; the header follows it.
inline constexpr int32_t kLogoLeft = 160;
inline constexpr int32_t kLogoTop = 56;
inline constexpr int32_t kLogoHeight = 48;
inline constexpr int32_t kLogoWidest = 600;  // leaves the header its room
inline constexpr int32_t kLogoGap = 20;      // between logo and header
// The thinnest side a logo is drawn with: a logo so long or so tall that
// fitted to its place one side would come out thinner is no logo at all,
// and is refused rather than printed as a hairline.
inline constexpr int32_t kLogoThinnest = 10;

}  // namespace card_sheet

// An image drawn on every card's header: the name the print component
// loads it by (its file's path), and its width over its height.
struct Logo {
  std::string image;
  double aspect = 1.0;
};

// The right edge of a card's logo, in the card's units, where its header
// begins after a gap.
int32_t LogoRight(const Logo& logo);

// The logo's height on the card, in the card's units: the band's, or less
// for a logo wider than kLogoWidest lets stand at that height, fitted to
// its width and centred on the band, so that no logo is drawn out of shape.
double LogoHeight(const Logo& logo);

// Why a logo of `aspect` (its width over its height) cannot stand on a
// card's header, as one sentence about the logo shown as `logo` ("Il logo
// «x.png» è 10000 volte più largo che alto: ..."); "" when it fits.
std::string LogoFitProblem(double aspect, const std::string& logo);

// What a run draws on a card beyond the fields: all empty for the window's
// cards, which draw exactly what they always have.
struct CardExtras {
  // Set for a layout whose headers fit: a header too wide for its band is
  // drawn smaller, measured here.
  TextMeasure* measure = nullptr;
  std::string serial;  // the serial the header leaves room for, "" for none
  const Logo* logo = nullptr;
};

// Draws the card in `grid` into `slot` of the current page: the 27 cells in
// the face and size of the fields, the header, the frame, the rules and, when
// the cut lines value is 1, the slot's cut lines. Every position, size and
// pen width goes through the slot's PagePlace. The fields are read anew for
// every card, the offset for every cell. Numbers and header are drawn before
// the frame, which is hollow and leaves them visible.
//
// A size whose tenths overflow 32 bits throws RunError before anything is
// drawn; an offset that puts a cell's y beyond 32 bits throws at that cell.
void DrawCard(const CardGrid& grid, FieldSource& fields,
              PrintComponent& printer, const CardSlot& slot,
              const CardExtras& extras = {});

// The classic card in the strip that begins `strip_offset` page units below
// the top of an A4 page (0, 990 or 1980), its cut line along the strip's top.
void DrawCard(const CardGrid& grid, FieldSource& fields,
              PrintComponent& printer, int32_t strip_offset);

// Draws a card's serial `text` into the header band of the card at `place`:
// in the header's face and size, its right edge at kSerialRight and its top
// on the header's top. Leaves the alignment at kAlignRight.
void DrawSerial(PrintComponent& printer, const PagePlace& place,
                const std::string& text);
void DrawSerial(PrintComponent& printer, int32_t strip_offset,
                const std::string& text);

}  // namespace cartelle
