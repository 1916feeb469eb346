// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/card_verdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game_test_support.h"

namespace cartelle {
namespace {

// Rows 1: 3 21 45 60 81, 2: 14 33 47 72 88, 3: 9 19 38 59 90.
NumberCard TestCard() {
  // Verdict sentences count rows from 1 in the order listed here, so swapping two of these lists
  // changes the row numbers that the tests below expect.
  return testing_support::CardOf(
      {{{3, 21, 45, 60, 81}, {14, 33, 47, 72, 88}, {9, 19, 38, 59, 90}}});
}

// A card that has not reached the prize is told what it has: its best row
// prize, in every row that has it.
TEST(CardVerdictTest, SaysWhatACardHasWhenItHasNotThePrize) {
  struct Case {
    std::vector<int> drawn;
    // The prize claimed. The drawn numbers of each case must leave it unreached, because the loop
    // expects kNotReached throughout.
    Prize prize;
    const char* sentence;
  };
  // The first case draws 3, 21, 45 from row 1 and 9, 19, 38 from row 3, so a claimed quaterna is
  // answered with the terno in both rows. In the third, 1 and 2 are not on the card and only the
  // four numbers of row 2 count. The last has one number in each row and 77 on none, which is
  // below an ambo, so there is no lesser prize to name.
  const Case cases[] = {
      {{3, 21, 45, 9, 19, 38},
       Prize::kQuaterna,
       "La cartella 12 non ha la quaterna: ha il terno nelle righe 1 e 3"},
      {{3, 21, 14, 33, 9, 19},
       Prize::kTerno,
       "La cartella 12 non ha il terno: ha l'ambo nelle righe 1, 2 e 3"},
      {{14, 33, 47, 72, 1, 2},
       Prize::kCinquina,
       "La cartella 12 non ha la cinquina: ha la quaterna nella riga 2"},
      {{3, 14, 9, 77},
       Prize::kAmbo,
       "La cartella 12 non ha l'ambo: nessuna riga ha due numeri estratti"},
  };
  const NumberCard card = TestCard();
  const std::vector<RegisterEntry> cards = {{12, 0, card}};
  for (const Case& c : cases) {
    // JudgeClaim takes the prize results already worked out by CheckPrizes, so both calls must be
    // given the same drawn numbers.
    const ClaimVerdict verdict = JudgeClaim(12, &card, c.prize, {}, c.drawn,
                                            CheckPrizes(cards, c.drawn));
    EXPECT_EQ(verdict.sentence, c.sentence);
    EXPECT_EQ(verdict.kind, VerdictKind::kNotReached) << c.sentence;
  }
}

// Card 74 makes its cinquina in row 2 at draw 9, card 37 its own in row 1
// one draw later; card 12 ends with a terno in row 2, card 9 with nothing.
class ClaimTest : public ::testing::Test {
 protected:
  // Shorthand for the tests that play the fixture's own draws; it forwards to the overload below,
  // which takes the draws and the language.
  ClaimVerdict Judge(uint32_t serial, std::optional<Prize> prize,
                     const GameRules& rules = {}) const {
    return Judge(serial, prize, rules, drawn_);
  }

  ClaimVerdict Judge(uint32_t serial, std::optional<Prize> prize,
                     const GameRules& rules, const std::vector<int>& drawn,
                     Language language = Language::kItalian) const {
    // Stays null when the serial is not among cards_, as with 99, and that null card is what leads
    // to the kNotInRegister verdict.
    const RegisterEntry* entry = nullptr;
    for (const RegisterEntry& candidate : cards_) {
      if (candidate.serial == serial) entry = &candidate;
    }
    // The same rules and draws go to CheckPrizes and to JudgeClaim. If they differed, the claim
    // would be judged against winners from another game.
    return JudgeClaim(serial, entry != nullptr ? &entry->card : nullptr, prize,
                      rules, drawn, CheckPrizes(cards_, drawn, rules),
                      language);
  }

