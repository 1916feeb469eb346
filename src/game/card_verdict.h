// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cards/card_register.h"
#include "cards/number_card.h"
#include "game/prize_check.h"

namespace cartelle {

// What the judgement of a claim found.
enum class VerdictKind {
  kWins,           // the card is among the prize's winners
  kLate,           // the card has the prize, but others had it first
  kNotReached,     // the card does not have the prize (or, claiming the
                   // tombolino, it took the tombola itself)
  kNotSold,        // the card does not compete: it was not sold
  kNotInRegister,  // no card has that serial
  kNotInPlay,      // a prize the night does not play: the tombolino
                   // without it, a prize of the other game
  kNotYetInPlay,   // the card has the prize, but joined the game after the
                   // last draw: its prizes count from the next one
  kForged,         // the code on the card is not the register's for it
};

struct ClaimVerdict {
  VerdictKind kind = VerdictKind::kNotInRegister;
  Prize prize = Prize::kAmbo;  // the prize judged
  std::string sentence;        // one Italian sentence, without a final stop

  bool wins() const { return kind == VerdictKind::kWins; }
};

// Judges the claim that the card with `serial` has won `prize`, by the
// rules: it wins only when it is among the prize's winners, that is when it
// competes and reached the prize at the first draw at which any competing
// card did. `card` is that card (null when the register has no such serial),
// `drawn` the numbers in the order drawn and `prizes` the wins so far, as
// CheckPrizes(register, drawn, rules) or Night::prizes() give them.
// Without `prize` the claim is for the highest prize the card has reached:
// the tombola for a full card, but the tombolino when rules.tombolino is on
// and the card is not among the tombola's winners; the game's first prize
// for a card that has reached nothing. The sentence, one for each kind,
// with the draw numbers (rows count from 1, top to bottom, as printed), as
// tombola's checker says them:
//   "La cartella 74 vince la cinquina: riga 2, all'estrazione 34"
//       (with ", insieme alla cartella 80" or ", insieme alle cartelle 80 e
//       91" when the prize is shared)
//   "La cartella 5 vince la tombola all'estrazione 61"
//   "La cartella 37 ha la cinquina dall'estrazione 36, ma la cinquina è già
//       stata vinta all'estrazione 34 dalla cartella 74"
//   "La cartella 12 non ha la quaterna: ha il terno nella riga 2"
//   "La cartella 12 non ha il terno: nessuna riga ha due numeri estratti"
//   "La cartella 12 non ha la tombola: ha 13 numeri estratti su 15"
//   "La cartella 5 non vince il tombolino: ha vinto la tombola
//       all'estrazione 61"
//   "La cartella 12 non è tra le cartelle vendute"
//   "Nel registro non c'è la cartella 12"
//   "Il tombolino non si gioca in questa partita"
// and as bingo's, who dates a prize by the numbers called:
//   "La cartella 74 vince una linea: riga 2, al 18° numero"
//   "La cartella 74 vince due linee: righe 1 e 3, all'11° numero"
//   "La cartella 9 ha due linee dal 41° numero, ma due linee sono già state
//       vinte al 40° numero dalla cartella 74"
//   "La cartella 12 non ha due linee: ha una linea nella riga 3"
// With `language` English, the English catalogue's sentences, as a checker
// says them:
//   "Ticket 74 wins one line: row 2, on the 18th number"
//   "Ticket 74 wins the cinquina: row 2, at draw 34, together with ticket 80"
//   "Ticket 37 has two lines from the 25th number, but two lines were
//       already won on the 20th number by ticket 74"
//   "Ticket 12 does not have the terno: no row has two numbers drawn"
// Throws RunError only when `drawn` holds a number outside 1 to 90 or twice.
ClaimVerdict JudgeClaim(uint32_t serial, const NumberCard* card,
                        std::optional<Prize> prize, const GameRules& rules,
                        std::span<const int> drawn,
                        std::span<const PrizeWin> prizes,
                        Language language = Language::kItalian);

// JudgeClaim for a card that did not compete at every draw: `in_play[d]`
// says whether it competed at draw d, for d from 1 to drawn.size() + 1 (the
// next draw, which tells whether it competes now); in_play[0] is unused;
// rules.sold is not read, and rules.tombolino is whether the night plays it
// now. A card that won a prize
// keeps it: when it no longer competes the sentence says so,
//   "La cartella 18 ha vinto l'ambo all'estrazione 4, prima di essere tolta
//       dal gioco"
// A prize it reached before it joined counts from the first draw at which
// it competed; with none yet since it joined:
//   "La cartella 43 ha l'ambo, ma è in gioco solo dall'estrazione 11"
ClaimVerdict JudgeClaim(uint32_t serial, const NumberCard* card,
                        std::optional<Prize> prize, const GameRules& rules,
                        std::span<const int> drawn,
                        std::span<const PrizeWin> prizes,
                        std::span<const uint8_t> in_play,
                        Language language = Language::kItalian);

// The verdict on a card shown with the check code `written` (as the player
// or the caller typed it, read as ReadCardCode reads it) when that is not
// the register's code for the card, of kind kForged:
//   "La cartella 74 non ha il codice K7F2-QX9M: non è una cartella di
//       questa serata"
// Nothing when the code is the card's, and when there is nothing to hold it
// against: no such card in the register (`entry` null), or a card the
// register keeps no code for (one written before cards had codes). The
// claim is then judged as JudgeClaim judges it.
std::optional<ClaimVerdict> ForgedCard(uint32_t serial,
                                       const RegisterEntry* entry,
                                       std::string_view written,
                                       Language language = Language::kItalian);

}  // namespace cartelle
