// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/register_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <istream>

#include "common/fd_reader.h"
#include "common/run_error.h"
#include "common/sha256.h"
#include "common/shown_value.h"
#include "common/system_reason.h"

namespace cartelle {

OpenedRegister OpenRegister(const std::string& path) {
  const std::string shown = "Registro " + QuotedValue(path) + ": ";
  if (path.find('\0') != std::string::npos) {
    throw RunError(shown + "il nome contiene un carattere NUL.");
  }
  // Without O_NONBLOCK, opening a FIFO that nobody writes waits for ever.
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw RunError(shown + "impossibile aprirlo (" +
                   (error == ENOENT  ? std::string("il file non esiste")
                    : error == ENXIO ? std::string("è un socket, non un file")
                                     : SystemReason(error)) +
                   ").");
  }
  FdReader reader(fd, shown);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    throw RunError(shown + "impossibile leggerlo (" + SystemReason(errno) +
                   ").");
  }
  if (S_ISDIR(info.st_mode)) {
    throw RunError(shown + "è una cartella, non un file.");
  }
  if (!S_ISREG(info.st_mode)) {
    throw RunError(shown +
                   (S_ISFIFO(info.st_mode)
                        ? "è una FIFO (pipe con nome), non un file normale."
                        : "è un dispositivo, non un file normale."));
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::istream in(&reader);
  in.exceptions(std::ios::badbit);
  OpenedRegister opened;
  opened.cards = CardRegister::Read(in, path);
  // The cards as the register's own lines write them, in the file's order:
  // the same cards saved again another way (by a spreadsheet, with ';')
  // are the same register.
  Sha256 hash;
  std::string line;
  for (const RegisterEntry& entry : opened.cards.entries()) {
    line = RegisterLine(entry);
    hash.Update(line);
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
