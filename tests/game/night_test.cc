// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/night.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "game/saved_game.h"
#include "game_test_support.h"
#include "prize_reference.h"
#include "random_cards.h"

namespace cartelle {
namespace {

using testing_support::CardOf;
using testing_support::TwoCards;

constexpr char kPath[] = "/serata/registro.csv";

CardRegister RegisterOf(std::span<const RegisterEntry> cards) {
  std::string text = RegisterHeader();
  for (const RegisterEntry& entry : cards) text += RegisterLine(entry);
  std::istringstream in(text);
  return CardRegister::Read(in, "registro.csv");
}

OpenedRegister Opened(std::span<const RegisterEntry> cards) {
  return Fingerprinted(RegisterOf(cards));
}

bool AmongWinners(const std::vector<PrizeWin>& prizes, Prize prize,
                  uint32_t serial) {
  return std::any_of(prizes.begin(), prizes.end(), [&](const PrizeWin& win) {
    return win.prize == prize &&
           std::binary_search(win.serials.begin(), win.serials.end(), serial);
  });
}

// Every claim on every card wins exactly when the card is among the
// winners of the prize judged, and none is refused as inconsistent.
void ExpectClaimsAgree(const Night& night, const ReferenceNight& reference,
                       const std::vector<PrizeWin>& prizes) {
  std::vector<std::optional<Prize>> claims = {std::nullopt};
  for (const Prize prize : PrizesOf(night.rules())) claims.push_back(prize);
  const int count = night.game().count();
  for (const RegisterEntry& entry : reference.cards()) {
    bool ever = night.Competes(entry.serial, count + 1);
    for (int draw = 1; draw <= count; ++draw) {
      ASSERT_EQ(night.Competes(entry.serial, draw),
                reference.InPlayAt(entry.serial, draw))
          << entry.serial << " at " << draw;
      ever = ever || reference.InPlayAt(entry.serial, draw);
    }
    for (const std::optional<Prize> claim : claims) {
      const ClaimVerdict verdict = night.Judge(entry.serial, claim);
      if (!ever) {
        ASSERT_EQ(verdict.kind, VerdictKind::kNotSold) << verdict.sentence;
        continue;
      }
      ASSERT_EQ(verdict.wins(),
                AmongWinners(prizes, verdict.prize, entry.serial))
          << verdict.sentence;
    }
  }
}

// Random nights driven as a board drives them: draws, undos, the sold
// cards or the tombolino changed, batches added to the register, restarts
// from the saved game (now and then with a batch added meanwhile). After
// every step the night's prizes are what the slow reference counts, no
// prize won before has changed unless its own draw was taken back, and
// every card won only at a draw after it joined.
TEST(NightTest, PrizesAreFactsThroughRandomNights) {
  std::mt19937 engine(29);
  int late_wins = 0, kept_after_change = 0, claims = 0, restarts = 0;
  for (int round = 0; round < 36; ++round) {
    const int total = 6 + round % 6 * 6;
    const std::vector<RegisterEntry> all = RandomCards(engine, total);
    size_t in_register = 1 + engine() % (total / 2);
    // A night plays one game throughout: every third is bingo 90.
    const RuleSetId game =
        round % 3 == 2 ? RuleSetId::kBingo90 : RuleSetId::kTombola;
    const auto random_rules = [&] {
      return GameRules{RandomSold(engine, 3 * total), engine() % 2 == 0, game};
    };
    const GameRules first_rules = random_rules();
    Night night;
    night.SetRules(first_rules);
    night.UseRegister(Opened(std::span(all).first(in_register)), kPath);
    ReferenceNight reference(
        std::vector<RegisterEntry>(all.begin(), all.begin() + in_register),
        first_rules);
    std::map<uint32_t, int> joined_after;  // by serial
    for (size_t i = 0; i < in_register; ++i) joined_after[all[i].serial] = 0;
    std::vector<int> bag(90);
    std::iota(bag.begin(), bag.end(), 1);
    std::shuffle(bag.begin(), bag.end(), engine);
    const auto add_batch = [&] {
      const size_t more =
          std::min<size_t>(1 + engine() % 5, all.size() - in_register);
      for (size_t i = in_register; i < in_register + more; ++i) {
        joined_after[all[i].serial] = night.game().count();
      }
      reference.AddCards(std::span(all).subspan(in_register, more));
      in_register += more;
    };
    for (int step = 0; step < 150; ++step) {
      const std::vector<PrizeWin> before = night.prizes();
      const int count = night.game().count();
      const unsigned what = engine() % 24;
      bool undone = false;
      bool change = false;
      if (what < 13 && count < 90) {
        ASSERT_EQ(night.MarkNumber(bag[count]), Night::Mark::kMarked);
        reference.Draw(bag[count]);
      } else if (what < 16) {
        night.Undo();
        reference.Undo();
        undone = count > 0;
        // Cards that joined after the draw taken back joined before it is
        // made again.
        for (auto& [serial, after] : joined_after) {
          after = std::min(after, std::max(count - 1, 0));
        }
      } else if (what < 19) {
        const GameRules rules = random_rules();
        night.SetRules(rules);
        reference.SetRules(rules);
        change = true;
      } else if (what < 22 && in_register < all.size()) {
        add_batch();
        const Night::RegisterOpening opening =
            night.UseRegister(Opened(std::span(all).first(in_register)), kPath);
        ASSERT_EQ(opening.kind, Night::Opening::kGrown);
        change = true;
      } else {
        const SavedGame saved = ParseSavedGame(SavedGameJson(night.Saved()));
        ASSERT_EQ(saved, night.Saved());
        if (engine() % 3 == 0 && in_register < all.size()) add_batch();
        Night resumed(saved);
        resumed.UseRegister(Opened(std::span(all).first(in_register)), kPath);
        night = std::move(resumed);
        ++restarts;
      }
      ASSERT_TRUE(std::ranges::equal(night.game().drawn(), reference.drawn()));
      const std::vector<PrizeWin> prizes = night.prizes();
      ASSERT_EQ(prizes, reference.Prizes())
          << "round " << round << ", step " << step;
      for (const PrizeWin& win : before) {
        if (undone && win.draw == count) continue;
        ASSERT_NE(std::find(prizes.begin(), prizes.end(), win), prizes.end())
            << PrizeName(win.prize) << " of draw " << win.draw << " changed";
        kept_after_change += change;
      }
      for (const PrizeWin& win : prizes) {
        for (const uint32_t serial : win.serials) {
          ASSERT_LT(joined_after[serial], win.draw) << serial;
          late_wins += joined_after[serial] > 0;
        }
      }
      ASSERT_EQ(night.PrizeInPlay(),
                PrizeInPlay(prizes, night.rules(), night.game().count()));
      if (step % 19 == 0) {
        ExpectClaimsAgree(night, reference, prizes);
        claims += static_cast<int>(reference.cards().size());
      }
    }
  }
  // The nights reached what they are meant to try.
  EXPECT_GT(late_wins, 50);
  EXPECT_GT(kept_after_change, 50);
  EXPECT_GT(claims, 1000);
  EXPECT_GT(restarts, 200);
}

// The night of the first report: the ambo won, then a batch added whose
// card had its own ambo earlier; the ambo stays, and the new card's terno
// is dated after it joined.
TEST(NightTest, ABatchAddedLateWinsOnlyWhatIsStillInPlay) {
  const std::vector<RegisterEntry> cards = TwoCards();
  Night night;
  night.UseRegister(Opened(std::span(cards).first(1)), kPath);
  for (const int n : {4, 13, 1, 10, 50, 51, 52, 53, 54, 55}) {
    night.MarkNumber(n);  // 4 13: card 43's ambo; 1 10: card 18's, draw 4
  }
  ASSERT_EQ(night.prizes().size(), 1u);
  const PrizeWin ambo = night.prizes()[0];
  EXPECT_EQ(ambo, (PrizeWin{Prize::kAmbo, 4, 10, {18}}));
  EXPECT_EQ(night.UseRegister(Opened(cards), kPath).kind,
            Night::Opening::kGrown);
  EXPECT_EQ(night.late_cards(),
            (std::vector<LateCards>{{10, ParseSoldCards("43").sold}}));
  EXPECT_EQ(night.prizes(), std::vector<PrizeWin>{ambo});
  EXPECT_EQ(night.Judge(43, Prize::kAmbo).sentence,
            "La cartella 43 ha l'ambo, ma è in gioco solo dall'estrazione 11");
  night.MarkNumber(23);  // card 43's terno, at its first draw
  EXPECT_EQ(night.prizes(),
            (std::vector<PrizeWin>{ambo, {Prize::kTerno, 11, 23, {43}}}));
  EXPECT_EQ(night.Judge(43, Prize::kAmbo).kind, VerdictKind::kLate);
  EXPECT_EQ(night.Judge(43, Prize::kAmbo).sentence,
            "La cartella 43 ha l'ambo dall'estrazione 11, ma l'ambo è già "
            "stato vinto all'estrazione 4 dalla cartella 18");
  // Undoing the draw before the batch came makes it come before the draw
  // made again; the ambo of draw 4 stays.
  night.Undo();
  night.Undo();
  EXPECT_EQ(night.late_cards(),
            (std::vector<LateCards>{{9, ParseSoldCards("43").sold}}));
  EXPECT_EQ(night.prizes(), std::vector<PrizeWin>{ambo});
  const SavedGame saved = night.Saved();
  EXPECT_EQ(ParseSavedGame(SavedGameJson(saved)), saved);
}

// A typo in the sold cards after a prize: the winner is out of the game
// from the next draw, keeps its prize, and is told so when it claims.
TEST(NightTest, TakingACardOutKeepsItsPrize) {
  const std::vector<RegisterEntry> cards = TwoCards();
  Night night;
  night.UseRegister(Opened(cards), kPath);
  for (const int n : {1, 60, 70, 10}) night.MarkNumber(n);
  night.SetRules({ParseSoldCards("43").sold, false});
  EXPECT_FALSE(night.Competes(18, 5));
  EXPECT_TRUE(night.Competes(18, 4));
  night.MarkNumber(20);  // card 18's terno: not its own any more
  EXPECT_EQ(night.prizes(),
            (std::vector<PrizeWin>{{Prize::kAmbo, 4, 10, {18}}}));
  EXPECT_EQ(night.Judge(18, Prize::kAmbo).sentence,
            "La cartella 18 ha vinto l'ambo all'estrazione 4, prima di essere "
            "tolta dal gioco");
  EXPECT_TRUE(night.Judge(18, Prize::kAmbo).wins());
  EXPECT_EQ(night.Judge(18, Prize::kTerno).kind, VerdictKind::kNotSold);
  // Putting it back counts from the next draw, with what it has.
  night.SetRules({});
  night.MarkNumber(80);
  EXPECT_EQ(night.prizes(), (std::vector<PrizeWin>{
                                {Prize::kAmbo, 4, 10, {18}},
                                {Prize::kTerno, 6, 80, {18}},
                            }));
  const SavedGame saved = night.Saved();
  ASSERT_EQ(saved.earlier_rules.size(), 2u);
  EXPECT_EQ(saved.earlier_rules[0].until, 4);
  EXPECT_EQ(saved.earlier_rules[1].until, 5);
  Night resumed(ParseSavedGame(SavedGameJson(saved)));
  resumed.UseRegister(Opened(cards), kPath);
  EXPECT_EQ(resumed.prizes(), night.prizes());
  EXPECT_EQ(resumed.Saved(), saved);
}

// The number marked is checked once, by the night, and a bad one changes
// nothing.
TEST(NightTest, AMarkThatCannotBeChangesNothing) {
  const std::vector<RegisterEntry> cards = TwoCards();
  Night night;
  EXPECT_EQ(night.Undo(), 0);
  EXPECT_EQ(night.PrizeOfLastDraw(), std::nullopt);  // no register
  night.UseRegister(Opened(cards), kPath);
  EXPECT_EQ(night.PrizeOfLastDraw(), Prize::kAmbo);
  for (const int n : {1, 10, 17}) night.MarkNumber(n);
  const SavedGame before = night.Saved();
  EXPECT_EQ(night.MarkNumber(17), Night::Mark::kAlreadyDrawn);
  for (const int bad : {0, 91, -1}) {
    EXPECT_EQ(night.MarkNumber(bad), Night::Mark::kNotANumber) << bad;
  }
  EXPECT_EQ(night.Saved(), before);
  EXPECT_EQ(night.PrizeOfLastDraw(), Prize::kTerno);
  SavedGame twice;
  twice.drawn = {5, 6, 5};
  EXPECT_THROW(Night{twice}, RunError);
}

// Three cards that share the ambo share its 100,00 € to the cent: the
// lowest serial takes the cent left over, and each verdict says so.
TEST(NightTest, AWinnerIsToldWhatItTakesOfThePot) {
  const NumberCard card =
      CardOf({{{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}}});
  const std::vector<RegisterEntry> cards = {
      {12, 0, card}, {5, 0, card}, {9, 0, card}};
  Night night;
  night.UseRegister(Opened(cards), kPath);
  PotRules pot{250, false, ParseShares("ambo=100", night.rules().set()).shares};
  night.SetPot(pot);
  EXPECT_EQ(night.CardsInPlay(), 3);
  EXPECT_EQ(night.PotNow(), 750);
  for (const int n : {1, 10}) night.MarkNumber(n);
  EXPECT_EQ(night.Judge(5, Prize::kAmbo).sentence,
            "La cartella 5 vince l'ambo: riga 1, all'estrazione 2, insieme "
            "alle cartelle 9 e 12: 33,34 € con il resto di 0,01 €");
  EXPECT_TRUE(night.Judge(12, Prize::kAmbo)
                  .sentence.ends_with("alle cartelle 5 e 9: 33,33 €"));
  EXPECT_EQ(Night(night.Saved()).pot(), pot);
}

// The game is chosen before the first draw, and stays all night: the rules
// of a bingo night change only in the cards sold.
TEST(NightTest, TheGameChangesOnlyBeforeTheFirstDraw) {
  Night night;
  night.UseRegister(Opened(TwoCards()), kPath);
  night.SetRules({SoldCards(), false, RuleSetId::kBingo90});
  EXPECT_EQ(night.PrizeInPlay(), Prize::kOneLine);
  for (const int n : {1, 10, 20, 30, 40}) night.MarkNumber(n);
  EXPECT_EQ(night.prizes(),
            (std::vector<PrizeWin>{{Prize::kOneLine, 5, 40, {18}}}));
  EXPECT_THROW(night.SetRules({}), RunError);
  EXPECT_EQ(night.rules().game, RuleSetId::kBingo90);
  night.SetRules({ParseSoldCards("43").sold, false, RuleSetId::kBingo90});
  EXPECT_EQ(Night(night.Saved()).rules_history().front().rules.game,
            RuleSetId::kBingo90);
  night.NewGame();
  night.SetRules({});
  EXPECT_EQ(night.PrizeInPlay(), Prize::kAmbo);
}

// Resuming: the game's own register counts every draw on it; one that is
// gone keeps the prizes saved until their draw is undone; one made again
// makes the game wait for its own, or for a new game with the new one.
TEST(NightTest, ResumesWithItsRegisterOrWaitsForIt) {
  const std::vector<RegisterEntry> cards = TwoCards();
  Night played;
  played.UseRegister(Opened(cards), kPath);
  for (const int n : {1, 10, 4, 13, 20}) played.MarkNumber(n);
  const SavedGame saved = played.Saved();
  EXPECT_EQ(saved.register_identity,
            (RegisterIdentity{
                kPath, RegisterSha256(cards, RegisterOf(cards).coded()), 2}));

  Night gone(saved);  // the register cannot be read: no cards
  EXPECT_EQ(gone.cards(), nullptr);
  EXPECT_EQ(gone.prizes(), saved.prizes);
  gone.MarkNumber(30);
  EXPECT_EQ(gone.prizes(), saved.prizes);
  gone.Undo();
  gone.Undo();
  EXPECT_EQ(gone.prizes(), std::vector<PrizeWin>(saved.prizes.begin(),
                                                 saved.prizes.begin() + 1));
  EXPECT_EQ(gone.Saved().register_identity, saved.register_identity);

  std::vector<RegisterEntry> remade = cards;
  remade[0].card = remade[1].card;
  remade[0].serial = 19;
  Night changed(saved);
  const Night::RegisterOpening opening =
      changed.UseRegister(Opened(remade), kPath);
  EXPECT_EQ(opening.kind, Night::Opening::kWaiting);
  EXPECT_EQ(opening.reason,
            "Il registro \"/serata/registro.csv\" è cambiato dopo l'inizio "
            "della partita: le sue cartelle non sono più le stesse");
  EXPECT_EQ(changed.register_change(), opening.reason);
  EXPECT_EQ(changed.cards(), nullptr);
  changed.MarkNumber(30);
  EXPECT_EQ(changed.Saved().prizes, saved.prizes);
  EXPECT_EQ(changed.Saved().register_identity, saved.register_identity);
  // Another register still is not the game's; the game's own, from another
  // folder, ends the wait.
  EXPECT_EQ(changed.UseRegister(Opened(std::span(remade).first(1)), kPath).kind,
            Night::Opening::kRefused);
  EXPECT_EQ(changed.UseRegister(Opened(cards), "/copia.csv").kind,
            Night::Opening::kOpened);
  EXPECT_TRUE(changed.register_change().empty());
  EXPECT_EQ(changed.game().count(), 6);
  EXPECT_EQ(changed.register_identity().path, "/copia.csv");

  Night accepted(saved);
  accepted.UseRegister(Opened(remade), kPath);
  accepted.AcceptChangedRegister();
  EXPECT_EQ(accepted.game().count(), 0);
  EXPECT_TRUE(accepted.prizes().empty());
  EXPECT_EQ(accepted.register_identity().sha256,
            RegisterSha256(remade, RegisterOf(remade).coded()));
  EXPECT_NE(accepted.cards(), nullptr);
}

}  // namespace
}  // namespace cartelle
