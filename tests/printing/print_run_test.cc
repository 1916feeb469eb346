// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/print_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cards/system_sources.h"
#include "common/run_error.h"
#include "logging_fields.h"
#include "printing/recorded_job.h"
#include "recorded_cards.h"

namespace cartelle {
namespace {

using Calls = std::vector<PrintCommand>;

// The run's calls in short: "begin", "units 2", "read", "page N", "end", and
// "card@O" for the calls of a card drawn at strip offset O (taken from its
// header's top, 58 below the strip's).
std::string Summary(const Calls& calls) {
  // Summary and CardsOf both take a SelectFont followed by a centred alignment as a card's start,
  // so the n-th start met in the loop belongs to cards[n]; next_card keeps the two in step.
  const std::vector<RecordedCard> cards = CardsOf(calls);
  size_t next_card = 0;
  std::string summary;
  bool in_card = false;
  for (size_t i = 0; i < calls.size(); ++i) {
    std::string item;
    // The bounds check comes first, since the last call has no successor to look at.
    const bool card_begins =
        i + 1 < calls.size() &&
        std::holds_alternative<command::SelectFont>(calls[i]) &&
        calls[i + 1] ==
            PrintCommand(command::SetTextAlign{PrintComponent::kAlignCenter});
    if (std::holds_alternative<command::BeginJob>(calls[i])) {
      item = "begin";
    } else if (const auto* units = std::get_if<command::SetUnits>(&calls[i])) {
      item = "units " + std::to_string(units->units);
    } else if (std::holds_alternative<command::ReadPageNumber>(calls[i])) {
      item = "read";
    } else if (const auto* page =
                   std::get_if<command::SetPageNumber>(&calls[i])) {
      item = "page " + std::to_string(page->page);
    } else if (std::holds_alternative<command::EndJob>(calls[i])) {
      item = "end";
    } else if (card_begins && next_card < cards.size()) {
      const RecordedCard& card = cards[next_card++];
      // A header drawn at y 1048 gives card@990. A card that drew no text beyond its 27 cells has
      // no header, and shows as card@?.
      item = card.header ? "card@" + std::to_string(card.header->y - 58)
                         : "card@?";
      in_card = true;
    } else if (in_card) {
      // The rest of a card's calls add nothing to the summary. The test for a new card stands
      // above this one, so cards that follow each other directly still get an item each.
      continue;
    } else {
      item = "?";
    }
    // A job call closes the card, so a stray drawing call after it shows as "?" instead of being
    // swallowed.
    if (KindOf(calls[i]) == command::Kind::kJob) in_card = false;
    summary += (summary.empty() ? "" : " ") + item;
  }
  return summary;
}

// The texts the k-th card of the calls (from 0) drew in its 27 cells.
std::vector<std::string> DrawnCells(const Calls& calls, size_t card) {
  // at() throws when fewer cards were drawn, which fails the test instead of reading past the end.
  return CardsOf(calls).at(card).cells;
}

// Goes row by row, so cell (r, c) lands at index 9 * r + c, for example (1, 1) at 10. DrawnCells
// results are compared with this directly, which holds only while cards are drawn in the same
// order.
std::vector<std::string> GridCells(const CardGrid& grid) {
  std::vector<std::string> cells;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 9; ++c) cells.push_back(grid.CellText(r, c));
  }
  return cells;
}

int FilledCells(const CardGrid& grid) {
  int filled = 0;
  for (const std::string& cell : GridCells(grid)) filled += !cell.empty();
  return filled;
}

// A job whose page counter answers `reported` and that logs what is written
// back; `on_read` sees the moment of the read.
class PageCounterJob : public RecordedJob {
 public:
  explicit PageCounterJob(int32_t reported) : reported_(reported) {}

  int32_t PageNumber() override {
    // The base call puts the read into the record, so calls() already holds it when on_read runs.
    RecordedJob::PageNumber();
    if (on_read) on_read();
    return reported_;
  }
  // The base is not called, so the write goes only into `written`: Summary shows no "page N" for
  // this job, and CardsOf counts no page change.
  void SetPageNumber(int32_t page) override { written.push_back(page); }

