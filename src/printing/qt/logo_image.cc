// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/logo_image.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

// Loads a logo as an opaque image, by one of two paths chosen from the file name's ending. An SVG
// is rendered straight onto white at kLogoPixels high; anything else is decoded, shrunk if too
// high and then painted over white. Smaller raster images keep their size.
QSize AtMostLogoHigh(QSize size) {
  if (size.height() <= kLogoPixels) return size;
  // 1000 by 600 gives a scale of 0.5 and so 500 by 300; a very narrow image still keeps one pixel
  // of width.
  const double scale = static_cast<double>(kLogoPixels) / size.height();
  return QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
               kLogoPixels);
}

// A logo with holes would go into a PDF as an image and a mask: on a white
// card it is the same image over white.
QImage OnWhite(const QImage& image) {
  QImage opaque(image.size(), QImage::Format_RGB32);
  // A new QImage's pixels are uninitialised, so the white must be there before anything is blended
  // over it.
  opaque.fill(Qt::white);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

}  // namespace

QImage LoadLogoImage(const std::string& path) {
  const QString name = QString::fromStdString(path);
  const std::string shown = "Il logo " + QuotedValue(path);
  if (!QFileInfo(name).isFile()) {
    throw RunError(shown + " non c'è, o non è un file.");
  }
  if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
      name.endsWith(QStringLiteral(".svgz"), Qt::CaseInsensitive)) {
    QSvgRenderer svg(name);
    if (!svg.isValid()) {
      throw RunError(shown + " non si legge come disegno SVG.");
    }
    // Only the proportions of this size matter: 200 by 100 becomes 600 by 300. A drawing that
    // states no size falls back to its view box, then to a square, which also keeps the division
    // below from meeting a zero height.
    QSizeF size = svg.defaultSize();
    if (size.isEmpty()) size = svg.viewBoxF().size();
    if (size.isEmpty()) size = QSizeF(kLogoPixels, kLogoPixels);
    const QSize pixels(
        std::max(1, static_cast<int>(std::lround(size.width() * kLogoPixels /
                                                 size.height()))),
        kLogoPixels);
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    return image;
  }
  QImageReader reader(name);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid()) reader.setScaledSize(AtMostLogoHigh(size));
  const QImage image = reader.read();
  if (image.isNull()) {
    throw RunError(shown + " non si legge come immagine (" +
                   ShownValue(reader.errorString().toStdString()) +
                   "): servono PNG, JPEG o SVG.");
  }
  // The scaled size applies before the reader's rotation, so the height is checked again: 4000 by
  // 3000 is read as 400 by 300, a quarter turn makes it 300 by 400, and this step brings it to 225
  // by 300.
  return OnWhite(image.height() > kLogoPixels
                     ? image.scaled(AtMostLogoHigh(image.size()),
                                    Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation)
                     : image);
}

}  // namespace cartelle
