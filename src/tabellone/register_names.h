// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QString>

namespace cartelle {

// The names the night's registers take, so that a new night never lands on
// the file of an earlier one.

// The register's default: <Documents>/Tombola/registro-AAAA-MM-GG.csv, or the
// first free name with -2, -3... beside it.
QString DefaultRegisterPath();

// The first free name after `path`'s: registro-2.csv, registro-3.csv...
QString NextFreePath(const QString& path);

}  // namespace cartelle
