// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/system_reason.h"

#include <cerrno>
#include <cstring>

#include "common/message.h"

namespace cartelle {

// Maps an errno value to a phrase without a final stop, since callers set it inside a longer
// sentence, as user_file.cc does between a folder's name and the consequence. Codes that come to
// the same thing for the user share one phrase, and any code without a case falls through to the
// default.
std::string SystemReason(int error_number) {
  switch (error_number) {
    case ENOENT:
      return Message("cartella o file inesistente");
    case EACCES:
    case EPERM:
      return Message("permesso negato");
    case ENOSPC:
      return Message("disco pieno");
    case EDQUOT:
      return Message("spazio del disco esaurito (quota)");
    case ENAMETOOLONG:
      return Message("nome troppo lungo");
    case EISDIR:
      return Message("è una cartella");
    case ENOTDIR:
      return Message("una parte del percorso non è una cartella");
    case EROFS:
      return Message("disco in sola lettura");
    case ELOOP:
      return Message("troppi collegamenti simbolici");
    case EIO:
      return Message("errore del disco");
    case EFBIG:  // the process's file size limit (ulimit -f), or the disk's
      return Message("supera il limite di dimensione dei file");
    // EMFILE is the process's own limit on open files, ENFILE the whole system's; the phrase does
    // not tell them apart.
    case EMFILE:
    case ENFILE:
      return Message("troppi file aperti");
    case EPIPE:
      return Message("chi legge ha chiuso l'uscita");
    case ETXTBSY:
    case EBUSY:
      return Message("file in uso");
    default:
      // Only this branch shows the number, so that an error without a phrase can still be
      // identified.
      return Message("errore di sistema {} ({})", std::to_string(error_number),
                     std::strerror(error_number));
  }
}

}  // namespace cartelle
