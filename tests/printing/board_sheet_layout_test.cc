// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/board_sheet_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "printing/recorded_job.h"

namespace cartelle {
namespace {

// The centres of the board's columns and the tops of its rows, in page
// units: 180 apart, with 60 more between the blocks.
constexpr int32_t kColumnCentres[] = {210,  390,  570,  750,  930,
                                      1170, 1350, 1530, 1710, 1890};
constexpr int32_t kRowTops[] = {400,  580,  760,  1000, 1180,
                                1360, 1600, 1780, 1960};

// What one page draws, sorted by kind. Keying the texts by their content drops the order of
// drawing, so a test can look up a number directly, and two equal texts on one page collide.
struct Page {
  std::map<std::string, command::DrawText> texts;  // by text
  std::vector<command::DrawRectangle> thick_rectangles;
  std::vector<command::DrawLine> lines;
  int rectangles = 0;
};

// Walks the calls in order and carries the width of the last SetPen forward, since a rectangle
// does not hold its own pen. The width starts at 0 on each page, so a block's box counts as thick
// when the same page has set the block pen before it.
Page Collect(std::span<const PrintCommand> calls) {
  Page page;
  int32_t pen = 0;
  for (const PrintCommand& call : calls) {
    if (const auto* text = std::get_if<command::DrawText>(&call)) {
      // On a repeat emplace keeps the first text and reports the failure, so a number drawn twice
      // cannot pass unnoticed.
      EXPECT_TRUE(page.texts.emplace(text->text, *text).second)
          << text->text << " drawn twice";
    } else if (const auto* set_pen = std::get_if<command::SetPen>(&call)) {
      pen = set_pen->width;
    } else if (const auto* rect = std::get_if<command::DrawRectangle>(&call)) {
      ++page.rectangles;
      if (pen == board_sheet::kBlockPen) page.thick_rectangles.push_back(*rect);
    } else if (const auto* line = std::get_if<command::DrawLine>(&call)) {
      page.lines.push_back(*line);
    }
  }
  return page;
}

TEST(PrintBoard, BoardOfNineRowsOfTenInSixBlocksThenTheTokens) {
  RecordedJob job;
  PrintBoard(job, "Tombolata");
  ASSERT_TRUE(job.ended());
  ASSERT_EQ(job.page_count(), 2u);
  // Index 1 is the second call of the whole job, so the units are set before any number or box is
  // placed.
  EXPECT_EQ(job.calls()[1], PrintCommand(command::SetUnits{2}));

  const Page board = Collect(job.PageCalls(0));
  // Ninety numbers and the header.
  ASSERT_EQ(board.texts.size(), 91u);
  EXPECT_EQ(board.texts.at("Tombolata"),
            (command::DrawText{1050, 200, "Tombolata"}));
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 10; ++c) {
      // For r = 4 and c = 6 this is 47, expected at x 1350 and y 1180 + 23 = 1203.
      const std::string number = std::to_string(10 * r + c + 1);
      EXPECT_EQ(
          board.texts.at(number),
          (command::DrawText{kColumnCentres[c], kRowTops[r] + 23, number}));
    }
  }
  EXPECT_EQ(board.rectangles, 96) << "a box per number and one per block";
  // The order counts too: left block before right, then down. Each block is 900 by 540, five
  // columns and three rows of 180, so its left edge lies 90 before its first column's centre: 210
  // - 90 = 120.
  EXPECT_EQ(board.thick_rectangles,
            (std::vector<command::DrawRectangle>{{120, 400, 1020, 940},
                                                 {1080, 400, 1980, 940},
                                                 {120, 1000, 1020, 1540},
                                                 {1080, 1000, 1980, 1540},
                                                 {120, 1600, 1020, 2140},
                                                 {1080, 1600, 1980, 2140}}));

  const Page tokens = Collect(job.PageCalls(1));
  ASSERT_EQ(tokens.texts.size(), 90u);
  for (int n = 1; n <= 90; ++n) {
    // Taking 1 off first keeps 10 at the end of the first row. 47 gives row 4 and column 6, so x
    // is 195 + 1140 = 1335 and y is 328 + 760 = 1088.
    const int r = (n - 1) / 10;
    const int c = (n - 1) % 10;
    EXPECT_EQ(tokens.texts.at(std::to_string(n)).x, 195 + 190 * c) << n;
    EXPECT_EQ(tokens.texts.at(std::to_string(n)).y, 328 + 190 * r) << n;
  }
  // Ten cuts across and eleven down, edge to edge of the sheet of tokens.
  ASSERT_EQ(tokens.lines.size(), 21u);
  // Ten lines bound nine rows; the last, at 300 + 1710 = 2010, is where the cuts down end.
  for (int i = 0; i <= 9; ++i) {
    EXPECT_EQ(tokens.lines[i],
              (command::DrawLine{100, 300 + 190 * i, 2000, 300 + 190 * i}));
  }
  for (int i = 0; i <= 10; ++i) {
    // The cuts down follow the ten across, hence the index from 10.
    EXPECT_EQ(tokens.lines[10 + i],
              (command::DrawLine{100 + 190 * i, 300, 100 + 190 * i, 2010}));
  }
  EXPECT_EQ(tokens.rectangles, 0);
}

TEST(PrintBoard, NoHeaderDrawsNoHeaderText) {
  RecordedJob job;
  PrintBoard(job, "");
  // An empty text drawn for the header would add a key of its own and make 91.
  EXPECT_EQ(Collect(job.PageCalls(0)).texts.size(), 90u);
}

}  // namespace
}  // namespace cartelle