  std::vector<int32_t> written;
  std::function<void()> on_read;

 private:
  int32_t reported_;
};

// grid_ and generator_ live through all the runs of one test, while Run replaces fields_ each
// time, so a hook set on fields_ beforehand would be lost.
class PrintRunTest : public testing::Test {
 protected:
  RunOutcome Run(const std::string& count, PrintComponent& printer,
                 const CardObserver& observer = {}) {
    FieldTexts values;
    values.card_count = count;
    fields_ = LoggingFields(values);
    return PrintRun(fields_, grid_, generator_, printer, observer);
  }

  LocalClock clock_;
  // Built from clock_, which must therefore stay declared above it: members are initialised in the
  // order of their declaration.
  CardGenerator generator_{ProcessRandom(), clock_};
  CardGrid grid_;
  LoggingFields fields_;
  RecordedJob job_;
};

struct CountCase {
  const char* count;
  double cards;  // CardsForCount
  const char* summary;
};

class PrintRunCountTest : public PrintRunTest,
                          public testing::WithParamInterface<CountCase> {};

TEST_P(PrintRunCountTest, MakesTheWholeCountOfCardsThreeToAPage) {
  const CountCase& c = GetParam();
  // Also lets the zero-count cases show that a run without cards leaves the grid alone.
  grid_.SetCellText(1, 1, " 12");  // what an earlier run left
  EXPECT_EQ(Run(c.count, job_), RunOutcome::kCompleted);
  EXPECT_EQ(Summary(job_.calls()), c.summary);
  EXPECT_EQ(CardsForCount(c.count), c.cards);
  EXPECT_EQ(std::count(fields_.reads.begin(), fields_.reads.end(), "Text2"), 1);

  const size_t cards = static_cast<size_t>(c.cards);
  if (cards == 0) {
    EXPECT_EQ(job_.calls(), (Calls{command::BeginJob{}, command::SetUnits{2},
                                   command::EndJob{}}));
    EXPECT_EQ(grid_.CellText(1, 1), " 12") << "the grid was cleared";
    // Must return here: with no cards, cards - 1 below would wrap round to a huge index.
    return;
  }
  // Rounds up to whole pages: 3 cards give 5 / 3 = 1, 4 give 6 / 3 = 2, 7 give 9 / 3 = 3.
  EXPECT_EQ(job_.page_count(), (cards + 2) / 3);
  // The grid keeps the last card, the very one drawn last.
  EXPECT_EQ(DrawnCells(job_.calls(), cards - 1), GridCells(grid_));
  EXPECT_EQ(FilledCells(grid_), 15);
}

// The page changes just before the first card of a further page, not after the third of a full
// one, so "3" has no read and "7" has two. Fractions are cut off, and text after the number is
// ignored: "2,5" makes 2 cards.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRunCountTest,
    testing::Values(
        CountCase{"", 0, "begin units 2 end"},
        CountCase{"abc", 0, "begin units 2 end"},
        CountCase{"0", 0, "begin units 2 end"},
        CountCase{"-1", 0, "begin units 2 end"},
        CountCase{"0.5", 0, "begin units 2 end"},
        CountCase{"1", 1, "begin units 2 card@0 end"},
        CountCase{"3", 3, "begin units 2 card@0 card@990 card@1980 end"},
        CountCase{"4", 4,
                  "begin units 2 card@0 card@990 card@1980 read page 2 card@0 "
                  "end"},
        CountCase{"7", 7,
                  "begin units 2 card@0 card@990 card@1980 read page 2 card@0 "
                  "card@990 card@1980 read page 3 card@0 end"},
        CountCase{"2.9", 2, "begin units 2 card@0 card@990 end"},
        CountCase{"3.5", 3, "begin units 2 card@0 card@990 card@1980 end"},
        CountCase{"2,5", 2, "begin units 2 card@0 card@990 end"},
        CountCase{" 1e0", 1, "begin units 2 card@0 end"}));

