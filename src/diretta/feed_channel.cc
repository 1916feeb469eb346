// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "diretta/feed_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/system_reason.h"

namespace cartelle::diretta {

// Opens a Unix stream socket that serves this user alone. The constructor checks the path and its
// folder, removes a stale socket, then binds and listens; Accept hands out connections after
// checking the peer's user; the destructor closes the socket and removes its file. The folder
// check must come before the unlink and the bind, which rely on nobody else being able to change
// the folder.
FeedChannel::FeedChannel(std::string path) : path_(std::move(path)) {
  const std::string shown = QuotedValue(path_);
  sockaddr_un address{};
  // The path must leave room for a closing zero in sun_path. A zero inside it would make the
  // system calls see a shorter path than the one shown in errors.
  if (path_.empty() || path_.size() >= sizeof address.sun_path ||
      path_.find('\0') != std::string::npos) {
    throw RunError(
        Message("Canale {}: non è un percorso di socket valido.", shown));
  }
  const size_t slash = path_.rfind('/');
  // "run/feed" gives "run", "feed" gives ".", and "/feed" gives "/" because at least one character
  // is kept.
  const std::string folder = slash == std::string::npos
                                 ? "."
                                 : path_.substr(0, std::max<size_t>(slash, 1));
  struct stat info {};
  // lstat does not follow a link, so a link to a folder fails the S_ISDIR test below.
  if (lstat(folder.c_str(), &info) != 0) {
    throw RunError(Message("Canale {}: la cartella non c'è ({}).", shown,
                           SystemReason(errno)));
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 077) != 0) {
    throw RunError(
        Message("Canale {}: la cartella deve essere dell'utente e chiusa agli "
                "altri (permessi 0700).",
                shown));
  }
  if (lstat(path_.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode) || info.st_uid != getuid()) {
      throw RunError(Message(
          "Canale {}: c'è già un file che non è un socket nostro.", shown));
    }
    unlink(path_.c_str());
  }
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) {
    throw RunError(Message("Canale {}: {}.", shown, SystemReason(errno)));
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path_.data(), path_.size());
  // bind creates the socket file with the permissions the mask leaves, so group and others get
  // none. The mask belongs to the whole process and is put back at once.
  const mode_t old_mask = umask(077);
  const int bound =
      bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  umask(old_mask);
  if (bound != 0 || listen(fd_, 4) != 0) {
    // errno is saved first because close may change it. The destructor does not run after a throw
    // here, so the descriptor is closed by hand.
    const int error = errno;
    close(fd_);
    fd_ = -1;
    throw RunError(Message("Canale {}: impossibile aprirlo ({}).", shown,
                           SystemReason(error)));
  }
}

FeedChannel::~FeedChannel() {
  if (fd_ >= 0) {
    close(fd_);
    unlink(path_.c_str());
  }
}

int FeedChannel::Accept() {
  const int peer = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return -1;
  ucred credentials{};
  socklen_t length = sizeof credentials;
  // The kernel supplies these credentials, not the peer, so the user id cannot be made up by what
  // the peer sends.
  if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
      credentials.uid != getuid()) {
    close(peer);
    return -1;
  }
  return peer;
}

}  // namespace cartelle::diretta
