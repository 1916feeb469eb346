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
// build folder. A folder that does not exist is left out, and so is the
// user's when another user could change what it holds (see user_file.h):
// `warnings` then gets one sentence saying so.
std::vector<std::string> LayoutFolders(std::vector<std::string>* warnings);

// Every layout there is: "classica" first, always the built-in ClassicLayout
// value, then the rest by name. A user's layout hides a program's of the same
// name. A user's file that cannot be read or parsed is left out with one
// sentence in `warnings` naming it and why (its line, for a fault in it),
// and every other layout stays; a program's own file that does not parse
// throws RunError, naming it.
std::vector<SheetLayout> AvailableLayouts(
    std::vector<std::string>* warnings = nullptr);

// The layout `name_or_path` stands for: a path when it holds a "/" or ends
// in ".impaginazione", read as a layout file; otherwise the name of one of
// AvailableLayouts, whose file, if broken, throws RunError naming it. An
// unknown name throws RunError saying so and listing the names there are.
SheetLayout FindLayout(const std::string& name_or_path,
                       std::vector<std::string>* warnings = nullptr);

}  // namespace cartelle
