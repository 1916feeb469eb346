#include "printing/print_run.h"

#include <gtest/gtest.h>

#include "cards/system_sources.h"
#include "printing/recorded_job.h"

namespace cartelle {
namespace {

TEST(PrintRunTest, SevenCardsThreePages) {
  RecordedJob job;
  CardGrid grid;
  LocalClock clock;
  CardGenerator generator(ProcessRandom(), clock);
  FieldValues values;
  values.card_count = "7";
  FixedFields fields(values);
  EXPECT_EQ(PrintRun(fields, grid, generator, job), RunOutcome::kCompleted);
  EXPECT_EQ(job.page_count(), 3u);
  EXPECT_TRUE(job.ended());
}

}  // namespace
}  // namespace cartelle
