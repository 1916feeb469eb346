// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cards/card_register.h"
#include "game/sold_cards.h"

namespace cartelle::diretta {

// The cards a player may look up from a phone: those of the night's
// register that are sold, each only with the check code printed on it. A
// register without codes lets no card be looked up, since anyone could
// then look up anyone's card.
class CardDesk {
 public:
  CardDesk() = default;
  // Reads the register at `path` for cards sold as `sold` says (SoldCards'
  // text, "" for all); throws RunError.
  CardDesk(const std::string& path, const std::string& sold);

  // The card as JSON, {"n":74,"serie":3,"codice":"K7F2-QX9M","righe":[[...
  // nine cells, 0 for a blank], ...]}, or "" for a serial that is unknown,
  // unsold or shown with another code, alike, so that an answer tells
  // nothing about the cards one cannot show.
  std::string Find(std::string_view serial, std::string_view code) const;

 private:
  std::shared_ptr<const CardRegister> cards_;
  SoldCards sold_;
};

// At most `limit` look-ups a minute from one address (an IPv6 address by its
// /64, which one machine usually holds whole), so that the 40 bits of a
// code cannot be guessed from one place. It remembers at most
// `max_addresses` addresses; past them, new addresses are refused until a
// minute has gone by.
class LookupLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  LookupLimiter(int limit, size_t max_addresses)
      : limit_(limit), max_addresses_(max_addresses) {}

  // Whether one more look-up from `address` (the bytes of the IP address)
  // is allowed at `now`; counts it when it is.
  bool Allow(std::string_view address, Clock::time_point now);

 private:
  struct Window {
    Clock::time_point start;
    int count = 0;
  };
  int limit_;
  size_t max_addresses_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace cartelle::diretta
