// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cartelle {

// Numbers drawn as a user types them, or the reason they cannot be used.
struct DrawnNumbers {
  std::vector<int> numbers;  // in the order drawn, each 1 to 90, none twice
  std::string error;         // one sentence; empty when fine
};

// Reads numbers separated by blanks (spaces, tabs, line ends) or commas, in
// the order drawn. A token that is not a whole number, a number outside 1 to
// 90 and a number drawn twice are errors that name the token; an empty text
// is no draw yet, and no error.
DrawnNumbers ParseDrawnNumbers(std::string_view text);

}  // namespace cartelle
