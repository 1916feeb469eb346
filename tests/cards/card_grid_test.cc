#include "cards/card_grid.h"

#include <gtest/gtest.h>

namespace cartelle {
namespace {

TEST(NumberTextTest, LeadingSpaceNoZero) {
  EXPECT_EQ(NumberText(7), " 7");
  EXPECT_EQ(NumberText(90), " 90");
}

}  // namespace
}  // namespace cartelle
