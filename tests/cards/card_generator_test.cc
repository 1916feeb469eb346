#include "cards/card_generator.h"

#include <gtest/gtest.h>

#include "cards/system_sources.h"

namespace cartelle {
namespace {

TEST(FillCardTest, FiveNumbersARow) {
  LocalClock clock;
  CardGenerator generator(ProcessRandom(), clock);
  CardGrid grid;
  generator.FillCard(grid);
  for (int r = 0; r < CardGrid::kRows; ++r) {
    int filled = 0;
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      if (!grid.CellText(r, c).empty()) ++filled;
    }
    EXPECT_EQ(filled, 5);
  }
}

}  // namespace
}  // namespace cartelle
