// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as an SVG logo, through the checks every logo
// passes before it is drawn. A refusal is one RunError about the logo;
// what passes has an aspect the header holds, and its image stays within
// the logo's bounds.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/run_error.h"
#include "fuzz_report.h"
#include "printing/qt/logo_image.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Fonts and painting need an application; it lives for the whole run.
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cartelle::CheckedLogo logo;
  try {
    logo = cartelle::CheckLogoBytes(
        QByteArray(text.data(), static_cast<qsizetype>(size)), true,
        "prova.svg");
  } catch (const cartelle::RunError& error) {
    cartelle::fuzz::Require(
        std::string_view(error.what()).starts_with("Il logo \"prova.svg\" "),
        "a refusal is about the logo", text);
    return 0;
  }
  cartelle::fuzz::Require(logo.aspect <= 60.0 && logo.aspect >= 10.0 / 48.0,
                          "an accepted logo fits the header", text);
  cartelle::fuzz::Require(cartelle::SvgOutsideReference(logo.bytes).empty(),
                          "an accepted drawing names nothing outside itself",
                          text);
  const QImage image = cartelle::LogoRaster(logo);
  cartelle::fuzz::Require(image.width() <= cartelle::kLogoLongest &&
                              image.height() <= cartelle::kLogoPixels,
                          "the image stays within the logo's bounds", text);
  return 0;
}
