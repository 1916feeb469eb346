// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <span>
#include <string>

#include "cards/card_register.h"
#include "game/register_identity.h"

namespace cartelle {

// The register of a night as the board opens it: its cards, and the
// fingerprint that ties a saved game to it.
struct OpenedRegister {
  CardRegister cards;
  // SHA-256 of the cards, each as RegisterLine writes it, in the file's
  // order (64 hex digits): the same cards saved again another way (by a
  // spreadsheet, with ';' between the fields) keep it, any change of a card,
  // a serial or the order changes it.
  std::string sha256;
};

// Opens the register at `path` for the board and reads it as
// CardRegister::Read does. Only a regular
// file is read: a FIFO, a device, a socket or a folder is refused at once,
// without waiting for a writer, and so is a path with a NUL in it (as a
// saved game's path might hold). Throws RunError naming the file.
OpenedRegister OpenRegister(const std::string& path);

// The fingerprint of `cards`, as OpenedRegister::sha256 has it for a
// register that holds just them, with their check codes when `coded`.
std::string RegisterSha256(std::span<const RegisterEntry> cards, bool coded);

// A register of cards already in memory, with its fingerprint.
OpenedRegister Fingerprinted(CardRegister cards);

// How a register stands to the one a game was played with.
enum class RegisterFit {
  kSame,   // the same cards (or a game that does not know its register's)
  kGrown,  // the same cards first, and more after them: a batch added
  kOther,  // other cards
};
RegisterFit FitOf(const OpenedRegister& opened, const RegisterIdentity& played);

// Why `opened` is not the register `played` names: "" when it is, or when
// it only grew (FitOf is not kOther); else one sentence without a final
// stop, in Italian:
//   Il registro "registro.csv" è cambiato dopo l'inizio della partita: ora
//   ha 294 cartelle, allora 300
//   Il registro "registro.csv" è cambiato dopo l'inizio della partita: le
//   sue cartelle non sono più le stesse
// The prizes already won are the game's; a board shows them as they are
// and judges no claim against the changed register.
std::string RegisterChange(const RegisterIdentity& played,
                           const OpenedRegister& opened,
                           const std::string& path);

}  // namespace cartelle
