// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cards/card_generator.h"
#include "cards/card_register.h"
#include "game/card_verdict.h"
#include "game/game.h"
#include "game/pot.h"
#include "game/prize_check.h"
#include "game/prize_tracker.h"
#include "game/register_identity.h"
#include "game/register_opening.h"
#include "game/saved_game.h"

namespace cartelle {

// What has happened tonight, in one place: the draws, the rules the game
// plays by and since which draw, the register it is played with and the
// cards that joined it late, and the prizes won. Windows, the batch check
// and the saved game only read it and ask it to change.
//
// A prize won is a fact: once the first competing cards reach it at draw
// k, it stays theirs, with that draw, whatever is sold, added or corrected
// afterwards, until draw k itself is taken back. Whatever changes which
// cards compete (the sold cards, the tombolino, a batch added to the
// register) counts from the next draw on: a card that joins after draw k
// can win only a prize still in play, and a prize it completes, with
// numbers drawn before or after it joined, is dated at a draw after k. A
// card taken out keeps what it won.
class Night {
 public:
  // A new game, no register yet.
  Night() = default;

  // The game `saved` holds, before its register is opened (UseRegister):
  // the draws, the rules and since when, and the prizes won. Throws RunError
  // for draws that are not 1 to 90 once each.
  explicit Night(const SavedGame& saved);

  // What the saved game holds now.
  SavedGame Saved() const;

  // --- The draws.
  const Game& game() const { return game_; }

  // Draws with `random` (Game::Draw) and counts the prizes; 0 when all 90
  // are drawn. A faulty random source throws RunError.
  int Draw(RandomSource& random);

  enum class Mark { kMarked, kAlreadyDrawn, kNotANumber };
  // A number drawn from a real bag, as the next draw.
  Mark MarkNumber(int number);

  // Takes back the last draw, the prizes it won, and makes a change of the
  // cards in play made after it count from the next draw; its number, 0
  // when nothing is drawn.
  int Undo();

  // No draws, no prizes; the register stays, and the rules now in play.
  void NewGame();

  // --- The rules.
  const GameRules& rules() const { return rules_.back().rules; }
  // Every rule the game played by, oldest first; the first from draw 1.
  const std::vector<RulesFrom>& rules_history() const { return rules_; }
  // Plays by `rules` from the next draw on. The prizes won stay. The game
  // (rules.game) changes only before the first draw: else RunError.
  void SetRules(GameRules rules);

  // Whether the card with `serial` competes at draw `draw` (1-based; one
  // past the last for now), by the rules then and the register's batches.
  bool Competes(uint32_t serial, int draw) const;

  // --- The register.
  const RegisterIdentity& register_identity() const { return identity_; }
  // The game's register; null while none is open, or while the one opened
  // is not the game's (register_change()).
  const CardRegister* cards() const {
    return tracker_ ? &tracker_->cards() : nullptr;
  }
  // The cards added to the register during the game, and after which draw.
  const std::vector<LateCards>& late_cards() const { return late_; }

  enum class Opening {
    kOpened,   // the game's register, a new game's, or a first one
    kGrown,    // the game's register with a batch added: those cards join
    kWaiting,  // another register, while numbers are drawn: see below
    kRefused,  // while waiting, a register that is not the game's either
  };
  struct RegisterOpening {
    Opening kind = Opening::kOpened;
    // With kWaiting and kRefused, why: one sentence, no final stop.
    std::string reason;
  };
  // Plays with `opened`, the register at `path`, from now on. The game's own
  // register (the same cards, or a game that does not know its register's)
  // counts every draw on it; one that grew adds its new cards from the next
  // draw on. Any other, once numbers are drawn, is not used: the game keeps
  // its prizes and waits for its own register (register_change() says why)
  // or for AcceptChangedRegister.
  RegisterOpening UseRegister(OpenedRegister opened, const std::string& path);

  // While the game waits for its own register, why; "" otherwise.
  const std::string& register_change() const { return change_; }
  // Goes on with the register the game waits on: a new game with it.
  void AcceptChangedRegister();

  // --- The pot.
  const PotRules& pot() const { return pot_; }
  // A new price or new shares; what was won is paid by the pot as it is
  // when asked.
  void SetPot(PotRules pot) { pot_ = std::move(pot); }
  // The cards of the register that compete now: those the pot counts sold.
  int64_t CardsInPlay() const;
  // The pot now, and what each prize of the rules now takes of it.
  Cents PotNow() const;
  std::vector<PrizeAmount> Amounts() const;

  // --- The prizes.
  // Every prize won, in prize order.
  const std::vector<PrizeWin>& prizes() const { return prizes_; }
  // The prize the hall plays for now, and the one the last number played
  // for (what a claim at once is for); nullopt without a register, or once
  // every prize is won.
  std::optional<Prize> PrizeInPlay() const;
  std::optional<Prize> PrizeOfLastDraw() const;
  // The verdict on the claim of the card with `serial` for `prize`
  // (nullopt: its highest), by when it competed; the register must be open.
  // With a pot, a winning verdict ends with what the card takes (TakesPhrase).
  // In `language`, the Italian sentences or the English catalogue's.
  ClaimVerdict Judge(uint32_t serial, std::optional<Prize> prize,
                     Language language = Language::kItalian) const;

 private:
  const GameRules& RulesAt(int draw) const;
  // Whether what competes may differ between draw `draw` and the one before.
  bool ChangedAfter(int draw) const;
  std::vector<uint8_t> CompetingAt(int draw) const;
  // Counts draw `draw` (its number in game_) on the cards, and notes the
  // prizes it wins that no fact holds yet.
  void CountDraw(int draw, bool every_card);
  // Counts every draw again on the register's cards.
  void Recount();
  void Take(OpenedRegister opened, const std::string& path);

  Game game_;
  std::vector<RulesFrom> rules_{RulesFrom{}};  // `after` ascending
  std::vector<LateCards> late_;                // `after` ascending
  RegisterIdentity identity_;
  std::optional<PrizeTracker> tracker_;
  std::vector<PrizeWin> prizes_;
  PotRules pot_;
  // While another register than the game's waits: it, its path, and why.
  std::optional<OpenedRegister> waiting_;
  std::string waiting_path_;
  std::string change_;
};

}  // namespace cartelle
