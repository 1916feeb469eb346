// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as an SVG logo, through the checks every logo
// passes before it is drawn. A refusal is one RunError about the logo;
// what passes has an aspect the header holds, reads no other file (a FIFO
// where the seeds point would hold it) and its image stays within the
// logo's bounds.
#include <sys/stat.h>
#include <unistd.h>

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
  // The run works in a folder of its own beside a FIFO named as the seeds
  // name a picture: a drawing let through that the renderer would read
  // from elsewhere blocks on it, and libFuzzer's timeout reports it.
  static char folder[] = "/tmp/svg_logo_fuzz-XXXXXX";
  if (mkdtemp(folder) != nullptr) {
    const std::string base = folder;
    mkdir((base + "/private").c_str(), 0700);
    mkdir((base + "/logo").c_str(), 0700);
    mkfifo((base + "/private/photo.png").c_str(), 0600);
    if (chdir((base + "/logo").c_str()) != 0) std::abort();
    std::atexit([] {
      const std::string base = folder;
      unlink((base + "/private/photo.png").c_str());
      rmdir((base + "/private").c_str());
      rmdir((base + "/logo").c_str());
      rmdir(folder);
    });
  }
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