  // A claim, what the verdict finds and which prize it judges.
  struct Case {
    uint32_t serial;
    // With no value the claim names no prize, and the verdict has to choose which one to judge.
    std::optional<Prize> prize;
    VerdictKind kind;
    // The prize the verdict must report. It equals the claimed one when there is one. Otherwise it
    // is the highest the card has reached, or the lowest in play when it has reached none: the
    // cinquina for card 74, the ambo for card 9.
    Prize judged;
    const char* sentence;
  };
  // Runs a table of claims against one game. Rules and draws are shared by the whole table, so a
  // case that needs others has to go in a separate call.
  void ExpectVerdicts(std::span<const Case> cases, const GameRules& rules,
                      const std::vector<int>& drawn,
                      Language language = Language::kItalian) const {
    for (const Case& c : cases) {
      const ClaimVerdict verdict =
          Judge(c.serial, c.prize, rules, drawn, language);
      EXPECT_EQ(verdict.sentence, c.sentence);
      EXPECT_EQ(verdict.kind, c.kind) << c.sentence;
      EXPECT_EQ(verdict.prize, c.judged) << c.sentence;
      // Ties wins() to the kind: it must be true for kWins and false for the other kinds,
      // including kLate, where the card does hold the prize.
      EXPECT_EQ(verdict.wins(), c.kind == VerdictKind::kWins) << c.sentence;
    }
  }

