#include "common/field_reading.h"

#include <gtest/gtest.h>

namespace cartelle {
namespace {

TEST(ReadFieldNumberTest, CommaEndsTheNumber) {
  EXPECT_EQ(ReadFieldNumber("2,5"), 2.0);
  EXPECT_EQ(ReadFieldNumber("  170.5"), 170.5);
  EXPECT_EQ(ReadFieldNumber("abc"), 0.0);
}

TEST(ToInt32Test, HalvesGoToEven) {
  EXPECT_EQ(ToInt32(170.5, "x"), 170);
  EXPECT_EQ(ToInt32(405.5, "x"), 406);
  EXPECT_EQ(ToInt32(-2.5, "x"), -2);
  EXPECT_THROW(ToInt32(1e12, "x"), RunError);
}

}  // namespace
}  // namespace cartelle
