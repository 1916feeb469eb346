// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/board_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <optional>

#include "common/message.h"
#include "common/run_error.h"
#include "common/safe_file.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

// Why the folder `folder`, or one above it, may be changed by someone other
// than the user, who could then put any file, FIFO or link in the settings'
// place; "" when none can.
std::string FolderFault(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);;
       slash = folder.find('/', slash + 1)) {
    const bool last = slash == std::string::npos;
    const std::string here = last ? folder : folder.substr(0, slash);
    const int fd = OpenFolder(here, false);
    if (fd < 0) return "";  // nothing there yet: Qt makes it, 0700
    struct stat info {};
    const bool known = fstat(fd, &info) == 0;
    close(fd);
    if (!known) {
      return Message("non si può esaminare la cartella {}", QuotedValue(here));
    }
    const bool owner_ok =
        info.st_uid == geteuid() || (!last && info.st_uid == 0);
    const bool others_write =
        last ? (info.st_mode & 022) != 0
             : (info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0;
    if (!owner_ok) {
      return Message("la cartella {} è di un altro utente", QuotedValue(here));
    }
    if (others_write) {
      return Message("la cartella {} può essere scritta da altri utenti",
                     QuotedValue(here));
    }
    if (last) return "";
  }
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

SettingsFileCheck CheckSettingsFile(const std::string& path) {
  SettingsFileCheck check;
  const size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == 0) {
    check.fault =
        Message("Le impostazioni {} non sono in una cartella dell'utente.",
                QuotedValue(path));
    return check;
  }
  const std::string folder = path.substr(0, slash);
  if (const std::string fault = FolderFault(folder); !fault.empty()) {
    check.fault = Message("Le impostazioni {} non si leggono: {}.",
                          QuotedValue(path), fault);
    return check;
  }
  try {
    ReadOwnFile(path, kMaxSettingsFile);
    return check;
  } catch (const RunError& error) {
    // A file the board cannot read is set aside below, and the board starts
    // with its defaults.
    check.fault = error.what();
  }
  const std::string stem =
      path.substr(slash + 1) + ".messo-da-parte-" + Timestamp();
  try {
    for (int n = 1; n < 100; ++n) {
      const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
      if (RenameBeside(path, name)) {
        check.set_aside = folder + "/" + name;
        break;
      }
    }
  } catch (const RunError&) {
    // Left where it is: the board keeps its settings elsewhere, and the
    // fault already says what is wrong with the file.
  }
  return check;
}

}  // namespace cartelle