  // Apart from card 12's terno, which needs draw 15, each prize reached in drawn_ goes first to
  // card 74 or is already held by it. Changing a number here or in drawn_ shifts the draw
  // positions quoted in the sentences.
  const std::vector<RegisterEntry> cards_ = {
      {74, 0, TestCard()},
      {37, 0,
       testing_support::CardOf(
           {{{1, 10, 20, 30, 40}, {2, 11, 22, 31, 50}, {4, 15, 26, 37, 48}}})},
      {12, 0,
       testing_support::CardOf(
           {{{5, 16, 27, 39, 49}, {6, 17, 28, 36, 58}, {7, 18, 29, 35, 57}}})},
      {9, 0,
       testing_support::CardOf({{{8, 13, 23, 34, 43},
                                 {66, 76, 86, 53, 25},
                                 {65, 75, 85, 55, 19}}})},
  };
  // Draws count from 1. Row 2 of card 74 gets 14, 33, 47, 72 at draws 1 to 4 and 88 at draw 9; row
  // 1 of card 37 gets 1, 10, 20, 30 at draws 5 to 8 and 40 at draw 10. Card 12 has 5 and 16 by
  // draw 12, then 6, 17, 28 by draw 15.
  const std::vector<int> drawn_ = {14, 33, 47, 72, 1, 10, 20, 30,
                                   88, 40, 5,  16, 6, 17, 28};
};

TEST_F(ClaimTest, EachCaseHasItsSentenceWithTheDraws) {
  // A verdict dates a prize by the draw that completed it, not by the last draw: card 74 has its
  // ambo at draw 2, when 33 follows 14, although it later fills the row. Card 12 reaches its terno
  // at draw 15, but card 74 had one at draw 3, so the claim is late rather than unreached.
  const Case cases[] = {
      {74, Prize::kCinquina, VerdictKind::kWins, Prize::kCinquina,
       "La cartella 74 vince la cinquina: riga 2, all'estrazione 9"},
      {74, Prize::kAmbo, VerdictKind::kWins, Prize::kAmbo,
       "La cartella 74 vince l'ambo: riga 2, all'estrazione 2"},
      {74, std::nullopt, VerdictKind::kWins, Prize::kCinquina,
       "La cartella 74 vince la cinquina: riga 2, all'estrazione 9"},
      {37, Prize::kCinquina, VerdictKind::kLate, Prize::kCinquina,
       "La cartella 37 ha la cinquina dall'estrazione 10, ma la cinquina è "
       "già stata vinta all'estrazione 9 dalla cartella 74"},
      {37, std::nullopt, VerdictKind::kLate, Prize::kCinquina,
       "La cartella 37 ha la cinquina dall'estrazione 10, ma la cinquina è "
       "già stata vinta all'estrazione 9 dalla cartella 74"},
      {12, Prize::kTerno, VerdictKind::kLate, Prize::kTerno,
       "La cartella 12 ha il terno dall'estrazione 15, ma il terno è già "
       "stato vinto all'estrazione 3 dalla cartella 74"},
      {12, Prize::kQuaterna, VerdictKind::kNotReached, Prize::kQuaterna,
       "La cartella 12 non ha la quaterna: ha il terno nella riga 2"},
      {37, Prize::kTombola, VerdictKind::kNotReached, Prize::kTombola,
       "La cartella 37 non ha la tombola: ha 5 numeri estratti su 15"},
      {9, Prize::kTerno, VerdictKind::kNotReached, Prize::kTerno,
       "La cartella 9 non ha il terno: nessuna riga ha due numeri estratti"},
      {9, std::nullopt, VerdictKind::kNotReached, Prize::kAmbo,
       "La cartella 9 non ha l'ambo: nessuna riga ha due numeri estratti"},
      {99, Prize::kAmbo, VerdictKind::kNotInRegister, Prize::kAmbo,
       "Nel registro non c'è la cartella 99"},
      {74, Prize::kTombolino, VerdictKind::kNotInPlay, Prize::kTombolino,
       "Il tombolino non si gioca in questa partita"},
  };
  ExpectVerdicts(cases, {}, drawn_);
}

// Only sold cards compete: with card 74 unsold, card 37 wins what it came
// to first, and 74 is named as unsold whatever it claims.
TEST_F(ClaimTest, AnUnsoldCardNeitherWinsNorStandsInTheWay) {
  // The range ends just below 74, so that card alone is left out while 37, 12 and 9 still compete.
  const GameRules rules{ParseSoldCards("1-73").sold, false};
  EXPECT_EQ(Judge(74, Prize::kCinquina, rules).sentence,
            "La cartella 74 non è tra le cartelle vendute");
  EXPECT_EQ(Judge(74, Prize::kCinquina, rules).kind, VerdictKind::kNotSold);
  // Card 74 filled its row at draw 9, yet card 37 wins at draw 10 because an unsold card does not
  // count as an earlier winner.
  EXPECT_EQ(Judge(37, std::nullopt, rules).sentence,
            "La cartella 37 vince la cinquina: riga 1, all'estrazione 10");
  // The first ambo moves as well: card 74 had it at draw 2, but among sold cards it belongs to
  // card 37, which gets 1 and 10 at draws 5 and 6. Card 12 follows at draw 12.
  EXPECT_EQ(Judge(12, Prize::kAmbo, rules).sentence,
            "La cartella 12 ha l'ambo dall'estrazione 12, ma l'ambo è già "
            "stato vinto all'estrazione 6 dalla cartella 37");
}

// Eight copies of one card (serials 1 to 8) fill at draw 15, card 20 at
// draw 30.
TEST(ClaimTombolinoTest, SharedTombolaAndTheSecondOne) {
  const NumberCard twin = testing_support::CardOf(
      {{{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}}});
  const NumberCard late = testing_support::CardOf(
      {{{4, 13, 23, 33, 43}, {5, 14, 24, 34, 44}, {6, 15, 25, 35, 45}}});
  std::vector<RegisterEntry> cards;
  for (uint32_t serial = 1; serial <= 8; ++serial) {
    cards.push_back({serial, 0, twin});
  }
  cards.push_back({20, 0, late});
  // The first fifteen numbers fill the shared card row by row and the last fifteen fill card 20
  // the same way, so row 1 of the copies is complete at draw 5 and their tombola at draw 15.
  const std::vector<int> drawn = {1, 10, 20, 30, 40, 2, 11, 21, 31, 41,
                                  3, 12, 22, 32, 42, 4, 13, 23, 33, 43,
                                  5, 14, 24, 34, 44, 6, 15, 25, 35, 45};
  struct Case {
    bool tombolino;
    uint32_t serial;
    std::optional<Prize> prize;
    // Only winning or not is compared here; the sentence tells the different losing verdicts
    // apart.
    bool wins;
    const char* sentence;
  };
  // At most five other winners are named and the rest are counted, leaving out the claiming card:
  // card 3 shares with seven, so 1, 2, 4, 5, 6 are listed and 7 and 8 become "altre 2". Card 20 is
  // late behind all eight, hence "altre 3". With no prize named, card 20 is judged for the
  // tombolino when it is played and for the tombola when it is not. A card that won the tombola
  // cannot take the tombolino too.
  const Case cases[] = {
      {true, 20, std::nullopt, true,
       "La cartella 20 vince il tombolino all'estrazione 30"},
      {false, 20, std::nullopt, false,
       "La cartella 20 ha la tombola dall'estrazione 30, ma la tombola è già "
       "stata vinta all'estrazione 15 dalle cartelle 1, 2, 3, 4, 5 e da "
       "altre 3"},
      {true, 20, Prize::kTombola, false,
       "La cartella 20 ha la tombola dall'estrazione 30, ma la tombola è già "
       "stata vinta all'estrazione 15 dalle cartelle 1, 2, 3, 4, 5 e da "
       "altre 3"},
      {true, 3, std::nullopt, true,
       "La cartella 3 vince la tombola all'estrazione 15, insieme alle "
       "cartelle 1, 2, 4, 5, 6 e ad altre 2"},
      {true, 3, Prize::kTombolino, false,
       "La cartella 3 non vince il tombolino: ha vinto la tombola "
       "all'estrazione 15"},
      {true, 8, Prize::kCinquina, true,
       "La cartella 8 vince la cinquina: riga 1, all'estrazione 5, insieme "
       "alle cartelle 1, 2, 3, 4, 5 e ad altre 2"},
  };
  for (const Case& c : cases) {
    // A default SoldCards holds no card back, so all nine compete.
    const GameRules rules{SoldCards(), c.tombolino};
    // The result is dereferenced without a check for end(), so each serial in the table must be in
    // cards.
    const RegisterEntry* entry = &*std::find_if(
        cards.begin(), cards.end(),
        [&](const RegisterEntry& e) { return e.serial == c.serial; });
    const ClaimVerdict verdict =
        JudgeClaim(c.serial, &entry->card, c.prize, rules, drawn,
                   CheckPrizes(cards, drawn, rules));
    EXPECT_EQ(verdict.sentence, c.sentence);
    EXPECT_EQ(verdict.wins(), c.wins) << c.sentence;
  }
  // Two winners name the other one alone.
  const std::vector<RegisterEntry> pair(cards.begin() + 6, cards.end());
  // The slice starts at index 6 and holds cards 7, 8 and 20. Card 20 fills only at draw 30, so it
  // does not share the tombola at draw 15 and card 8 is the one other winner.
  EXPECT_EQ(
      JudgeClaim(7, &twin, Prize::kTombola, {}, drawn, CheckPrizes(pair, drawn))
          .sentence,
      "La cartella 7 vince la tombola all'estrazione 15, insieme alla "
      "cartella 8");
}

// The same cards played as bingo 90: 74 fills row 2 at the 9th number and
// row 1 at the 20th, 37 fills its row 1 at the 10th and row 2 at the 25th.
TEST_F(ClaimTest, BingoIsSaidByTheNumbersCalled) {
  // The fixture's list is const, so a copy is extended. The added numbers take positions 16 to 25:
  // first row 1 of card 74, then row 2 of card 37.
  std::vector<int> drawn = drawn_;
  drawn.insert(drawn.end(), {3, 21, 45, 60, 81, 2, 11, 22, 31, 50});
  const GameRules bingo{SoldCards(), false, RuleSetId::kBingo90};
  // Naming no prize gives card 74 its two lines, dated by the 20th number that completed the
  // second row, not by the 9th. Row 3 has nothing drawn, so its full house stands at 10 of 15.
  // Card 9 falls back to one line, the lowest prize here, and an ambo is not in play under these
  // rules.
  const Case cases[] = {
      {74, Prize::kOneLine, VerdictKind::kWins, Prize::kOneLine,
       "La cartella 74 vince una linea: riga 2, al 9° numero"},
      {74, std::nullopt, VerdictKind::kWins, Prize::kTwoLines,
       "La cartella 74 vince due linee: righe 1 e 2, al 20° numero"},
      {37, Prize::kTwoLines, VerdictKind::kLate, Prize::kTwoLines,
       "La cartella 37 ha due linee dal 25° numero, ma due linee sono già "
       "state vinte al 20° numero dalla cartella 74"},
      {37, Prize::kOneLine, VerdictKind::kLate, Prize::kOneLine,
       "La cartella 37 ha una linea dal 10° numero, ma una linea è già stata "
       "vinta al 9° numero dalla cartella 74"},
      {12, Prize::kOneLine, VerdictKind::kNotReached, Prize::kOneLine,
       "La cartella 12 non ha una linea: nessuna riga ha cinque numeri "
       "estratti"},
      {9, std::nullopt, VerdictKind::kNotReached, Prize::kOneLine,
       "La cartella 9 non ha una linea: nessuna riga ha cinque numeri "
       "estratti"},
      {74, Prize::kFullHouse, VerdictKind::kNotReached, Prize::kFullHouse,
       "La cartella 74 non ha la cartella piena: ha 10 numeri estratti su 15"},
      {74, Prize::kAmbo, VerdictKind::kNotInPlay, Prize::kAmbo,
       "L'ambo non si gioca in questa partita"},
  };
  ExpectVerdicts(cases, bingo, drawn);
  // Two lines claimed with one: what it has, and where.
  drawn.resize(15);
  // Cut back to 15 numbers, the draws no longer include row 1 of card 74, which leaves row 2 as
  // its only line.
  EXPECT_EQ(Judge(74, Prize::kTwoLines, bingo, drawn).sentence,
            "La cartella 74 non ha due linee: ha una linea nella riga 2");
}

// The English catalogue's verdicts, as a checker says them, for both games.
TEST_F(ClaimTest, InEnglishAsACheckerSaysThem) {
  constexpr Language kEnglish = Language::kEnglish;
  // These claims repeat cases of the Italian tables with the same cards and draws, so kinds and
  // judged prizes must match and only the wording changes with the language.
  const Case tombola[] = {
      {74, Prize::kCinquina, VerdictKind::kWins, Prize::kCinquina,
       "Ticket 74 wins the cinquina: row 2, at draw 9"},
      {37, Prize::kCinquina, VerdictKind::kLate, Prize::kCinquina,
       "Ticket 37 has the cinquina from draw 10, but the cinquina was "
       "already won at draw 9 by ticket 74"},
      {12, Prize::kQuaterna, VerdictKind::kNotReached, Prize::kQuaterna,
       "Ticket 12 does not have the quaterna: it has the terno in row 2"},
      {37, Prize::kTombola, VerdictKind::kNotReached, Prize::kTombola,
       "Ticket 37 does not have the tombola: it has 5 of its 15 numbers "
       "drawn"},
      {9, Prize::kTerno, VerdictKind::kNotReached, Prize::kTerno,
       "Ticket 9 does not have the terno: no row has two numbers drawn"},
      {74, Prize::kTombolino, VerdictKind::kNotInPlay, Prize::kTombolino,
       "The tombolino is not played in this game"},
  };
  ExpectVerdicts(tombola, {}, drawn_, kEnglish);
  std::vector<int> drawn = drawn_;
  drawn.insert(drawn.end(), {3, 21, 45, 60, 81, 2, 11, 22, 31, 50});
  const Case bingo[] = {
      {74, Prize::kOneLine, VerdictKind::kWins, Prize::kOneLine,
       "Ticket 74 wins one line: row 2, on the 9th number"},
      {74, std::nullopt, VerdictKind::kWins, Prize::kTwoLines,
       "Ticket 74 wins two lines: rows 1 and 2, on the 20th number"},
      {37, Prize::kTwoLines, VerdictKind::kLate, Prize::kTwoLines,
       "Ticket 37 has two lines from the 25th number, but two lines were "
       "already won on the 20th number by ticket 74"},
      {74, Prize::kFullHouse, VerdictKind::kNotReached, Prize::kFullHouse,
       "Ticket 74 does not have a full house: it has 10 of its 15 numbers "
       "drawn"},
  };
  ExpectVerdicts(bingo, {SoldCards(), false, RuleSetId::kBingo90}, drawn,
                 kEnglish);
  // Ordinal endings follow the last digit, as in 22nd and 81st, except for the teens: 13 takes
  // "th", not "rd".
  EXPECT_EQ(AtDraw(RuleSetOf(RuleSetId::kBingo90), 22, kEnglish),
            "on the 22nd number");
  EXPECT_EQ(AtDraw(RuleSetOf(RuleSetId::kBingo90), 13, kEnglish),
            "on the 13th number");
  EXPECT_EQ(AtDraw(RuleSetOf(RuleSetId::kBingo90), 81, kEnglish),
            "on the 81st number");
}

TEST(RuleSetTest, BingoDatesByTheOrdinalOfTheNumber) {
  const RuleSet& bingo = RuleSetOf(RuleSetId::kBingo90);
  // The article depends on how the number is spoken, not on its first digit. It elides before the
  // vowel of otto, undici, ottanta and ottantanove, but not before primo, diciotto or novanta. So
  // 1, 11 and 18 all start with the digit 1, and only 11 elides.
  const std::pair<int, const char*> cases[] = {
      {1, "al 1° numero"},   {8, "all'8° numero"},   {11, "all'11° numero"},
      {18, "al 18° numero"}, {80, "all'80° numero"}, {89, "all'89° numero"},
      {90, "al 90° numero"},
  };
  for (const auto& [draw, phrase] : cases)
    EXPECT_EQ(AtDraw(bingo, draw), phrase);
  // The "from" form must follow the same elision as the "at" form.
  EXPECT_EQ(FromDraw(bingo, 8), "dall'8° numero");
  // In tombola the article stands before "estrazione", so the form does not vary with the number.
  EXPECT_EQ(AtDraw(RuleSetOf(RuleSetId::kTombola), 8), "all'estrazione 8");
}

}  // namespace
}  // namespace cartelle
