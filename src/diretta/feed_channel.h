// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

namespace cartelle::diretta {

// The socket the board feeds the night through: a Unix socket in a folder
// that only this user may enter (the user's runtime folder holds it), and
// taken only from a peer of this same user, so that nobody else on the
// machine can tell the page what was drawn.
class FeedChannel {
 public:
  // Checks the folder of `path` (a folder of this user, mode 0700, not a
  // link), replaces a socket of ours left there by a run that ended, and
  // listens; throws RunError.
  explicit FeedChannel(std::string path);
  ~FeedChannel();
  FeedChannel(const FeedChannel&) = delete;
  FeedChannel& operator=(const FeedChannel&) = delete;

  int fd() const { return fd_; }

  // A connection waiting on the socket, when its peer is this user: its
  // descriptor, or -1 (none waiting, or another user's, which is closed).
  int Accept();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace cartelle::diretta
