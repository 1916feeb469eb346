// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <string>

namespace cartelle {

// The board's settings file
// (~/.config/cartelle-tombola/cartelle-tabellone.conf) is read by Qt, which
// opens it as it finds it and blocks on a FIFO, reads a device for ever, or
// takes in a file of any size. So the board checks it before Qt reads it, by
// the rules of the saved game: a regular file of at most kMaxSettingsFile
// bytes, opened without blocking, in a folder that is the user's and that no
// one else may write, below folders of the user's or root's that others may not
// write (unless sticky).
inline constexpr size_t kMaxSettingsFile = 1 << 20;

struct SettingsFileCheck {
  // Why the file may not be read, one Italian sentence; "" when it may (or
  // when there is none).
  std::string fault;
  // Where a refused file was put aside, beside itself; "" when it stayed
  // where it was, because its folder is not the user's to change: the board
  // must then keep its settings elsewhere.
  std::string set_aside;
};

// Checks the settings file at `path` (absolute), and puts a file that is
// refused in a folder of the user's aside as "<name>.messo-da-parte-<date>-
// <time>", so that the board starts with its defaults and saves them there.
SettingsFileCheck CheckSettingsFile(const std::string& path);

}  // namespace cartelle
