// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace cartelle {

// One board per saved game: two boards on one game would each save their
// own draws over the other's. The board that starts first holds a lock on
// "<saved game>.lock", a file beside the game (made 0600 in the game's
// folder, by the same rules as the game), for as long as the GameLock
// lives. The lock is the kernel's (flock), so it goes with the process
// however the process ends, kill -9 included: no lock left behind ever
// blocks the next start. The file itself stays, and holds the holder's
// process id as text, for the one that found it held.
//
//   std::optional<GameLock> lock = GameLock::TryTake(SavedGamePath());
//   if (!lock) { bring GameLock::Holder(path) to the front, or say that the
//                game is already open, and end }
class GameLock {
 public:
  // Takes the lock of the saved game at `saved_game_path` without waiting:
  // nullopt when another GameLock, in this process or another, holds it.
  // Throws RunError when the lock cannot be had at all (a folder that
  // cannot be made, or that OpenGameFolder refuses; a lock file that is a
  // link or not a file); a board then plays on unsaved.
  static std::optional<GameLock> TryTake(const std::string& saved_game_path);

  // The process id written by the holder of the lock of the game at
  // `saved_game_path`; nullopt when none can be read.
  static std::optional<pid_t> Holder(const std::string& saved_game_path);

  GameLock(GameLock&& other) noexcept;
  GameLock& operator=(GameLock&& other) noexcept;
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;
  ~GameLock();  // lets the lock go

 private:
  explicit GameLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace cartelle
