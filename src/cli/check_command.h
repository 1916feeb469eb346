// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <ostream>

#include "cli/cli_options.h"

namespace cartelle {

// Runs a winners check: reads the drawn numbers (from the file descriptor
// `in` when they are "-"), the register, and writes the CSV of the prizes
// won to `out`:
//   premio,estrazione,numero,cartelle
//   cinquina,23,45,12 40
// one line per prize reached, in prize order, lines ending in CRLF (with a
// pot, --price or --shares, a column "importi" more: what each of the cards
// takes, "33.34 33.33 33.33", the cents over to the lowest serial); only
// the sold cards compete, and a tombolino line follows the tombola's when
// it is played. With a claim it writes instead the one sentence of
// JudgeClaim, and a line end: in English under an English locale
// (ProcessLanguage), else in Italian. Errors go to `err` as one line each, and
// nothing to `out`. Returns the exit status: 0 done (with a claim: the
// claim wins), 1 a register that cannot be read or is malformed, numbers
// that cannot be read, output that cannot be written or memory that runs
// out, 2 drawn numbers that cannot be used or sold cards the register
// lacks, kClaimRefusedStatus a claim that does not win.
int RunCheck(const CheckOptions& check, int in, std::ostream& out,
             std::ostream& err);

}  // namespace cartelle
