// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/card_paging.h"

#include <gtest/gtest.h>

#include <vector>

#include "printing/recorded_job.h"

namespace cartelle {
namespace {

TEST(PlaceCard, ThreeToAPageWithANewPageJustBeforeCardsFourSevenTen) {
  RecordedJob job;
  job.BeginJob();
  std::vector<int32_t> offsets;
  std::vector<size_t> pages;
  for (int64_t k = 1; k <= 10; ++k) {
    offsets.push_back(PlaceCard(job, k));
    pages.push_back(job.page_count());
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 990, 1980, 0, 990, 1980, 0, 990,
                                           1980, 0}));
  EXPECT_EQ(pages, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4}));
  // The counter is touched only at a page change: read, then written plus 1.
  EXPECT_EQ(job.calls(),
            (std::vector<PrintCommand>{
                command::BeginJob{}, command::ReadPageNumber{},
                command::SetPageNumber{2}, command::ReadPageNumber{},
                command::SetPageNumber{3}, command::ReadPageNumber{},
                command::SetPageNumber{4}}));
}

}  // namespace
}  // namespace cartelle
