// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/register_opening.h"

#include "common/message.h"
#include "common/sha256.h"
#include "common/shown_value.h"

namespace cartelle {

// Pairs a register's cards with a fingerprint of them and tells whether they are still the cards a
// game was played with. OpenRegister and Fingerprinted both hash the full list through
// RegisterSha256. FitOf compares that hash with the one the game kept, hashing a leading part
// again only when the register is now longer, and RegisterChange puts a mismatch into words for
// the user.
OpenedRegister OpenRegister(const std::string& path) {
  OpenedRegister opened;
  opened.cards =
      CardRegister::Load(path, CardRegister::Source::kRegularFileOnly);
  opened.sha256 = RegisterSha256(opened.cards.entries(), opened.cards.coded());
  return opened;
}

std::string RegisterSha256(std::span<const RegisterEntry> cards, bool coded) {
  // The cards as the register's own lines write them, in the file's order:
  // the same cards saved again another way (by a spreadsheet, with ';')
  // are the same register.
  Sha256 hash;
  for (const RegisterEntry& entry : cards) {
    hash.Update(RegisterLine(entry, coded));
  }
  return hash.HexDigest();
}

OpenedRegister Fingerprinted(CardRegister cards) {
  OpenedRegister opened{std::move(cards), {}};
  // Reads opened.cards, since `cards` was moved from just above.
  opened.sha256 = RegisterSha256(opened.cards.entries(), opened.cards.coded());
  return opened;
}

RegisterFit FitOf(const OpenedRegister& opened,
                  const RegisterIdentity& played) {
  // A game that kept no fingerprint has nothing to compare, so its register passes as the same.
  if (played.sha256.empty() || played.sha256 == opened.sha256) {
    return RegisterFit::kSame;
  }
  const std::span<const RegisterEntry> cards = opened.cards.entries();
  // Only a longer register can have grown, and the size test keeps first() within the span. With
  // 600 cards played and 1200 now, the first 600 are hashed and must match.
  if (played.cards < cards.size() &&
      RegisterSha256(cards.first(played.cards), opened.cards.coded()) ==
          played.sha256) {
    return RegisterFit::kGrown;
  }
  return RegisterFit::kOther;
}

std::string RegisterChange(const RegisterIdentity& played,
                           const OpenedRegister& opened,
                           const std::string& path) {
  if (FitOf(opened, played) != RegisterFit::kOther) return {};
  const uint64_t now = opened.cards.entries().size();
  return played.cards != now
             ? Message(
                   "Il registro {} è cambiato dopo l'inizio della partita: "
                   "ora ha {} cartelle, allora {}",
                   QuotedValue(path), std::to_string(now),
                   std::to_string(played.cards))
             : Message(
                   "Il registro {} è cambiato dopo l'inizio della partita: "
                   "le sue cartelle non sono più le stesse",
                   QuotedValue(path));
}

}  // namespace cartelle
