// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cartelle {

// The text of `program --version`, ending in a newline:
// "cartelle-cli (Generatore Cartelle Tombola) 1.0.0".
std::string VersionText(std::string_view program);

// Writes the text of --help or --version whole to standard output: 0, or 1
// after a line on standard error when standard output does not take it (a
// full disk, a closed pipe), as for any other output of the programs.
int WriteProgramText(std::string_view program, std::string_view text);

// The options a window program answers without opening its window, and so
// without a display: --help or -h prints `usage`, --version the version.
// Their exit status when one of them is among the arguments (the first of
// them counts); nothing when the window is to open.
std::optional<int> AnswerTextOption(int argc, const char* const argv[],
                                    std::string_view program,
                                    std::string_view usage);

}  // namespace cartelle
