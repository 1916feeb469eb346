// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace cartelle {

// The user's files that the program reads on its own (layouts, the
// smorfia, the saved game, the board's settings) are read only where no
// other user could have put them or could change them: whoever may write a
// folder on the way could put a file there, or swap a folder for a link to
// another, at any moment. Each function throws RunError with one
// sentence that ends with `consequence` ("... : le impaginazioni lì non
// vengono lette."), so the caller can say what it does without the file.

// The program's folder of the user's data: $XDG_DATA_HOME (an absolute
// value) or else $HOME/.local/share, then /cartelle-tombola; "" when
// neither variable names an absolute folder.
std::string UserDataFolder();

// Whether `path`, by its name made absolute, lies in UserDataFolder().
bool InUserDataFolder(const std::string& path);

// Checks every folder above `folder`: each must belong to the runner or to
// root, and must not be one that everyone may write unless it is sticky
// (where the link rule of safe_file.h follows no one else's links). A
// folder that is missing ends the walk.
void CheckFoldersAbove(const std::string& folder,
                       const std::string& consequence);

// CheckFoldersAbove, and `folder` itself the runner's or root's and written
// by neither its group nor others. False when `folder` is missing.
bool CheckUserFolder(const std::string& folder, const std::string& consequence);

// The text of the file at `path` in a folder that passes CheckUserFolder,
// the file itself the runner's or root's and written by its owner alone;
// read as ReadOwnFile reads (a regular file only, without blocking, no
// longer than `max_bytes`). nullopt when it or its folder is missing.
std::optional<std::string> ReadUserFile(const std::string& path,
                                        size_t max_bytes,
                                        const std::string& consequence);

}  // namespace cartelle
