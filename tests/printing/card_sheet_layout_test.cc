#include "printing/card_sheet_layout.h"

#include <gtest/gtest.h>

#include "printing/recorded_job.h"

namespace cartelle {
namespace {

TEST(DrawCardTest, FortyEightCallsWithoutCutLine) {
  RecordedJob job;
  job.BeginJob();
  CardGrid grid;
  FixedFields fields(FieldValues{});
  DrawCard(grid, fields, job, 0);
  EXPECT_EQ(job.calls().size(), 1u + 48u);
}

}  // namespace
}  // namespace cartelle
