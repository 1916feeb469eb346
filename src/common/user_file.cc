// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/user_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/message.h"
#include "common/run_error.h"
#include "common/safe_file.h"
#include "common/shown_value.h"
#include "common/system_reason.h"

namespace cartelle {
namespace {

// Decides by owner and write permission whether a folder or file may be used, and hands over a
// file's text only when both pass. ReadUserFile has CheckUserFolder walk down to the file's folder
// first, then reads the file and checks its details. What is missing comes back as false or
// nullopt, while a refusal is thrown as RunError.
bool OwnedByRunnerOrRoot(const struct stat& info) {
  return info.st_uid == 0 || info.st_uid == geteuid();
}

// The folder's details, or nullopt when it is missing.
std::optional<struct stat> FolderDetails(const std::string& folder,
                                         const std::string& consequence) {
  const int fd = OpenFolder(folder, false);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Asked of the open descriptor, so the details are those of the folder opened even if its name
  // is changed meanwhile.
  const bool known = fstat(fd, &info) == 0;
  // Saved before close, which may set errno itself and so change the reason shown.
  const int error = errno;
  close(fd);
  if (!known) {
    throw RunError(Message("Non riesco a esaminare la cartella {}: {}: {}.",
                           QuotedValue(folder), SystemReason(error),
                           consequence));
  }
  return info;
}

// Why a folder is not used: another user's, or one that everyone
// (`by_all`) or other users may write.
std::string FolderRefused(const std::string& folder, const struct stat& info,
                          bool by_all, const std::string& consequence) {
  // Ownership comes first: a folder that is both another user's and open to writing is reported
  // for its owner.
  if (!OwnedByRunnerOrRoot(info)) {
    return Message("La cartella {} è di un altro utente: {}.",
                   QuotedValue(folder), consequence);
  }
  return by_all
             ? Message("La cartella {} può essere scritta da tutti: {}.",
                       QuotedValue(folder), consequence)
             : Message("La cartella {} può essere scritta da altri utenti: {}.",
                       QuotedValue(folder), consequence);
}

// Joins names as text and resolves nothing. If getcwd fails the path stays relative, and
// InUserDataFolder then answers false.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[PATH_MAX];
  if (getcwd(here, sizeof here) == nullptr) return path;
  return std::string(here) + "/" + path;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "x/y/a.txt" gives "x/y"; without its own case,
// "/a.txt" would give an empty name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string UserDataFolder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') {
    return std::string(data_home) + "/cartelle-tombola";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/share/cartelle-tombola";
  }
  return {};
}

bool InUserDataFolder(const std::string& path) {
  const std::string folder = UserDataFolder();
  if (folder.empty()) return false;
  const std::string absolute = Absolute(path);
  // The '/' after the prefix keeps siblings out: "/h/cartelle-tombola2/a" has '2' there. The size
  // test comes first so that this index exists.
  return absolute.size() > folder.size() &&
         absolute.compare(0, folder.size(), folder) == 0 &&
         absolute[folder.size()] == '/';
}

void CheckFoldersAbove(const std::string& folder,
                       const std::string& consequence) {
  const bool absolute = !folder.empty() && folder[0] == '/';
  // For "/a/b/c" this checks "/a", then "/a/b"; the last folder is left to CheckUserFolder. The
  // leading slash is skipped because the name before it is empty.
  for (size_t slash = folder.find('/', absolute ? 1 : 0);
       slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string above = folder.substr(0, slash);
    const std::optional<struct stat> info = FolderDetails(above, consequence);
    if (!info) return;
    // Mode 1777 passes and 0777 does not; the group's write bit is not looked at here.
    const bool open_to_all =
        (info->st_mode & S_IWOTH) != 0 && (info->st_mode & S_ISVTX) == 0;
    if (!OwnedByRunnerOrRoot(*info) || open_to_all) {
      throw RunError(FolderRefused(above, *info, true, consequence));
    }
  }
}

bool CheckUserFolder(const std::string& folder,
                     const std::string& consequence) {
  CheckFoldersAbove(folder, consequence);
  const std::optional<struct stat> info = FolderDetails(folder, consequence);
  if (!info) return false;
  // 022 is the write bit of group and others: 0755 passes, 0775 is refused, and a sticky bit makes
  // no difference here.
  if (!OwnedByRunnerOrRoot(*info) || (info->st_mode & 022) != 0) {
    throw RunError(FolderRefused(folder, *info, false, consequence));
  }
  return true;
}

std::optional<std::string> ReadUserFile(const std::string& path,
                                        size_t max_bytes,
                                        const std::string& consequence) {
  if (!CheckUserFolder(FolderOf(path), consequence)) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text = ReadOwnFile(path, max_bytes, &info);
  // The text is tested first because info describes a file only when one was read.
  if (text && (!OwnedByRunnerOrRoot(info) || (info.st_mode & 022) != 0)) {
    throw RunError(
        !OwnedByRunnerOrRoot(info)
            ? Message("Il file {} è di un altro utente: {}.", QuotedValue(path),
                      consequence)
            : Message("Il file {} può essere scritto da altri utenti: {}.",
                      QuotedValue(path), consequence));
  }
  return text;
}

}  // namespace cartelle
