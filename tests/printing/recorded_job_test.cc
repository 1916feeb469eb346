// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/recorded_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/run_error.h"

namespace cartelle {
namespace {

using Calls = std::vector<PrintCommand>;

// A job of two pages with one call of every kind.
void MakeSmallJob(PrintComponent& job) {
  job.BeginJob();
  job.SetUnits(2);
  job.SelectFont("Times New Roman", 240, 0, 0);
  job.SetTextAlign(6);
  job.DrawText(235, 170, " 7");
  // PageNumber is recorded too, so this line adds two calls: the read, made first to work out the
  // argument, and then SetPageNumber with 1 + 1 = 2.
  job.SetPageNumber(job.PageNumber() + 1);
  job.SetPen(0, 10, 0);
  job.SetFill(1, 0);
  job.DrawRectangle(150, 50, 1950, 810);
  job.DrawLine(-5, 0, 2100, 3000);
  job.EndJob();
}

// What MakeSmallJob must leave behind, call by call; change the two together. Page 2 begins at
// index 6, the SetPageNumber, and the tests below split the list there.
const Calls kSmallJob = {
    command::BeginJob{},
    command::SetUnits{2},
    command::SelectFont{"Times New Roman", 240, 0, 0},
    command::SetTextAlign{6},
    command::DrawText{235, 170, " 7"},
    command::ReadPageNumber{},
    command::SetPageNumber{2},
    command::SetPen{0, 10, 0},
    command::SetFill{1, 0},
    command::DrawRectangle{150, 50, 1950, 810},
    command::DrawLine{-5, 0, 2100, 3000},
    command::EndJob{},
};

TEST(RecordedJobTest, KeepsEveryCallInOrderAndSplitsThePages) {
  RecordedJob job;
  MakeSmallJob(job);
  EXPECT_EQ(job.calls(), kSmallJob);
  EXPECT_TRUE(job.ended());
  ASSERT_EQ(job.page_count(), 2u);
  // The read of PageNumber is the old page's; SetPageNumber begins the new.
  const auto first = job.PageCalls(0);
  const auto second = job.PageCalls(1);
  EXPECT_EQ(Calls(first.begin(), first.end()),
            Calls(kSmallJob.begin(), kSmallJob.begin() + 6));
  EXPECT_EQ(Calls(second.begin(), second.end()),
            Calls(kSmallJob.begin() + 6, kSmallJob.end()));
}

// PageNumber counts from 1 while PageCalls takes an index from 0, so page 3 is PageCalls(2). The
// first read stays with page 1.
TEST(RecordedJobTest, PageNumberCountsThePages) {
  RecordedJob job;
  job.BeginJob();
  EXPECT_EQ(job.PageNumber(), 1);
  job.SetPageNumber(2);
  job.SetPageNumber(3);
  EXPECT_EQ(job.PageNumber(), 3);
  EXPECT_EQ(job.page_count(), 3u);
  const auto last = job.PageCalls(2);
  EXPECT_EQ(Calls(last.begin(), last.end()),
            (Calls{command::SetPageNumber{3}, command::ReadPageNumber{}}));
}

TEST(RecordedJobTest, OnlyTheNextPageNumberIsAccepted) {
  RecordedJob job;
  job.BeginJob();
  job.SetPageNumber(2);
  // With page 2 open only 3 would be taken: 2 repeats the page, 1 goes back, 4 skips one, and 0
  // and -1 are no pages at all.
  for (const int32_t page : {2, 1, 4, 0, -1}) {
    EXPECT_THROW(job.SetPageNumber(page), RunError) << page;
  }
  // A refused call leaves no trace, neither a page nor a recorded call.
  EXPECT_EQ(job.page_count(), 2u);
  EXPECT_EQ(job.calls(),
            (Calls{command::BeginJob{}, command::SetPageNumber{2}}));
}

TEST(RecordedJobTest, UnitsOtherThanPageUnitsAreAnError) {
  RecordedJob job;
  job.BeginJob();
  EXPECT_THROW(job.SetUnits(1), RunError);
  EXPECT_EQ(job.calls(), Calls{command::BeginJob{}});
}

TEST(RecordedJobTest, SecondBeginJobDiscardsTheFirstJob) {
  RecordedJob job;
  MakeSmallJob(job);
  job.BeginJob();
  EXPECT_EQ(job.calls(), Calls{command::BeginJob{}});
  EXPECT_EQ(job.page_count(), 1u);
  EXPECT_FALSE(job.ended());
  EXPECT_EQ(job.PageNumber(), 1);
}

// A job is closed in three states: before BeginJob, after EndJob and after Discard. Each call is
// tried in all three, on a new job each time so that no attempt affects the next.
TEST(RecordedJobTest, CallsOutsideAnOpenJobAreErrors) {
  const std::function<void(RecordedJob&)> calls[] = {
      [](RecordedJob& j) { j.SetUnits(2); },
      [](RecordedJob& j) { j.PageNumber(); },
      [](RecordedJob& j) { j.SetPageNumber(2); },
      [](RecordedJob& j) { j.SelectFont("Tahoma", 115, 0, 0); },
      [](RecordedJob& j) { j.SetTextAlign(0); },
      [](RecordedJob& j) { j.DrawText(0, 0, "x"); },
      [](RecordedJob& j) { j.SetPen(0, 2, 0); },
      [](RecordedJob& j) { j.SetFill(1, 0); },
      [](RecordedJob& j) { j.DrawRectangle(0, 0, 1, 1); },
      [](RecordedJob& j) { j.DrawLine(0, 0, 1, 1); },
      [](RecordedJob& j) { j.EndJob(); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    RecordedJob fresh;
    EXPECT_THROW(calls[i](fresh), RunError) << "before BeginJob, call " << i;
    EXPECT_TRUE(fresh.calls().empty());

    RecordedJob ended;
    MakeSmallJob(ended);
    EXPECT_THROW(calls[i](ended), RunError) << "after EndJob, call " << i;
    // The error must leave the finished recording whole, since it can still be replayed.
    EXPECT_EQ(ended.calls(), kSmallJob);

    RecordedJob discarded;
    discarded.BeginJob();
    discarded.Discard();
    EXPECT_THROW(calls[i](discarded), RunError) << "after Discard, call " << i;
    // Discard leaves no page at all, whereas a job just begun already has one.
    EXPECT_EQ(discarded.page_count(), 0u);
  }
}

TEST(RecordedJobTest, ReplayMakesTheSameCalls) {
  RecordedJob job;
  MakeSmallJob(job);
  RecordedJob copy;
  // The copy is not begun here: the replay makes BeginJob and EndJob itself. It repeats the page
  // number read as well, or the lists would differ at index 5.
  job.ReplayOnto(copy);
  EXPECT_EQ(copy.calls(), kSmallJob);
  EXPECT_EQ(copy.page_count(), 2u);
  EXPECT_TRUE(copy.ended());
}

}  // namespace
}  // namespace cartelle
