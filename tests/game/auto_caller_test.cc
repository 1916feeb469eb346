// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/auto_caller.h"

#include <gtest/gtest.h>

#include <vector>

namespace cartelle {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The times of the draws, in seconds from t0, when the board asks every
// 100 ms from t0 to `until`, with `paused` saying at each step whether the
// caller has it paused, and `prize_at` the draw that reaches a prize.
struct Draws {
  std::vector<double> draws;
};

Draws Simulate(AutoCaller& caller, double until,
               bool (*paused)(double) = nullptr, int prize_at = 0) {
  const AutoCaller::Time t0{};
  caller.Start(t0);
  Draws run;
  for (int step = 1; step * 0.1 <= until + 1e-9; ++step) {
    const double at = step * 0.1;
    const AutoCaller::Time now = t0 + milliseconds(step * 100);
    if (paused != nullptr) {
      if (paused(at)) {
        caller.Pause(now);
      } else if (!caller.paused_at_prize()) {
        caller.Resume(now);
      }
    }
    if (caller.TakeDue(now)) {
      run.draws.push_back(at);
      caller.AfterDraw(static_cast<int>(run.draws.size()) == prize_at);
    }
  }
  return run;
}

TEST(AutoCaller, DrawsEveryIntervalTenInThirtySecondsAtThree) {
  AutoCaller caller;
  EXPECT_EQ(caller.interval(), 8);
  caller.SetInterval(3);
  const Draws run = Simulate(caller, 30.0);
  ASSERT_EQ(run.draws.size(), 10u);
  for (size_t i = 0; i < run.draws.size(); ++i) {
    EXPECT_NEAR(run.draws[i], 3.0 * (i + 1), 0.11) << i;
  }
  caller.SetInterval(1);
  EXPECT_EQ(caller.interval(), 3);
  caller.SetInterval(99);
  EXPECT_EQ(caller.interval(), 60);
}

// Paused from 7 s to 17 s: no draw in between, and the time left before the
// pause is what is left after it.
TEST(AutoCaller, DrawsNothingWhilePaused) {
  AutoCaller caller;
  caller.SetInterval(3);
  const Draws run =
      Simulate(caller, 30.0, [](double at) { return at >= 7.0 && at < 17.0; });
  for (const double at : run.draws) {
    EXPECT_FALSE(at > 7.0 && at < 17.0) << at;
  }
  // 3, 6, then 2 s left at 7 s: 19, 22, 25, 28.
  const std::vector<double> expected = {3, 6, 19, 22, 25, 28};
  ASSERT_EQ(run.draws.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(run.draws[i], expected[i], 0.11);
  }
}

TEST(AutoCaller, StopsAtAPrizeUntilTheCallerGoesOn) {
  AutoCaller caller;
  caller.SetInterval(3);
  const Draws run = Simulate(caller, 30.0, nullptr, 4);
  EXPECT_EQ(run.draws.size(), 4u);
  EXPECT_EQ(caller.state(), AutoCaller::State::kPaused);
  EXPECT_TRUE(caller.paused_at_prize());
  const AutoCaller::Time later = AutoCaller::Time{} + seconds(40);
  EXPECT_FALSE(caller.TakeDue(later));
  caller.Resume(later);
  EXPECT_FALSE(caller.paused_at_prize());
  EXPECT_FALSE(caller.TakeDue(later + milliseconds(2900)));
  EXPECT_TRUE(caller.TakeDue(later + seconds(3)));
  caller.Stop();
  EXPECT_FALSE(caller.next().has_value());
  EXPECT_FALSE(caller.TakeDue(later + seconds(60)));
}

}  // namespace
}  // namespace cartelle
