// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/game_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/system_reason.h"
#include "game/saved_game.h"

namespace cartelle {
namespace {

struct LockPlace {
  std::string folder;
  std::string name;
};

LockPlace PlaceOf(const std::string& saved_game_path) {
  const size_t slash = saved_game_path.rfind('/');
  if (slash == std::string::npos) return {".", saved_game_path + ".lock"};
  return {slash == 0 ? "/" : saved_game_path.substr(0, slash),
          saved_game_path.substr(slash + 1) + ".lock"};
}

// The lock file, opened in the game's folder (made if need be) without
// following a link; -1 with `error` set when it cannot be.
int OpenLockFile(const std::string& saved_game_path, bool make, int& error) {
  const LockPlace place = PlaceOf(saved_game_path);
  const int folder = OpenGameFolder(place.folder, make);
  if (folder < 0) {
    error = ENOENT;
    return -1;
  }
  // An O_PATH descriptor does for openat; the file is made only by a
  // board, and only the runner may write it.
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                    (make ? O_CREAT : 0);
  const int fd = openat(folder, place.name.c_str(), flags, 0600);
  error = errno;
  close(folder);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<GameLock> GameLock::TryTake(const std::string& saved_game_path) {
  int error = 0;
  const int fd = OpenLockFile(saved_game_path, true, error);
  const std::string shown = QuotedValue(PlaceOf(saved_game_path).folder + "/" +
                                        PlaceOf(saved_game_path).name);
  if (fd < 0) {
    throw RunError(
        Message("Non riesco ad aprire il blocco della partita {}: {}.", shown,
                error == ELOOP    ? Message("è un collegamento simbolico")
                : error == EINVAL ? Message("non è un file normale")
                                  : SystemReason(error)));
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int failure = errno;
    close(fd);
    if (failure == EWOULDBLOCK) return std::nullopt;
    throw RunError(Message("Non riesco a bloccare la partita {}: {}.", shown,
                           SystemReason(failure)));
  }
  // The holder's id, for a later start to bring it forward. Only a hint:
  // the lock itself is what counts, so a failed write changes nothing.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written =
        pwrite(fd, pid.data(), pid.size(), 0);
  }
  return GameLock(fd);
}

std::optional<pid_t> GameLock::Holder(const std::string& saved_game_path) {
  int error = 0;
  const int fd = OpenLockFile(saved_game_path, false, error);
  if (fd < 0) return std::nullopt;
  char text[32] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  close(fd);
  if (got <= 0) return std::nullopt;
  pid_t pid = 0;
  for (ssize_t i = 0; i < got && text[i] != '\n'; ++i) {
    if (text[i] < '0' || text[i] > '9' || pid > 100'000'000) {
      return std::nullopt;
    }
    pid = pid * 10 + (text[i] - '0');
  }
  if (pid <= 0) return std::nullopt;
  return pid;
}

GameLock::GameLock(GameLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

GameLock& GameLock::operator=(GameLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

GameLock::~GameLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace cartelle
