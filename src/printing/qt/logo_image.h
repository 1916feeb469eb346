// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

namespace cartelle {

// The image of a logo as the cards print it: opaque on white, no more than
// kLogoPixels high and kLogoLongest wide, however large the file's, so that
// a job holds one small image whatever it was given.
inline constexpr int kLogoPixels = 300;
inline constexpr int kLogoLongest = 4096;

// The largest logo file read, in bytes, and the largest SVG drawing once
// uncompressed: the renderer holds some twenty times a drawing's size, so
// that a drawing of 4 MiB stays well under 200 MB.
inline constexpr size_t kMaxLogoBytes = 16 * 1024 * 1024;
inline constexpr size_t kMaxSvgBytes = 4 * 1024 * 1024;

// A logo file read once and found fit to print, for any writer to draw:
// the bytes it was checked on, so that nothing is read again between the
// check and the drawing.
struct CheckedLogo {
  bool svg = false;     // an SVG drawing, else a raster image
  QByteArray bytes;     // the SVG drawing, uncompressed; empty for a raster
  QImage raster;        // a raster image as the cards print it; null for SVG
  double aspect = 1.0;  // width over height, within what the header holds
};

// Reads the PNG, JPEG or SVG file at `path` without blocking (a FIFO or a
// device is refused, not opened for good) and checks it: an SVG that names
// anything outside itself (an image that is not embedded as data:, a link,
// an external entity or stylesheet), a DOCTYPE that declares entities, an
// aspect the header cannot hold, a missing file or one that no reader takes
// throw RunError naming it, before anything is drawn.
CheckedLogo ReadLogo(const std::string& path);

// The checks of ReadLogo on a logo's bytes, already read: `named_svg` when
// its name ends in .svg or .svgz, `path` for the messages.
CheckedLogo CheckLogoBytes(QByteArray bytes, bool named_svg,
                           const std::string& path);

// Why the SVG drawing `svg` cannot be drawn without reading something else:
// "" when it names nothing outside itself; else the reference, quoted, in
// the language of the messages ("l'immagine \"../foto.png\"", "l'entità
// esterna ..."), or why the drawing does not read as XML. Same-document
// references ("#sfumatura") read nothing else and pass.
std::string SvgOutsideReference(const QByteArray& svg);

// The checked logo as the cards print it (see kLogoPixels): an SVG drawing
// rendered at that size.
QImage LogoRaster(const CheckedLogo& logo);

// ReadLogo, then LogoRaster: the one way the command, the window and the
// print jobs load a logo.
QImage LoadLogoImage(const std::string& path);

}  // namespace cartelle
