// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_register.h"

namespace cartelle {

struct SoldCardsReading;

// The cards sold for a night, by serial: only they compete for the prizes,
// so that no prize goes to a card nobody bought. Held as ranges of serials,
// ascending, none touching another; no range at all means every card of the
// register was sold, which is also what a night without the list plays.
//
// The text form is what the operator types and what the saved game keeps:
// "1-60, 73, 80-85". It is a plain value: copy it, compare it, keep it.
class SoldCards {
 public:
  struct Range {
    uint32_t first = 0;  // both ends are sold
    uint32_t last = 0;
    bool operator==(const Range&) const = default;
  };

  // Every card sold.
  SoldCards() = default;

  // True when every card competes (no list was given, or it was empty).
  bool all() const { return ranges_.empty(); }

  // Whether the card with `serial` competes. Every serial does when all().
  bool Contains(uint32_t serial) const;

  // The ranges, ascending and merged: "1-3, 4, 9-9" holds {1, 4} and {9, 9}.
  const std::vector<Range>& ranges() const { return ranges_; }

  // The shortest text that reads back as this value: "1-60, 73, 80-85", and
  // "" for every card.
  std::string Text() const;

  // Why these ranges do not fit `cards`: the first serial they name that the
  // register does not hold, as a sentence without a final stop
  // ("la cartella 301 non è nel registro"); "" when every serial is there.
  // A list that names cards which were never printed is a typing mistake,
  // and would otherwise silently shrink the night.
  std::string MissingFrom(std::span<const RegisterEntry> cards) const;

  bool operator==(const SoldCards&) const = default;

  // The cards with these serials, in any order; none at all is every card.
  static SoldCards Of(std::vector<uint32_t> serials);

 private:
  friend SoldCardsReading ParseSoldCards(std::string_view text);
  std::vector<Range> ranges_;
};

// A text read as sold cards, or the reason it cannot be.
struct SoldCardsReading {
  SoldCards sold;
  std::string error;  // one sentence with its stop; empty when fine
};

// Reads serials and ranges of serials ("12", "1-60", blanks allowed around
// the dash) separated by commas or blanks, in any order; they may overlap.
// Serials are whole numbers from 1 to 2147483647. A reversed range ("60-1"),
// a 0, a token that is no serial or range: an error that quotes the token.
// A text of blanks and commas alone is every card, and no error.
SoldCardsReading ParseSoldCards(std::string_view text);

// A list of sold cards that is in play from the draw after `after` (0: from
// the first draw), until a later list takes its place.
struct SoldFrom {
  int after = 0;
  SoldCards sold;
  bool operator==(const SoldFrom&) const = default;
};

// Sold cards as a night that sold more during the game has them, or the
// reason they cannot be read.
struct SoldScheduleReading {
  // The list in play from the start, then, for each draw after which more
  // cards joined, the whole list from the next draw on; `after` ascending.
  std::vector<SoldFrom> lists;
  std::string error;  // one sentence with its stop; empty when fine
};

// Reads sold cards as ParseSoldCards does, where a piece between commas may
// end in "@k", k a draw from 0 to 89: those cards are in play from draw k+1
// ("1-180, 181-240@10": cards 181-240 join after the tenth draw). Cards
// without a draw play from the start; when every piece has one, the list
// would have no card in play at first, which is an error.
SoldScheduleReading ParseSoldSchedule(std::string_view text);

}  // namespace cartelle
