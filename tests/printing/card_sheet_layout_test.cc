// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_sheet_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "logging_fields.h"
#include "printing/recorded_job.h"

namespace cartelle {
namespace {

using Calls = std::vector<PrintCommand>;

// A card with a one-digit number, an empty column (7) and a column that
// descends (column 8).
CardGrid SampleCard() {
  const char* rows[3][9] = {
      {" 7", "", " 23", "", " 42", " 55", "", "", " 90"},
      {"", " 14", "", " 36", " 47", "", " 61", "", " 85"},
      {" 3", " 19", "", " 30", "", " 58", " 66", "", ""},
  };
  CardGrid grid;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 9; ++c) grid.SetCellText(r, c, rows[r][c]);
  }
  return grid;
}

// What one card is expected to draw, written out from its layout: numbers
// centred 15 units left of each 200-wide column's centre, rows of numbers
// 235 apart, the header, the frame, three rules across and nine down, and the
// cut line last.
struct Card {
  std::string face = "Times New Roman";
  int32_t size = 240;
  std::array<int32_t, 3> row_tops = {170, 405, 640};  // on the page
  int32_t offset = 0;
  std::string header;
  bool cut_line = false;

  Card At(int32_t strip, std::array<int32_t, 3> tops) const {
    Card card = *this;
    card.offset = strip;
    card.row_tops = tops;
    return card;
  }
  Card Size(int32_t tenths) const {
    Card card = *this;
    card.size = tenths;
    return card;
  }
  Card CutLine() const {
    Card card = *this;
    card.cut_line = true;
    return card;
  }
  Card Texts(std::string face_text, std::string header_text) const {
    Card card = *this;
    card.face = std::move(face_text);
    card.header = std::move(header_text);
    return card;
  }
};

Calls Expected(const Card& card, const CardGrid& grid) {
  const int32_t o = card.offset;
  Calls calls = {command::SelectFont{card.face, card.size, 0, 0},
                 command::SetTextAlign{6}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 9; ++c) {
      calls.push_back(command::DrawText{235 + 200 * c, card.row_tops[r],
                                        grid.CellText(r, c)});
    }
  }
  calls.insert(
      calls.end(),
      {command::SelectFont{"Tahoma", 115, 0, 0}, command::SetTextAlign{0},
       command::DrawText{170, 58 + o, card.header}, command::SetPen{0, 10, 0},
       command::SetFill{1, 0},
       command::DrawRectangle{150, 50 + o, 1950, 810 + o},
       command::SetPen{0, 6, 0}, command::DrawLine{150, 110 + o, 1950, 110 + o},
       command::DrawLine{150, 340 + o, 1950, 340 + o},
       command::DrawLine{150, 580 + o, 1950, 580 + o}});
  for (const int32_t x : {350, 550, 750, 950, 1150, 1350, 1550, 1750, 1950}) {
    calls.push_back(command::DrawLine{x, 110 + o, x, 810 + o});
  }
  if (card.cut_line) {
    calls.insert(calls.end(),
                 {command::SetPen{0, 2, 0}, command::DrawLine{0, o, 2100, o}});
  }
  return calls;
}

// Draws the sample card into an open job and gives the card's calls alone.
Calls Draw(FieldSource& fields, int32_t offset, const CardGrid& grid) {
  RecordedJob job;
  job.BeginJob();
  DrawCard(grid, fields, job, offset);
  return Calls(job.calls().begin() + 1, job.calls().end());
}

TEST(DrawCardTest, DefaultsAtOffsetZero) {
  const CardGrid grid = SampleCard();
  LoggingFields fields;
  const Calls calls = Draw(fields, 0, grid);
  // The whole card, call for call; golden/classica.ref holds the same
  // card's calls as a reader checks them against the layout's figures.
  EXPECT_EQ(calls, Expected(Card{}, grid));
}

TEST(DrawCardTest, ReadsEachFieldAtItsMoment) {
  LoggingFields fields;
  Draw(fields, 990, SampleCard());
  std::vector<std::string> expected = {"Combo1", "Text4"};
  expected.insert(expected.end(), 27, "Text5");
  expected.insert(expected.end(), {"Text1", "Check1"});
  EXPECT_EQ(fields.reads, expected);
}

TEST(DrawCardTest, OffsetIsReadAgainForEveryCell) {
  LoggingFields fields;
  fields.offset_for = [](int n) { return std::to_string(170 + n); };
  const Calls calls = Draw(fields, 0, SampleCard());
  for (int cell = 0; cell < 27; ++cell) {
    const auto& text = std::get<command::DrawText>(calls[2 + cell]);
    EXPECT_EQ(text.y, 170 + cell + 235 * (cell / 9)) << "cell " << cell;
  }
}

struct LayoutCase {
  const char* name;
  FieldTexts fields;
  int32_t offset;
  Card card;  // the expected drawing
};

class DrawCardLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(DrawCardLayoutTest, DrawsTheExpectedCalls) {
  const CardGrid grid = SampleCard();
  LoggingFields fields(GetParam().fields);
  EXPECT_EQ(Draw(fields, GetParam().offset, grid),
            Expected(GetParam().card, grid));
}

