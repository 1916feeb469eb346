// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QImage>
#include <string>

namespace cartelle {

// The image of a logo file, PNG, JPEG or SVG, as the cards print it: opaque
// on white, and no more than kLogoPixels high, however large the file's, so
// that a job holds one small image whatever it was given. An SVG drawing is
// rendered at that height. A file that is missing or that no reader takes
// throws RunError naming it.
inline constexpr int kLogoPixels = 300;

QImage LoadLogoImage(const std::string& path);

}  // namespace cartelle
