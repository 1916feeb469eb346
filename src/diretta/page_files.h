// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <vector>

#include "diretta/live_server.h"

namespace cartelle::diretta {

// The page's files, built into the program from src/diretta/pagina, so that
// it serves nothing read from disk.
std::vector<PageFile> PageFiles();

}  // namespace cartelle::diretta
