// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/series_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cards/number_card.h"
#include "cards/system_sources.h"
#include "common/run_error.h"
#include "game/game_test_support.h"

namespace cartelle {
namespace {

using testing_support::SeededRandom;

// What is wrong with `series`, or "" when it keeps every rule of a serie.
std::string SeriesFault(const Series& series) {
  std::array<int, 91> seen{};
  for (int i = 0; i < 6; ++i) {
    const NumberCard& card = series[i];
    const std::string where = "cartella " + std::to_string(i + 1) + ": ";
    const std::string fault = CardFault(card);
    if (!fault.empty()) return where + fault;
    for (int column = 0; column < 9; ++column) {
      int count = 0;
      int last = 0;
      for (int row = 0; row < 3; ++row) {
        const int n = card.At(row, column);
        if (n == 0) continue;
        ++count;
        ++seen[n];
        if (n <= last) {
          return where + "colonna " + std::to_string(column) + " non crescente";
        }
        last = n;
      }
      if (count < 1 || count > 3) {
        return where + "colonna " + std::to_string(column) + " con " +
               std::to_string(count) + " numeri";
      }
    }
  }
  for (int n = 1; n <= 90; ++n) {
    if (seen[n] != 1) {
      return "il " + std::to_string(n) + " compare " + std::to_string(seen[n]) +
             " volte nella serie";
    }
  }
  return "";
}

int NumbersInColumn(const NumberCard& card, int column) {
  int count = 0;
  for (int row = 0; row < 3; ++row) count += card.At(row, column) != 0;
  return count;
}

// Pearson's statistic of observed counts against equal expected shares.
double ChiSquare(const std::vector<double>& observed) {
  double total = 0.0;
  for (const double o : observed) total += o;
  const double expected = total / static_cast<double>(observed.size());
  double chi = 0.0;
  for (const double o : observed) chi += (o - expected) * (o - expected);
  return chi / expected;
}

// The tolerance of a statistic summed over `df` degrees of freedom: its mean
// plus six standard deviations, sqrt(2 df). A fair generator exceeds it with
// a chance far below one in a million, and the seed is fixed, so the tests
// never flicker; a generator that favours a card position by even 2% in 60,000
// serie lands far beyond it.
double Tolerance(int df) { return df + 6.0 * std::sqrt(2.0 * df); }

// The share of cards with 0, 1, 2 and 3 full columns when every serie is
// equally likely: counted exactly, apart from this program, by going through
// every column-count matrix of a serie with the number of serie it stands
// for, prod over columns of c! / prod m!, times each card's number of
// layouts (1710, 639, 240 and 90 for 0 to 3 full columns).
constexpr double kFullColumnShares[] = {0.388329182518562, 0.504371687701504,
                                        0.105269353113587, 0.002029776666347};

// 100,000 serie, every rule on every one. The same run shows that every
// column count (1, 2, 3) occurs in every column at every card position, and
// that cards have 0 to 3 full columns in their exact shares: a generator that
// never makes some shapes cannot make every serie, and one that weighs them
// wrongly does not make every serie equally likely.
TEST(SeriesGeneratorTest, EverySerieKeepsTheRulesAndAllShapesOccur) {
  SeededRandom random(1);
  SeriesGenerator generator(random);
  bool count_seen[6][9][4] = {};
  std::array<double, 4> with_full{};
  for (int s = 0; s < 100'000; ++s) {
    const Series series = generator.Next();
    const std::string fault = SeriesFault(series);
    ASSERT_EQ(fault, "") << "serie " << s;
    for (int i = 0; i < 6; ++i) {
      int full = 0;
      for (int column = 0; column < 9; ++column) {
        const int count = NumbersInColumn(series[i], column);
        count_seen[i][column][count] = true;
        full += count == 3;
      }
      ++with_full[full];
    }
  }
  for (int i = 0; i < 6; ++i) {
    for (int column = 0; column < 9; ++column) {
      for (int count = 1; count <= 3; ++count) {
        EXPECT_TRUE(count_seen[i][column][count])
            << "card " << i << ", column " << column << ", count " << count;
      }
    }
  }
  double chi = 0.0;
  for (int full = 0; full < 4; ++full) {
    const double expected = 600'000 * kFullColumnShares[full];
    chi +=
        (with_full[full] - expected) * (with_full[full] - expected) / expected;
  }
  EXPECT_LT(chi, Tolerance(3)) << chi;
}

class SeriesFairnessTest : public testing::Test {
 protected:
  static constexpr int kSeries = 60'000;

  // The same serie serve every test of the suite.
  static void SetUpTestSuite() {
    SeededRandom random(7);
    SeriesGenerator generator(random);
    series_ = new std::vector<Series>();
    for (int s = 0; s < kSeries; ++s) series_->push_back(generator.Next());
  }
  static void TearDownTestSuite() {
    delete series_;
    series_ = nullptr;
  }

