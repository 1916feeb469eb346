// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/prize_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <vector>

#include "common/run_error.h"
#include "prize_reference.h"
#include "random_cards.h"

namespace cartelle {
namespace {

CardRegister RegisterOf(const std::vector<RegisterEntry>& cards) {
  std::string text = RegisterHeader();
  for (const RegisterEntry& entry : cards) text += RegisterLine(entry);
  std::istringstream in(text);
  return CardRegister::Read(in, "registro.csv");
}

// The prize a claim without a prize is for, from the card's counts: the
// tombola for a full card (the tombolino when it is played and the card
// did not take the tombola), else its best row's prize, else the ambo.
Prize HighestReached(const RegisterEntry& entry, std::span<const int> drawn,
                     const GameRules& rules,
                     const std::vector<PrizeWin>& prizes) {
  int best = 0;
  int total = 0;
  for (int row = 0; row < 3; ++row) {
    const int hits = RowHits(entry.card, row, drawn);
    best = std::max(best, hits);
    total += hits;
  }
  if (total == 15) {
    const bool took_tombola =
        std::any_of(prizes.begin(), prizes.end(), [&](const PrizeWin& win) {
          return win.prize == Prize::kTombola &&
                 std::count(win.serials.begin(), win.serials.end(),
                            entry.serial);
        });
    return rules.tombolino && !took_tombola ? Prize::kTombolino
                                            : Prize::kTombola;
  }
  return static_cast<Prize>(std::max(best, 2) - 2);
}

// Every claim on every card: it wins exactly when the card is among the
// prize's winners as the rules count them, and an unsold card never does.
void ExpectClaimsAgree(const PrizeTracker& tracker,
                       const std::vector<RegisterEntry>& cards,
                       const std::vector<PrizeWin>& reference) {
  const GameRules& rules = tracker.rules();
  std::vector<std::optional<Prize>> claims = {std::nullopt};
  for (const Prize prize : PrizesOf(rules)) claims.push_back(prize);
  for (const RegisterEntry& entry : cards) {
    for (const std::optional<Prize> claim : claims) {
      const ClaimVerdict verdict = tracker.Judge(entry.serial, claim);
      if (!rules.sold.Contains(entry.serial)) {
        ASSERT_EQ(verdict.kind, VerdictKind::kNotSold) << verdict.sentence;
        continue;
      }
      const Prize judged = claim.value_or(
          HighestReached(entry, tracker.drawn(), rules, reference));
      ASSERT_EQ(verdict.prize, judged) << verdict.sentence;
      const bool winner = std::any_of(
          reference.begin(), reference.end(), [&](const PrizeWin& win) {
            return win.prize == judged &&
                   std::count(win.serials.begin(), win.serials.end(),
                              entry.serial);
          });
      ASSERT_EQ(verdict.wins(), winner) << verdict.sentence;
    }
  }
  EXPECT_EQ(tracker.Judge(1, std::nullopt).kind, VerdictKind::kNotInRegister);
}

// Random nights driven as a board drives them: draws, undos, a change of
// the sold cards or of the tombolino, a resumed game. After every step the
// tracker's prizes are what a whole check of the register gives; now and
// then they are counted from the rules themselves, and every claim judged.
TEST(PrizeTrackerTest, AgreesWithAWholeCheckThroughDrawsUndosAndRuleChanges) {
  std::mt19937 engine(17);
  int steps_with_tombolino = 0;
  int claims_checked = 0;
  for (int night = 0; night < 40; ++night) {
    const int count = 1 + night % 13 * 3;
    const std::vector<RegisterEntry> cards = RandomCards(engine, count);
    const auto random_rules = [&] {
      return GameRules{RandomSold(engine, 3 * count), engine() % 2 == 0};
    };
    PrizeTracker tracker(RegisterOf(cards), random_rules());
    std::vector<int> bag(90);
    std::iota(bag.begin(), bag.end(), 1);
    std::shuffle(bag.begin(), bag.end(), engine);
    for (int step = 0; step < 160; ++step) {
      const unsigned what = engine() % 20;
      const size_t drawn = tracker.drawn().size();
      if (what < 13 && drawn < 90) {
        tracker.Draw(bag[drawn]);
      } else if (what < 17) {
        tracker.Undo();
      } else if (what < 19) {
        tracker.SetRules(random_rules());
      } else {
        tracker.Restart(std::span<const int>(bag).first(engine() % 91));
      }
      const std::span<const int> so_far = tracker.drawn();
      ASSERT_TRUE(std::equal(so_far.begin(), so_far.end(), bag.begin()));
      ASSERT_EQ(tracker.prizes(), CheckPrizes(cards, so_far, tracker.rules()))
          << "night " << night << ", step " << step;
      ASSERT_EQ(tracker.PrizeInPlay(),
                PrizeInPlay(tracker.prizes(), tracker.rules(),
                            static_cast<int>(so_far.size())));
      steps_with_tombolino += std::any_of(
          tracker.prizes().begin(), tracker.prizes().end(),
          [](const PrizeWin& win) { return win.prize == Prize::kTombolino; });
      if (step % 23 == 0) {
        const std::vector<PrizeWin> reference =
            ReferencePrizes(cards, so_far, tracker.rules());
        ASSERT_EQ(tracker.prizes(), reference);
        ExpectClaimsAgree(tracker, cards, reference);
        claims_checked += count;
      }
    }
  }
  EXPECT_GT(steps_with_tombolino, 100);
  EXPECT_GT(claims_checked, 1000);
}

TEST(PrizeTrackerTest, ABadDrawChangesNothing) {
  std::mt19937 engine(3);
  const std::vector<RegisterEntry> cards = RandomCards(engine, 20);
  PrizeTracker tracker(RegisterOf(cards));
  tracker.Undo();  // nothing drawn: nothing happens
  EXPECT_TRUE(tracker.drawn().empty());
  EXPECT_EQ(tracker.PrizeOfLastDraw(), Prize::kAmbo);
  for (const int number : {4, 80, 17, 33, 60, 2, 45}) tracker.Draw(number);
  const std::vector<PrizeWin> before = tracker.prizes();
  for (const int bad : {0, 91, -1, 17}) {
    EXPECT_THROW(tracker.Draw(bad), RunError) << bad;
  }
  EXPECT_EQ(tracker.drawn().size(), 7u);
  EXPECT_EQ(tracker.prizes(), before);
  EXPECT_THROW(tracker.Restart(std::vector<int>{5, 6, 5}), RunError);
  EXPECT_TRUE(tracker.drawn().empty());
  EXPECT_TRUE(tracker.prizes().empty());
  EXPECT_EQ(tracker.cards().entries(), cards);
}

// The prize the last number played for stays the one it won until the next
// draw, while the prize in play moves on at once.
TEST(PrizeTrackerTest, ThePrizeOfTheLastDrawIsTheOneItMayHaveWon) {
  const NumberCard card = [] {
    NumberCard c;
    const int rows[3][5] = {
        {1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}};
    for (int r = 0; r < 3; ++r) {
      for (const int n : rows[r]) c.Set(r, ColumnOf(n), n);
    }
    return c;
  }();
  PrizeTracker tracker(RegisterOf({{1, 0, card}}));
  tracker.Draw(1);
  EXPECT_EQ(tracker.PrizeInPlay(), Prize::kAmbo);
  tracker.Draw(10);  // the ambo
  EXPECT_EQ(tracker.PrizeInPlay(), Prize::kTerno);
  EXPECT_EQ(tracker.PrizeOfLastDraw(), Prize::kAmbo);
  EXPECT_EQ(tracker.Judge(1, tracker.PrizeOfLastDraw()).sentence,
            "La cartella 1 vince l'ambo: riga 1, all'estrazione 2");
  tracker.Draw(50);
  EXPECT_EQ(tracker.PrizeOfLastDraw(), Prize::kTerno);
  tracker.Undo();
  tracker.Undo();
  EXPECT_EQ(tracker.PrizeInPlay(), Prize::kAmbo);
  EXPECT_TRUE(tracker.prizes().empty());
}

}  // namespace
}  // namespace cartelle
