// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/system_reason.h"

#include <cerrno>
#include <cstring>

namespace cartelle {

// Turns an errno value, passed in by the caller rather than read from errno here, into a short
// phrase to end a message with. Codes that mean the same to a user share one phrase, and a code
// without a case falls through to the number with the C library's text.
std::string SystemReason(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "cartella o file inesistente";
    case EACCES:
    case EPERM:
      return "permesso negato";
    case ENOSPC:
      return "disco pieno";
    case EDQUOT:
      return "spazio del disco esaurito (quota)";
    case ENAMETOOLONG:
      return "nome troppo lungo";
    case EISDIR:
      return "è una cartella";
    case ENOTDIR:
      return "una parte del percorso non è una cartella";
    case EROFS:
      return "disco in sola lettura";
    case ELOOP:
      return "troppi collegamenti simbolici";
    case EIO:
      return "errore del disco";
    case EFBIG:  // the process's file size limit (ulimit -f), or the disk's
      return "supera il limite di dimensione dei file";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case EPIPE:
      return "chi legge ha chiuso l'uscita";
    case ETXTBSY:
    case EBUSY:
      return "file in uso";
    default:
      // The number stays in the text because strerror's wording varies with library and locale.
      // Building a std::string copies that wording out of storage a later strerror call may
      // overwrite.
      return std::string("errore di sistema ") + std::to_string(error_number) +
             " (" + std::strerror(error_number) + ")";
  }
}

}  // namespace cartelle
