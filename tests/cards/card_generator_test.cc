// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cards/system_sources.h"
#include "common/run_error.h"

namespace cartelle {
namespace {

// The largest single-precision value below 1.
const float kBelowOne = std::nextafter(1.0f, 0.0f);

// Thrown when a script runs out, which ends FillCard part way through a card.
struct ScriptEnd {
  const char* source;
};

// Values handed out in the order given; running out throws ScriptEnd.
class Script {
 public:
  explicit Script(const char* source) : source_(source) {}

  float Next() {
    if (values_.empty()) throw ScriptEnd{source_};
    const float v = values_.front();
    values_.pop_front();
    return v;
  }
  void Add(std::initializer_list<float> values) {
    values_.insert(values_.end(), values);
  }
  size_t left() const { return values_.size(); }

 private:
  const char* source_;
  std::deque<float> values_;
};

class ScriptedRandom : public RandomSource, public Script {
 public:
  ScriptedRandom() : Script("random") {}
  float NextRandom() override { return Next(); }
};

class ScriptedClock : public Clock, public Script {
 public:
  ScriptedClock() : Script("clock") {}
  float ClockSeconds() override { return Next(); }
};

// A value that the draw turns into `number`.
float DrawOf(int number) { return (number - 0.5f) / 90.0f; }

// Each test scripts the clock and the random source for the attempts it
// wants; once the clock's script is used up, the next attempt ends the fill.
// A test thus shows exactly how many values each attempt took: a fill that
// took one value too many ends on the random script instead.
class FillCardTest : public testing::Test {
 protected:
  // Attempts read at d = 0 that throw `discarded` away and then draw each of
  // `numbers` in turn.
  void ScriptDraws(std::initializer_list<int> numbers,
                   float discarded = DrawOf(77)) {
    for (const int n : numbers) {
      clock_.Add({100.0f, 100.0f});
      random_.Add({discarded, DrawOf(n)});
    }
  }

  // Runs the fill until the clock's script ends, and expects that every
  // scripted random value was taken.
  template <typename Grid>
  void FillUntilClockEnds(Grid& grid) {
    try {
      generator_.FillCard(grid);
      FAIL() << "the fill ended before the script";
    } catch (const ScriptEnd& end) {
      EXPECT_STREQ(end.source, "clock");
    }
    EXPECT_EQ(random_.left(), 0u);
  }

  // The filled cells as "row,column=text".
  static std::set<std::string> Filled(const CardGrid& grid) {
    std::set<std::string> filled;
    for (int r = 0; r < CardGrid::kRows; ++r) {
      for (int c = 0; c < CardGrid::kColumns; ++c) {
        if (!grid.CellText(r, c).empty()) {
          filled.insert(std::to_string(r) + "," + std::to_string(c) + "=" +
                        grid.CellText(r, c));
        }
      }
    }
    return filled;
  }

