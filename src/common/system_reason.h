// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

namespace cartelle {

// The reason for a failed system call, in the messages' language (Message):
// the common ones in the program's own words ("disco pieno", "permesso
// negato"), so that an Italian sentence does not end in the C library's
// English text; any other with the library's text beside its number.
std::string SystemReason(int error_number);

}  // namespace cartelle
