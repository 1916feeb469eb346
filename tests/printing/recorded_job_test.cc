#include "printing/recorded_job.h"

#include "common/run_error.h"

#include <gtest/gtest.h>

namespace cartelle {
namespace {

TEST(RecordedJobTest, PageStarts) {
  RecordedJob job;
  job.BeginJob();
  job.SetUnits(2);
  job.SetPageNumber(job.PageNumber() + 1);
  job.EndJob();
  EXPECT_EQ(job.page_count(), 2u);
  EXPECT_THROW(job.SetPageNumber(5), RunError);
}

}  // namespace
}  // namespace cartelle
