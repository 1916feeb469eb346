// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/numbered_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "counting_cards.h"
#include "printing/card_sheet_layout.h"
#include "printing/recorded_job.h"
#include "recorded_cards.h"

namespace cartelle {
namespace {

using Calls = std::vector<PrintCommand>;

using testing_support::CountingCards;
using testing_support::TestCard;

struct RunResult {
  RunOutcome outcome;
  RecordedJob job;
  std::vector<RegisterEntry> entries;
};

// Runs a plan with default field texts and keeps the calls and the register entries in the order
// they came. The observer answers false once the count equals stop_after; the default -1 matches
// no count of cards, so the run goes to its end.
RunResult RunCards(const NumberedRunPlan& plan, CardSource& cards,
                   int stop_after = -1) {
  RunResult result;
  FixedFieldSource fields(FieldTexts{});
  result.outcome = NumberedRun(
      plan, fields, cards, result.job,
      [&result](const RegisterEntry& entry) {
        result.entries.push_back(entry);
      },
      [stop_after](int64_t made) { return made != stop_after; });
  return result;
}

TEST(NumberedRun, DrawsEachCardLikeTheClassicCardWithItsSerialAtTheRightEdge) {
  CountingCards cards(false);
  // Seven cards with serials from 12, so 12 to 18.
  RunResult run = RunCards({7, true, 12}, cards);
  EXPECT_EQ(run.outcome, RunOutcome::kCompleted);
  EXPECT_FALSE(run.job.ended()) << "the caller ends the job";
  // Three cards to a page: 3, 3 and 1.
  EXPECT_EQ(run.job.page_count(), 3u);

  const std::vector<RecordedCard> drawn = CardsOf(run.job.calls());
  ASSERT_EQ(drawn.size(), 7u);
  ASSERT_EQ(run.entries.size(), 7u);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE("card " + std::to_string(k));
    // Card 5 is the second on its page: 4 % 3 = 1, so its strip starts at 990.
    const int32_t offset = 990 * ((k - 1) % 3);
    // The very calls DrawCard makes for the card as a grid.
    RecordedJob expected;
    expected.BeginJob();
    CardGrid grid;
    ToCardGrid(TestCard(k), grid);
    FixedFieldSource fields(FieldTexts{});
    DrawCard(grid, fields, expected, offset);
    // The reference job opens with BeginJob, which is no part of a card, so the comparison starts
    // one call later.
    EXPECT_EQ(drawn[k - 1].calls,
              Calls(expected.calls().begin() + 1, expected.calls().end()));
    const std::string serial = "N. " + std::to_string(11 + k);
    // Right alignment makes 1930 the end of the text, so a longer serial grows to the left. It
    // shares the header's height, 58 below the top of the strip.
    EXPECT_EQ(drawn[k - 1].serial_calls,
              (Calls{command::SelectFont{"Tahoma", 115, 0, 0},
                     command::SetTextAlign{PrintComponent::kAlignRight},
                     command::DrawText{1930, 58 + offset, serial}}));
    // The series is 0 because this source says its cards are not in series.
    EXPECT_EQ(run.entries[k - 1],
              (RegisterEntry{static_cast<uint32_t>(11 + k), 0, TestCard(k)}));
  }
}

TEST(NumberedRun, SerieAreNumberedFromOneAndEachFillsTwoPages) {
  CountingCards cards(true);
  // Twelve cards make two series of six, and at three to a page each series takes two pages.
  RunResult run = RunCards({12, true, 1}, cards);
  EXPECT_EQ(run.job.page_count(), 4u);
  const std::vector<RecordedCard> drawn = CardsOf(run.job.calls());
  ASSERT_EQ(drawn.size(), 12u);
  EXPECT_EQ(drawn[0].serial, "Serie 1 - N. 1");
  EXPECT_EQ(drawn[5].serial, "Serie 1 - N. 6");
  EXPECT_EQ(drawn[6].serial, "Serie 2 - N. 7");
  EXPECT_EQ(drawn[11].serial, "Serie 2 - N. 12");
  // Serie 2 begins on page 3, at the top.
  EXPECT_EQ(drawn[6].page, 2u);
  // Pages are counted from 0 here, while the number set on the job counts from 1.
  EXPECT_EQ(run.job.PageCalls(2)[0], PrintCommand(command::SetPageNumber{3}));
  // The third serial call is the text, after the font and the alignment; a y of 58 means a strip
  // offset of 0.
  EXPECT_EQ(std::get<command::DrawText>(drawn[6].serial_calls[2]).y, 58);
  for (size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(run.entries[k].series, k < 6 ? 1u : 2u);
    EXPECT_EQ(run.entries[k].serial, k + 1);
  }
}

TEST(NumberedRun, UnnumberedCardsCarryNoSerial) {
  CountingCards cards(true);
  RunResult run = RunCards({6, false, 1}, cards);
  const Calls& calls = run.job.calls();
  const std::vector<RecordedCard> drawn = CardsOf(calls);
  EXPECT_EQ(drawn.size(), 6u);
  for (const RecordedCard& card : drawn) EXPECT_EQ(card.serial_calls, Calls{});
  // Looks through the whole job, not just the calls grouped by card, so a stray right alignment
  // anywhere fails.
  for (const PrintCommand& call : calls) {
    if (const auto* align = std::get_if<command::SetTextAlign>(&call)) {
      EXPECT_NE(align->align, PrintComponent::kAlignRight);
    }
  }
  // Without numbering the entry's serial is 0, yet the series is still counted.
  EXPECT_EQ(run.entries[5].serial, 0u);
  EXPECT_EQ(run.entries[5].series, 1u);
}

TEST(NumberedRun, AnObserverStopsTheRunAfterTheCardItWasToldOf) {
  CountingCards cards(false);
  RunResult run = RunCards({10, true, 1}, cards, 4);
  EXPECT_EQ(run.outcome, RunOutcome::kStopped);
  // The fifth card must not even be taken from the source, while the fourth, on which the observer
  // said stop, still has its entry.
  EXPECT_EQ(cards.made, 4);
  EXPECT_EQ(run.entries.size(), 4u);
  EXPECT_FALSE(run.job.ended());
}

}  // namespace
}  // namespace cartelle
