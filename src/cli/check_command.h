// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <istream>
#include <ostream>

#include "cli/cli_options.h"

namespace cartelle {

// Runs a winners check: reads the drawn numbers (from `in` when they are
// "-"), the register, and writes the CSV of the prizes won to `out`:
//   premio,estrazione,numero,cartelle
//   cinquina,23,45,12 40
// one line per prize reached, in prize order, lines ending in CRLF. Errors go
// to `err` as one line each, and nothing to `out`. Returns the exit status:
// 0 done, 1 a register that cannot be read or is malformed, or output that
// cannot be written, 2 drawn numbers that cannot be used.
int RunCheck(const CheckOptions& check, std::istream& in, std::ostream& out,
             std::ostream& err);

}  // namespace cartelle