  static std::vector<Series>* series_;
};

std::vector<Series>* SeriesFairnessTest::series_ = nullptr;

// Each number lands on each of the six card positions equally often: one
// goodness-of-fit test per number (5 degrees of freedom), summed.
TEST_F(SeriesFairnessTest, NoNumberFavoursACardPosition) {
  std::vector<std::vector<double>> position_of(91, std::vector<double>(6));
  for (const Series& series : *series_) {
    for (int i = 0; i < 6; ++i) {
      for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 9; ++column) {
          const int n = series[i].At(row, column);
          if (n != 0) ++position_of[n][i];
        }
      }
    }
  }
  double chi = 0.0;
  for (int n = 1; n <= 90; ++n) chi += ChiSquare(position_of[n]);
  EXPECT_LT(chi, Tolerance(90 * 5));
}

// The shape of a card, how many numbers each column holds, is spread alike
// over the six positions: for each column and count, the six positions'
// tallies are a goodness-of-fit test (5 degrees of freedom), summed over the
// 27 (column, count) pairs.
TEST_F(SeriesFairnessTest, ColumnCountsDoNotDependOnTheCardPosition) {
  double chi = 0.0;
  for (int column = 0; column < 9; ++column) {
    for (int count = 1; count <= 3; ++count) {
      std::vector<double> by_position(6);
      for (const Series& series : *series_) {
        for (int i = 0; i < 6; ++i) {
          by_position[i] += NumbersInColumn(series[i], column) == count;
        }
      }
      chi += ChiSquare(by_position);
    }
  }
  EXPECT_LT(chi, Tolerance(27 * 5));
}

// No empty-cell pattern is fixed: in every column of every card position,
// each row is the empty one equally often (2 degrees of freedom each, summed
// over the 54 columns), and the cards' layouts, as 27-cell masks, are many.
TEST_F(SeriesFairnessTest, EmptyCellsFallOnEveryRowAlike) {
  double chi = 0.0;
  std::set<uint32_t> layouts;
  for (int i = 0; i < 6; ++i) {
    for (int column = 0; column < 9; ++column) {
      std::vector<double> empty_in_row(3);
      for (const Series& series : *series_) {
        for (int row = 0; row < 3; ++row) {
          empty_in_row[row] += series[i].At(row, column) == 0;
        }
      }
      chi += ChiSquare(empty_in_row);
    }
  }
  for (const Series& series : *series_) {
    for (const NumberCard& card : series) {
      uint32_t mask = 0;
      for (int cell = 0; cell < 27; ++cell) {
        if (card.At(cell / 9, cell % 9) != 0) mask |= 1u << cell;
      }
      layouts.insert(mask);
    }
  }
  EXPECT_LT(chi, Tolerance(54 * 2));
  EXPECT_GT(layouts.size(), 100'000u);
}

// The serie depend on the values of the source given and on nothing else:
// two generators on equal sources agree serie by serie, while the program's
// own source moves on between them; and a different seed makes other serie.
TEST(SeriesGeneratorTest, ReadsOnlyTheSourceItIsGiven) {
  SeededRandom first_source(42);
  SeededRandom second_source(42);
  SeededRandom other_source(43);
  SeriesGenerator first(first_source);
  SeriesGenerator second(second_source);
  SeriesGenerator other(other_source);
  int differing = 0;
  for (int s = 0; s < 1000; ++s) {
    const Series series = first.Next();
    ProcessRandom().NextRandom();
    ASSERT_EQ(series, second.Next()) << "serie " << s;
    differing += series != other.Next();
  }
  EXPECT_EQ(first_source.reads(), second_source.reads());
  EXPECT_EQ(differing, 1000);
}

// A source that breaks its promise of [0, 1) stops the serie with a
// RunError instead of an index out of the tables, and so does one stuck on a
// single value, which would otherwise have the generator wait for ever for
// a set of column counts to keep. The ends of [0, 1) are values like any
// other.
TEST(SeriesGeneratorTest, BrokenSourcesThrowAndTheEndsOfTheIntervalServe) {
  class Constant : public RandomSource {
   public:
    explicit Constant(float value) : value_(value) {}
    float NextRandom() override { return value_; }

   private:
    float value_;
  };
  const float below_one = std::nextafter(1.0f, 0.0f);
  for (const float bad : {1.0f, -0.25f, std::nanf(""), below_one}) {
    Constant random(bad);
    SeriesGenerator generator(random);
    EXPECT_THROW(generator.Next(), RunError) << bad;
  }

  // Every third value an end of the interval, the others fair.
  class WithEnds : public RandomSource {
   public:
    explicit WithEnds(float end) : end_(end) {}
    float NextRandom() override {
      return ++reads_ % 3 == 0 ? end_ : fair_.NextRandom();
    }

   private:
    float end_;
    int reads_ = 0;
    SeededRandom fair_{5};
  };
  for (const float end : {0.0f, below_one}) {
    WithEnds random(end);
    SeriesGenerator generator(random);
    for (int s = 0; s < 100; ++s) {
      ASSERT_EQ(SeriesFault(generator.Next()), "") << end;
    }
  }
}

}  // namespace
}  // namespace cartelle
