// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <vector>

#include "printing/sheet_layout.h"

namespace cartelle {

// The folders layout files (*.impaginazione, see layout_file.h) are found
// in, first to last: the user's own, $XDG_DATA_HOME (else ~/.local/share)
// /cartelle-tombola/impaginazioni; then those that come with the program,
// share/cartelle-tombola/impaginazioni beside its bin/ folder once
// installed, or the source tree's data/layouts for a program run from its
// build folder. A folder that does not exist is left out.
std::vector<std::string> LayoutFolders();

// Every layout there is: "classica" first, always the built-in ClassicLayout
// value, then the rest by name. A user's layout hides a program's of the same
// name. A file that cannot be read or parsed throws RunError, naming it.
std::vector<SheetLayout> AvailableLayouts();

// The layout `name_or_path` stands for: a path when it holds a "/" or ends
// in ".impaginazione", read as a layout file; otherwise the name of one of
// AvailableLayouts. An unknown name throws RunError listing the names.
SheetLayout FindLayout(const std::string& name_or_path);

}  // namespace cartelle
