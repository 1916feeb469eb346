// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

namespace cartelle {

// The reason for a failed system call, in Italian for the common ones
// ("disco pieno", "permesso negato", "cartella inesistente"), so that the
// program's Italian sentences do not end in the C library's English text.
std::string SystemReason(int error_number);

}  // namespace cartelle