TEST_F(PrintRunTest, CountIsReadOnceAfterTheUnits) {
  Calls at_read;
  FieldTexts values;
  values.card_count = "2";
  LoggingFields fields(values);
  // Copies the calls made up to the moment the count is read.
  fields.on_count_read = [&] { at_read = job_.calls(); };
  PrintRun(fields, grid_, generator_, job_);
  EXPECT_EQ(at_read, (Calls{command::BeginJob{}, command::SetUnits{2}}));
  EXPECT_EQ(fields.reads.front(), "Text2");
  EXPECT_EQ(std::count(fields.reads.begin(), fields.reads.end(), "Text2"), 1);
}

TEST_F(PrintRunTest, PageChangeWritesTheReadNumberPlusOneBeforeTheCard) {
  // With 41 reported, the second page must be numbered 42; a run that counted its own pages would
  // write 2.
  PageCounterJob job(41);
  std::vector<std::string> grid_at_read;
  job.on_read = [&] { grid_at_read = GridCells(grid_); };
  Run("4", job);
  EXPECT_EQ(job.written, std::vector<int32_t>{42});
  // Read before card 4 was cleared: the grid still held card 3.
  EXPECT_EQ(grid_at_read, DrawnCells(job.calls(), 2));
  EXPECT_EQ(Summary(job.calls()),
            "begin units 2 card@0 card@990 card@1980 read card@0 end");
}

TEST_F(PrintRunTest, PageCounterAtTheLargestValueOverflowsBeforeTheCard) {
  // Card 4 is the first to need a page change, and the largest int32_t plus one does not fit.
  PageCounterJob job(std::numeric_limits<int32_t>::max());
  try {
    Run("5", job);
    FAIL() << "no overflow";
  } catch (const RunError& error) {
    EXPECT_NE(std::string(error.what()).find("contatore delle pagine"),
              std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(job.written.empty());
  EXPECT_EQ(Summary(job.calls()),
            "begin units 2 card@0 card@990 card@1980 read");
  // Card 4 was never begun: the grid still holds card 3.
  EXPECT_EQ(GridCells(grid_), DrawnCells(job.calls(), 2));
  EXPECT_FALSE(job.ended());
}

TEST_F(PrintRunTest, FailureDrawingTheFirstCardStopsTheRunThere) {
  FieldTexts values;
  values.card_count = "3";
  // A size this large fails only when the card is drawn, after the generator has filled the grid.
  values.size = "1e12";
  LoggingFields fields(values);
  try {
    PrintRun(fields, grid_, generator_, job_);
    FAIL() << "no overflow";
  } catch (const RunError& error) {
    EXPECT_EQ(error.field(), Field::kSize);
  }
  EXPECT_EQ(job_.calls(), (Calls{command::BeginJob{}, command::SetUnits{2}}));
  EXPECT_FALSE(job_.ended());
  EXPECT_EQ(FilledCells(grid_), 15) << "card 1 is made before it is drawn";
}

TEST_F(PrintRunTest, ObserverSeesEveryCardAndMayStopTheRun) {
  std::vector<int64_t> seen;
  EXPECT_EQ(Run("5", job_,
                [&](int64_t made) {
                  seen.push_back(made);
                  // The observer gets the number of cards made so far, and false stops the run:
                  // card 2 is still drawn, but the job is not ended.
                  return made < 2;
                }),
            RunOutcome::kStopped);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(Summary(job_.calls()), "begin units 2 card@0 card@990");
  EXPECT_FALSE(job_.ended());

  seen.clear();
  // The same job serves again, and the observer's count starts over from 1.
  EXPECT_EQ(Run("4", job_,
                [&](int64_t made) {
                  seen.push_back(made);
                  return true;
                }),
            RunOutcome::kCompleted);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_TRUE(job_.ended());
}

TEST_F(PrintRunTest, EveryRunBeginsAJobOfItsOwn) {
  Run("2", job_);
  Run("1", job_);
  // Only the second run's calls remain, because BeginJob starts the record anew.
  EXPECT_EQ(Summary(job_.calls()), "begin units 2 card@0 end");
}

}  // namespace
}  // namespace cartelle