FieldTexts With(const char* size, const char* offset, int cut_lines = 0,
                const char* header = "", const char* face = "Times New Roman") {
  FieldTexts values;
  values.face = face;
  values.size = size;
  values.offset = offset;
  values.header = header;
  values.cut_lines = cut_lines;
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawCardLayoutTest,
    testing::Values(
        LayoutCase{"ThirdStrip", With("24", "170"), 1980,
                   Card().At(1980, {2150, 2385, 2620})},
        LayoutCase{"ThirdStripCutLine", With("24", "170", 1), 1980,
                   Card().At(1980, {2150, 2385, 2620}).CutLine()},
        LayoutCase{"CutLineOnFirstStrip", With("24", "170", 1), 0,
                   Card().CutLine()},
        // Only a ticked box (1) counts; a greyed one (2) draws no line.
        LayoutCase{"GreyedCheckBoxNoCutLine", With("24", "170", 2), 0, Card()},
        // y = v + o + 235r with halves to even: 405.5 -> 406, 640.5 -> 640.
        LayoutCase{"HalfOffset", With("24", "170.5"), 0,
                   Card().At(0, {170, 406, 640})},
        LayoutCase{"HalfOffsetSecondStrip", With("24", "170.5"), 990,
                   Card().At(990, {1160, 1396, 1630})},
        LayoutCase{"NegativeOffset", With("24", "-300"), 0,
                   Card().At(0, {-300, -65, 170})},
        // The size in tenths of a point, halves to even.
        LayoutCase{"SizeQuarterDown", With("10.25", "170"), 0,
                   Card().Size(102)},
        LayoutCase{"SizeQuarterUp", With("10.75", "170"), 0, Card().Size(108)},
        LayoutCase{"SizeCommaEndsTheNumber", With("12,5", "170"), 0,
                   Card().Size(120)},
        // Empty or non-numeric fields read as 0.
        LayoutCase{"EmptyFieldsReadAsZero", With("", ""), 990,
                   Card().Size(0).At(990, {990, 1225, 1460})},
        LayoutCase{"TextFieldsReadAsZero", With("abc", "x1"), 0,
                   Card().Size(0).At(0, {0, 235, 470})},
        // Face and header pass unchanged, whatever they hold.
        LayoutCase{
            "FaceAndHeaderUnchanged",
            With("24", "170", 0, "Tombolata di Natale – è più bella", ""), 0,
            Card().Texts("", "Tombolata di Natale – è più bella")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawCardTest, SizeOverflowComesBeforeAnythingIsDrawn) {
  for (const char* size : {"1e12", "-1e12", "214748364.75", "1e400"}) {
    LoggingFields fields(With(size, "170"));
    RecordedJob job;
    job.BeginJob();
    try {
      DrawCard(SampleCard(), fields, job, 0);
      ADD_FAILURE() << "no error for size " << size;
    } catch (const RunError& error) {
      EXPECT_EQ(error.field(), Field::kSize) << size;
    }
    EXPECT_EQ(job.calls(), Calls{command::BeginJob{}}) << size;
    EXPECT_EQ(fields.reads, (std::vector<std::string>{"Combo1", "Text4"}));
  }
}

// The size comes from a window field or a command line: its message cuts a
// long text short and shows a control character as an escape.
TEST(DrawCardTest, SizeOverflowMessageQuotesTheTextSafely) {
  const struct {
    std::string size;
    const char* quoted;
  } cases[] = {{"1e12\x1b[2J", "«1e12\\x1b[2J»"},
               {"1" + std::string(40, '0'), "«100000000000000000000000…»"}};
  for (const auto& c : cases) {
    LoggingFields fields(With(c.size.c_str(), "170"));
    RecordedJob job;
    try {
      DrawCard(SampleCard(), fields, job, 0);
      ADD_FAILURE() << "no error for size " << c.quoted;
    } catch (const RunError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("La dimensione dei numeri ") + c.quoted +
                    " è troppo grande. Scrivere un numero di punti, per "
                    "esempio 24.");
    }
  }
}

TEST(DrawCardTest, OffsetOverflowStopsAtTheCellWhereItOccurs) {
  struct Case {
    const char* offset;
    int drawn_cells;  // before the one that overflows
  };
  // 2147483413 + 235 is one beyond the largest 32-bit value: row 0 fits.
  for (const Case& c :
       {Case{"1e12", 0}, Case{"-1e300", 0}, Case{"2147483413", 9}}) {
    const CardGrid grid = SampleCard();
    LoggingFields fields(With("24", c.offset));
    RecordedJob job;
    job.BeginJob();
    try {
      DrawCard(grid, fields, job, 0);
      ADD_FAILURE() << "no error for offset " << c.offset;
    } catch (const RunError& error) {
      EXPECT_EQ(error.field(), Field::kOffset);
    }
    ASSERT_EQ(job.calls().size(), 3u + c.drawn_cells) << c.offset;
    for (int cell = 0; cell < c.drawn_cells; ++cell) {
      EXPECT_EQ(job.calls()[3 + cell],
                PrintCommand(command::DrawText{235 + 200 * cell, 2147483413,
                                               grid.CellText(0, cell)}));
    }
    EXPECT_EQ(fields.offset_reads, c.drawn_cells + 1);
  }
}

}  // namespace
}  // namespace cartelle
