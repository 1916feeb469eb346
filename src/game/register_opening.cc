// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/register_opening.h"

#include "common/sha256.h"
#include "common/shown_value.h"

namespace cartelle {

OpenedRegister OpenRegister(const std::string& path) {
  OpenedRegister opened;
  opened.cards =
      CardRegister::Load(path, CardRegister::Source::kRegularFileOnly);
  // The cards as the register's own lines write them, in the file's order:
  // the same cards saved again another way (by a spreadsheet, with ';')
  // are the same register.
  Sha256 hash;
  for (const RegisterEntry& entry : opened.cards.entries()) {
    hash.Update(RegisterLine(entry, opened.cards.coded()));
  }
  opened.sha256 = hash.HexDigest();
  return opened;
}

std::string RegisterChange(const SavedGame& game, const OpenedRegister& opened,
                           const std::string& path) {
  if (game.register_sha256.empty() || game.register_sha256 == opened.sha256) {
    return {};
  }
  const uint64_t now = opened.cards.entries().size();
  return "Il registro " + QuotedValue(path) +
         " è cambiato dopo l'inizio della partita: " +
         (game.register_cards != now
              ? "ora ha " + std::to_string(now) + " cartelle, allora " +
                    std::to_string(game.register_cards)
              : std::string("le sue cartelle non sono più le stesse"));
}

}  // namespace cartelle