  ScriptedRandom random_;
  ScriptedClock clock_;
  CardGenerator generator_{random_, clock_};
  CardGrid grid_;
};

struct DiscardCase {
  const char* name;
  std::vector<float> clock;   // every reading of the one attempt
  std::vector<float> random;  // every value it takes, the drawn one last
};

class DiscardLoopTest : public FillCardTest,
                        public testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardLoopTest, TakesExactlyTheScriptedValuesThenDraws) {
  for (const float t : GetParam().clock) clock_.Add({t});
  for (const float v : GetParam().random) random_.Add({v});
  FillUntilClockEnds(grid_);
  EXPECT_EQ(Filled(grid_), std::set<std::string>{"0,4= 46"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiscardLoopTest,
    testing::Values(
        // d = 0: any r ends the first pass, so an attempt takes two values.
        DiscardCase{"DZeroEndsAtOnce", {100.0f, 100.0f}, {kBelowOne, 0.5f}},
        // d = 0.75: s = 0.75 + 0.25 is exactly 1 and goes round again; 0.2
        // ends the loop.
        DiscardCase{"SumOfOneGoesOn",
                    {100.75f, 100.75f, 100.75f, 100.75f},
                    {0.25f, 0.2f, 0.5f}},
        DiscardCase{"SumBelowOneEnds", {100.75f, 100.75f}, {0.2f, 0.5f}},
        // A new second between the readings: d is about 1.02, so even r = 0
        // goes on, and the next pass reads the clock again.
        DiscardCase{"SecondBoundaryReadsAgain",
                    {100.99f, 101.02f, 101.0f, 101.0f},
                    {0.0f, 0.0f, 0.5f}},
        // Midnight between the readings: d is strongly negative and ends the
        // loop whatever r is.
        DiscardCase{"MidnightEnds", {86399.99f, 0.01f}, {kBelowOne, 0.5f}},
        // The value that ends the loop is thrown away: 0.25 would give 23.
        DiscardCase{
            "EndingValueIsNotTheNumber", {100.0f, 100.0f}, {0.25f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillCardTest, DrawGivesOneToNinetyInTheDecadesColumn) {
  struct Case {
    float v;
    const char* cell;
  };
  // 0.1f lies just above 0.1, so its exact product 9.0000001 gives 10.
  for (const Case& draw : {Case{0.0f, "0,0= 1"}, Case{0.1f, "0,1= 10"},
                           Case{0.5f, "0,4= 46"}, Case{kBelowOne, "0,8= 90"}}) {
    CardGrid grid;
    clock_.Add({100.0f, 100.0f});
    random_.Add({0.0f, draw.v});
    FillUntilClockEnds(grid);
    EXPECT_EQ(Filled(grid), std::set<std::string>{draw.cell}) << draw.v;
  }
}

// Logs every read and write, so a test sees which cells the rules read.
class LoggingGrid {
 public:
  const std::string& CellText(int row, int column) {
    log.push_back("read " + std::to_string(row) + std::to_string(column));
    return grid.CellText(row, column);
  }
  void SetCellText(int row, int column, const std::string& text) {
    log.push_back("write " + std::to_string(row) + std::to_string(column) +
                  text);
    grid.SetCellText(row, column, text);
  }
  std::vector<std::string> Last(size_t count) const {
    return std::vector<std::string>(log.end() - count, log.end());
  }

  CardGrid grid;
  std::vector<std::string> log;
};

TEST_F(FillCardTest, AttemptReadsItsCellThenTheWholeColumn) {
  LoggingGrid grid;
  ScriptDraws({46});
  FillUntilClockEnds(grid);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"read 04", "read 04", "read 14",
                                                "read 24", "write 04 46"}));
}

TEST_F(FillCardTest, CellTakenInTheCurrentRowRejectsTheDraw) {
  LoggingGrid grid;
  // Row 0 in columns 0, 1, 2, 3, 5; row 1 takes 42 in column 4, then 47 is
  // rejected because that cell is taken, and 68 is placed. The thrown-away
  // 77 of every attempt, after the rejection too, never reaches the card.
  ScriptDraws({1, 12, 23, 34, 55, 42, 47, 68});
  FillUntilClockEnds(grid);
  EXPECT_EQ(Filled(grid.grid),
            (std::set<std::string>{"0,0= 1", "0,1= 12", "0,2= 23", "0,3= 34",
                                   "0,5= 55", "1,4= 42", "1,6= 68"}));
  // The taken cell alone is read for 47; the column is not compared.
  EXPECT_EQ(grid.Last(6),
            (std::vector<std::string>{"read 14", "read 16", "read 06",
                                      "read 16", "read 26", "write 16 68"}));
}

TEST_F(FillCardTest, NumberAlreadyInTheColumnRejectsTheDraw) {
  LoggingGrid grid;
  // Row 0 holds 42 in column 4, row 1 leaves column 4 empty; in row 2, 42 is
  // rejected because column 4 holds it, and 45 is placed there.
  ScriptDraws({1, 12, 23, 34, 42, 5, 16, 27, 38, 59, 42, 45});
  FillUntilClockEnds(grid);
  EXPECT_EQ(grid.grid.CellText(2, 4), " 45");
  EXPECT_EQ(grid.grid.CellText(0, 4), " 42");
  EXPECT_EQ(Filled(grid.grid).size(), 11u);
  // For 42, all three cells are read although row 0's already matches.
  EXPECT_EQ(grid.Last(9),
            (std::vector<std::string>{"read 24", "read 04", "read 14",
                                      "read 24", "read 24", "read 04",
                                      "read 14", "read 24", "write 24 45"}));
}

TEST_F(FillCardTest, ColumnRuleComparesTextsNotNumbers) {
  // "46" without its leading space is not the text of 46, so 46 is placed.
  grid_.SetCellText(2, 4, "46");
  ScriptDraws({46});
  FillUntilClockEnds(grid_);
  EXPECT_EQ(grid_.CellText(0, 4), " 46");
}

TEST_F(FillCardTest, FullCardFromScriptedDraws) {
  // Column 8 descends (90 over 85) and column 7 stays empty: both make a
  // valid card. In row 2, 62 is rejected twice, its cell taken by 61.
  ScriptDraws(
      {90, 1, 12, 23, 34, 5, 16, 27, 38, 85, 49, 58, 61, 62, 62, 3, 15});
  generator_.FillCard(grid_);
  EXPECT_EQ(random_.left(), 0u);
  EXPECT_EQ(clock_.left(), 0u);
  EXPECT_EQ(Filled(grid_),
            (std::set<std::string>{"0,8= 90", "0,0= 1", "0,1= 12", "0,2= 23",
                                   "0,3= 34", "1,0= 5", "1,1= 16", "1,2= 27",
                                   "1,3= 38", "1,8= 85", "2,4= 49", "2,5= 58",
                                   "2,6= 61", "2,0= 3", "2,1= 15"}));
}

TEST_F(FillCardTest, FloatingPointFaultsAreErrors) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<float> clock;
    std::vector<float> random;
  };
  const Case cases[] = {
      {"clock NaN", {kNaN, 100.0f}, {0.0f, 0.5f}},
      {"clock infinite", {kInf, kInf}, {0.0f, 0.5f}},
      {"drawn NaN", {100.0f, 100.0f}, {0.0f, kNaN}},
      {"drawn infinite", {100.0f, 100.0f}, {0.0f, kInf}},
      {"drawn 1", {100.0f, 100.0f}, {0.0f, 1.0f}},
      {"drawn negative", {100.0f, 100.0f}, {0.0f, -0.5f}},
  };
  for (const Case& c : cases) {
    ScriptedRandom random;
    ScriptedClock clock;
    for (const float t : c.clock) clock.Add({t});
    for (const float v : c.random) random.Add({v});
    CardGrid grid;
    EXPECT_THROW(CardGenerator(random, clock).FillCard(grid), RunError)
        << c.name;
  }
}

TEST_F(FillCardTest, ErrorLeavesThePartCardInTheGrid) {
  ScriptDraws({7, 42});
  clock_.Add({100.0f, 100.0f});
  random_.Add({0.0f, 1.5f});
  EXPECT_THROW(generator_.FillCard(grid_), RunError);
  EXPECT_EQ(Filled(grid_), (std::set<std::string>{"0,0= 7", "0,4= 42"}));
}

// A fixed pseudo-random sequence, the same in every process.
class SeededRandom : public RandomSource {
 public:
  float NextRandom() override {
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
  }

