// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/field_reading.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <locale>
#include <string>

namespace cartelle {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ReadCase {
  const char* text;
  double number;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ReadFieldNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadFieldNumberTest, ReadsTheNumberTheTextBeginsWith) {
  EXPECT_EQ(ReadFieldNumber(GetParam().text), GetParam().number)
      << "text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFieldNumberTest,
    testing::Values(
        // No number at all.
        ReadCase{"", 0}, ReadCase{"   ", 0}, ReadCase{"abc", 0},
        ReadCase{"+", 0}, ReadCase{"-", 0}, ReadCase{".", 0},
        ReadCase{"- 2", 0}, ReadCase{"e5", 0}, ReadCase{",5", 0},
        // Words and other bases are not decimal numbers.
        ReadCase{"inf", 0}, ReadCase{"-inf", 0}, ReadCase{"infinity", 0},
        ReadCase{"nan", 0}, ReadCase{"NaN", 0}, ReadCase{"0x10", 0},
        ReadCase{"0b11", 0},
        // Blanks before the number, a sign, a fraction.
        ReadCase{"42", 42}, ReadCase{"  170.5", 170.5}, ReadCase{"\t7", 7},
        ReadCase{"+3", 3}, ReadCase{"-2.5", -2.5}, ReadCase{"007", 7},
        ReadCase{".5", 0.5}, ReadCase{"-.5", -0.5}, ReadCase{"5.", 5},
        // Reading stops at the first character that cannot continue it.
        ReadCase{"2,5", 2}, ReadCase{"12,5", 12}, ReadCase{"24pt", 24},
        ReadCase{"1 2", 1}, ReadCase{"3.5.1", 3.5}, ReadCase{"10-2", 10},
        ReadCase{"24 ", 24},
        // Exponents, and an "e" that has no digits after it.
        ReadCase{"1e3", 1000}, ReadCase{"1E3", 1000}, ReadCase{"2.5e-1", 0.25},
        ReadCase{"1.5e+3x", 1500}, ReadCase{".5e1", 5}, ReadCase{"2e", 2},
        ReadCase{"2e+", 2}, ReadCase{"2e-x", 2}, ReadCase{"2ex", 2},
        // Beyond a double: infinity, or 0 below its smallest value.
        ReadCase{"1e400", kInf}, ReadCase{"-1e400", -kInf},
        ReadCase{"0.001e312", kInf}, ReadCase{"1e99999999999999999999", kInf},
        ReadCase{"1e-400", 0}, ReadCase{"123e-99999999999999999999", 0},
        // Exponents at the edge of a long, where an unchecked sum wraps.
        ReadCase{"1e9223372036854775807", kInf},
        ReadCase{"0.001e-9223372036854775807", 0}));

struct RoundCase {
  double value;
  int32_t rounded;
};
void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << std::setprecision(17) << c.value;
}

class ToInt32Test : public testing::TestWithParam<RoundCase> {};

TEST_P(ToInt32Test, RoundsHalvesToEven) {
  EXPECT_EQ(ToInt32(GetParam().value, "il valore"), GetParam().rounded)
      << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToInt32Test,
    testing::Values(RoundCase{0, 0}, RoundCase{0.5, 0}, RoundCase{1.5, 2},
                    RoundCase{2.5, 2}, RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                    RoundCase{-2.5, -2}, RoundCase{170.5, 170},
                    RoundCase{405.5, 406}, RoundCase{102.5, 102},
                    RoundCase{107.5, 108}, RoundCase{2.4, 2}, RoundCase{2.6, 3},
                    RoundCase{-2.6, -3},
                    // The largest double below 0.5 must not round up, as adding
                    // 0.5 and taking the floor would.
                    RoundCase{0.49999999999999994, 0},
                    RoundCase{2147483647, 2147483647},
                    RoundCase{2147483647.4, 2147483647},
                    RoundCase{2147483646.5, 2147483646},
                    RoundCase{-2147483648.0, -2147483647 - 1},
                    RoundCase{-2147483648.5, -2147483647 - 1}));

class ToInt32OverflowTest : public testing::TestWithParam<double> {};

TEST_P(ToInt32OverflowTest, IsAnErrorWithTheGivenMessage) {
  try {
    ToInt32(GetParam(), "La dimensione dei numeri è troppo grande.",
            Field::kSize);
    ADD_FAILURE() << "no error for " << GetParam();
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "La dimensione dei numeri è troppo grande.");
    EXPECT_EQ(error.field(), Field::kSize);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToInt32OverflowTest,
                         testing::Values(2147483647.5, 2147483648.0,
                                         -2147483648.6, -2147483649.0, 1e12,
                                         -1e300, kInf, -kInf, kNaN,
                                         ReadFieldNumber("1e400")));

// Restores the locale it found, so that no other test runs under it.
class ItalianLocale {
 public:
  ItalianLocale()
      : saved_c_(std::setlocale(LC_ALL, nullptr)), saved_cpp_(std::locale()) {}
  ~ItalianLocale() {
    std::setlocale(LC_ALL, saved_c_.c_str());
    std::locale::global(saved_cpp_);
  }

  bool Enter() {
    try {
      std::locale::global(std::locale("it_IT.UTF-8"));
    } catch (const std::runtime_error&) {
      return false;
    }
    return std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
  }

 private:
  std::string saved_c_;
  std::locale saved_cpp_;
};

TEST(ReadFieldNumberLocaleTest, PointStaysTheDecimalPointUnderACommaLocale) {
  ItalianLocale italian;
  if (!italian.Enter()) {
    GTEST_SKIP() << "the it_IT.UTF-8 locale is not installed "
                    "(scripts/setup.sh generates it)";
  }
  // The locale really is in force: its decimal point is the comma.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(),
            ',');

  EXPECT_EQ(ReadFieldNumber("170.5"), 170.5);
  EXPECT_EQ(ReadFieldNumber("2,5"), 2.0);
  EXPECT_EQ(ReadFieldNumber("10.25"), 10.25);
  EXPECT_EQ(ReadFieldNumber("1.5e3"), 1500.0);
  EXPECT_EQ(ReadFieldNumber("1e400"), kInf);
  EXPECT_EQ(ToInt32(ReadFieldNumber("170.5") + 235, "y"), 406);
}

}  // namespace
}  // namespace cartelle