 private:
  std::mt19937 engine_{20261218};
};

// A clock that moves on by a fixed step at every reading and wraps at
// midnight, so that a long fill meets every fraction of the second, second
// boundaries between two readings, and midnight.
class SteppingClock : public Clock {
 public:
  explicit SteppingClock(double start) : now_(start) {}
  float ClockSeconds() override {
    now_ = std::fmod(now_ + 0.000713, 86400.0);
    return static_cast<float>(now_);
  }

 private:
  double now_;
};

// Any grid other than CardGrid takes the fill that reads through the grid.
class ForwardingGrid {
 public:
  const std::string& CellText(int row, int column) {
    return grid.CellText(row, column);
  }
  void SetCellText(int row, int column, const std::string& text) {
    grid.SetCellText(row, column, text);
  }
  CardGrid grid;
};

// The program's own grid is filled without reading its cells back; from the
// same sources it must make the very same cards, take the same values, and
// fail in the same place.
TEST(FillCardPathsTest, OwnGridMakesTheSameCardsAsAGridThatIsRead) {
  SeededRandom random_a, random_b;
  SteppingClock clock_a(86000.0), clock_b(86000.0);
  const CardGenerator own(random_a, clock_a);
  const CardGenerator read(random_b, clock_b);
  CardGrid grid;
  ForwardingGrid forwarding;
  for (int card = 0; card < 20000; ++card) {
    grid.ClearCard();
    forwarding.grid.ClearCard();
    own.FillCard(grid);
    read.FillCard(forwarding);
    for (int r = 0; r < CardGrid::kRows; ++r) {
      for (int c = 0; c < CardGrid::kColumns; ++c) {
        ASSERT_EQ(grid.CellText(r, c), forwarding.grid.CellText(r, c))
            << "card " << card << ", cell " << r << "," << c;
      }
    }
  }
  EXPECT_EQ(random_a.NextRandom(), random_b.NextRandom());
  EXPECT_EQ(clock_a.ClockSeconds(), clock_b.ClockSeconds());
}

// Every card made from the program's own sources keeps every rule of a card,
// and across many cards every number turns up, as do the valid shapes that
// a sorting or balancing generator would never make.
TEST(FillCardPropertyTest, HundredThousandRealCardsKeepEveryRule) {
  constexpr int kCards = 100000;
  LocalClock clock;
  CardGenerator generator(ProcessRandom(), clock);
  CardGrid grid;
  std::vector<std::string> texts(91);
  for (int n = 1; n <= 90; ++n) texts[n] = NumberText(n);

  std::vector<long> seen(91, 0);
  int with_empty_column = 0;
  int with_descending_column = 0;
  for (int card = 0; card < kCards; ++card) {
    grid.ClearCard();
    generator.FillCard(grid);
    int numbers = 0;
    bool empty_column = false;
    bool descending = false;
    for (int r = 0; r < CardGrid::kRows; ++r) {
      int in_row = 0;
      for (int c = 0; c < CardGrid::kColumns; ++c) {
        if (!grid.CellText(r, c).empty()) ++in_row;
      }
      ASSERT_EQ(in_row, 5) << "card " << card << ", row " << r;
    }
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      std::vector<int> column;
      for (int r = 0; r < CardGrid::kRows; ++r) {
        const std::string& text = grid.CellText(r, c);
        if (text.empty()) continue;
        int n = 0;
        for (int candidate = 1; candidate <= 90; ++candidate) {
          if (texts[candidate] == text) n = candidate;
        }
        ASSERT_NE(n, 0) << "not a number text: \"" << text << "\"";
        ASSERT_EQ(ColumnOf(n), c) << n << " in column " << c;
        for (const int above : column) ASSERT_NE(above, n) << "twice: " << n;
        if (!column.empty() && column.back() > n) descending = true;
        column.push_back(n);
        ++seen[n];
        ++numbers;
      }
      ASSERT_LE(column.size(), 3u);
      if (column.empty()) empty_column = true;
    }
    ASSERT_EQ(numbers, 15);
    with_empty_column += empty_column;
    with_descending_column += descending;
  }
  for (int n = 1; n <= 90; ++n) EXPECT_GT(seen[n], 0) << n << " never drawn";
  EXPECT_GT(with_empty_column, 0);
  EXPECT_GT(with_descending_column, 0);
}

}  // namespace
}  // namespace cartelle
