// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/logo_image.h"

#include <zlib.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/message.h"
#include "common/run_error.h"
#include "common/safe_file.h"
#include "common/shown_value.h"
#include "printing/card_sheet_layout.h"

namespace cartelle {
namespace {

// An image embedded in an SVG drawing is decoded whole by the renderer:
// beyond this many pixels it would cost more memory than a logo deserves.
constexpr qint64 kMaxEmbeddedPixels = 16 * 1024 * 1024;
// A raster logo is decoded whole before it is scaled down.
constexpr qint64 kMaxRasterPixels = 25 * 1000 * 1000;

std::string Quoted(const QString& text) {
  return QuotedValue(text.toStdString(), 60);
}

bool IsGzip(const QByteArray& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// An .svgz drawing uncompressed, held to kMaxSvgBytes however well it
// compresses; nullopt for data that is no gzip stream or grows beyond.
std::optional<QByteArray> Gunzip(const QByteArray& packed) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  QByteArray out;
  stream.next_in =
      reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
  stream.avail_in = static_cast<uInt>(packed.size());
  char block[65536];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(block);
    stream.avail_out = sizeof block;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(block, static_cast<qsizetype>(sizeof block - stream.avail_out));
    if (static_cast<size_t>(out.size()) > kMaxSvgBytes) {
      status = Z_MEM_ERROR;
      break;
    }
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// Why the image embedded in a data: URI would not be drawn as the plain
// picture it says it is: "" for a PNG or JPEG image of a size fit for a
// logo. Decoded as the renderer decodes it, from the last "base64," on and
// by its content, whatever type the URI names: an SVG drawing inside would
// be rendered in turn, with whatever it names.
std::string EmbeddedImageProblem(const QString& uri) {
  const qsizetype at = uri.lastIndexOf(QStringLiteral("base64,"));
  if (at < 0) return Message("un'immagine incorporata senza base64");
  QByteArray data = QByteArray::fromBase64(uri.mid(at + 7).toLatin1());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format != "png" && format != "jpeg") {
    return Message("un'immagine incorporata che non è PNG né JPEG");
  }
  const QSize size = reader.size();
  if (!size.isValid()) {
    return Message("un'immagine incorporata che non si legge");
  }
  if (qint64{size.width()} * size.height() > kMaxEmbeddedPixels) {
    return Message(
        "un'immagine incorporata di {}x{} pixel, troppo grande per un logo",
        std::to_string(size.width()), std::to_string(size.height()));
  }
  return {};
}

// Why `uri`, named by an `href` of `element`, would be read from outside the
// drawing: "" for a part of the drawing itself ("#id"), and for a PNG or
// JPEG image embedded whole in an <image>. Taken exactly as written, as the
// renderer takes it: " data:" or "DATA:" would be a file's name to it.
std::string HrefProblem(const QString& element, const QString& uri) {
  if (element == u"image") {
    static const QRegularExpression embedded(
        QStringLiteral("^data:image/(png|jpeg|jpg);"));
    if (!embedded.match(uri).hasMatch()) {
      return Message("l'immagine {}", Quoted(uri));
    }
    return EmbeddedImageProblem(uri);
  }
  if (uri.startsWith(u'#')) return {};
  return Message("il riferimento {}", Quoted(uri));
}

// The first url(...) or @import in CSS or in an attribute's value that
// points outside the drawing; "" when there is none.
std::string CssProblem(const QString& text) {
  if (text.contains(QStringLiteral("@import"), Qt::CaseInsensitive)) {
    return Message("un foglio di stile esterno (@import)");
  }
  static const QRegularExpression url(
      QStringLiteral("url\\s*\\(\\s*['\"]?\\s*([^)'\"]*)"),
      QRegularExpression::CaseInsensitiveOption);
  for (auto it = url.globalMatch(text); it.hasNext();) {
    const QString target = it.next().captured(1).trimmed();
    if (!target.startsWith(u'#')) {
      return Message("il riferimento {}", Quoted(target));
    }
  }
  return {};
}

// A size for the raster of a logo of `aspect`: kLogoPixels high, or less
// where kLogoLongest across would not hold it.
QSize RasterSize(double aspect) {
  double width = kLogoPixels * aspect;
  double height = kLogoPixels;
  if (width > kLogoLongest) {
    width = kLogoLongest;
    height = kLogoLongest / aspect;
  }
  return QSize(std::max(1, static_cast<int>(std::lround(width))),
               std::max(1, static_cast<int>(std::lround(height))));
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

void CheckFits(double aspect, const std::string& shown) {
  const std::string problem = LogoFitProblem(aspect, shown);
  if (!problem.empty()) throw RunError(problem);
}

bool NamedSvg(const std::string& path) {
  const QString name = QString::fromStdString(path);
  return name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
         name.endsWith(QStringLiteral(".svgz"), Qt::CaseInsensitive);
}

// The checks of ReadLogo for an SVG drawing, on its bytes.
void CheckSvg(CheckedLogo& logo, const std::string& shown) {
  if (IsGzip(logo.bytes)) {
    const std::optional<QByteArray> plain = Gunzip(logo.bytes);
    if (!plain) {
      throw RunError(Message(
          "Il logo {} non si legge come SVG compresso, o è più grande di {} "
          "MiB una volta aperto.",
          shown, std::to_string(kMaxSvgBytes / (1024 * 1024))));
    }
    logo.bytes = *plain;
  }
  if (static_cast<size_t>(logo.bytes.size()) > kMaxSvgBytes) {
    throw RunError(Message(
        "Il logo {} è un disegno SVG più grande di {} MiB, troppo per un logo.",
        shown, std::to_string(kMaxSvgBytes / (1024 * 1024))));
  }
  // Checked before the renderer sees a byte: the renderer would read every
  // file the drawing names, and block on a FIFO.
  const std::string reference = SvgOutsideReference(logo.bytes);
  if (!reference.empty()) {
    throw RunError(
        Message("Il logo {} non viene stampato: contiene {}, e un logo deve "
                "disegnare solo se stesso (le immagini vanno incorporate come "
                "data:).",
                shown, reference));
  }
  const QSvgRenderer svg(logo.bytes);
  if (!svg.isValid()) {
    throw RunError(Message("Il logo {} non si legge come disegno SVG.", shown));
  }
  QSizeF size = svg.defaultSize();
  if (size.isEmpty()) size = svg.viewBoxF().size();
  logo.aspect = size.isEmpty() ? 1.0 : size.width() / size.height();
  CheckFits(logo.aspect, shown);
}

// The checks of ReadLogo for a raster image, which is decoded here once.
void CheckRaster(CheckedLogo& logo, const std::string& shown) {
  QBuffer buffer(&logo.bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() &&
      qint64{size.width()} * size.height() > kMaxRasterPixels) {
    throw RunError(Message(
        "Il logo {} è di {}x{} pixel, troppi per un logo: ne bastano {} sul "
        "lato lungo.",
        shown, std::to_string(size.width()), std::to_string(size.height()),
        std::to_string(kLogoLongest)));
  }
  // A shape the header cannot hold either way round (EXIF may turn it) is
  // refused before a pixel is decoded.
  if (size.isValid()) {
    const double aspect = static_cast<double>(size.width()) / size.height();
    if (!LogoFitProblem(aspect, shown).empty() &&
        !LogoFitProblem(1.0 / aspect, shown).empty()) {
      CheckFits(aspect, shown);
    }
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    throw RunError(Message(
        "Il logo {} non si legge come immagine ({}): servono PNG, JPEG o SVG.",
        shown, ShownValue(reader.errorString().toStdString())));
  }
  // The aspect as printed, after any turn the photograph's EXIF asks for.
  logo.aspect = static_cast<double>(image.width()) / image.height();
  CheckFits(logo.aspect, shown);
  const QSize pixels = RasterSize(logo.aspect);
  logo.raster = OnWhite(image.width() > pixels.width()
                            ? image.scaled(pixels, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation)
                            : image);
  logo.bytes.clear();
}

}  // namespace

std::string SvgOutsideReference(const QByteArray& svg) {
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::DTD:
        if (!xml.entityDeclarations().isEmpty() ||
            !xml.notationDeclarations().isEmpty() ||
            xml.text().contains(QStringLiteral("<!ENTITY"))) {
          return Message("un DOCTYPE che dichiara entità");
        }
        break;
      case QXmlStreamReader::EntityReference:
        return Message("l'entità {}", Quoted(xml.name().toString()));
      case QXmlStreamReader::ProcessingInstruction:
        if (xml.processingInstructionTarget().compare(
                QStringLiteral("xml-stylesheet"), Qt::CaseInsensitive) == 0) {
          return Message("un foglio di stile esterno ({})",
                         Quoted(xml.processingInstructionData().toString()));
        }
        break;
      case QXmlStreamReader::StartElement: {
        const QString element = xml.name().toString();
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
          std::string problem =
              attribute.name() == u"href"
                  ? HrefProblem(element, attribute.value().toString())
                  : CssProblem(attribute.value().toString());
          if (!problem.empty()) return problem;
        }
        break;
      }
      case QXmlStreamReader::Characters: {
        std::string problem = CssProblem(xml.text().toString());
        if (!problem.empty()) return problem;
        break;
      }
      default:
        break;
    }
  }
  if (xml.hasError()) {
    return Message("un errore alla riga {} ({})",
                   std::to_string(xml.lineNumber()),
                   ShownValue(xml.errorString().toStdString()));
  }
  return {};
}

CheckedLogo ReadLogo(const std::string& path) {
  const std::optional<std::string> text = ReadOwnFile(path, kMaxLogoBytes);
  if (!text) {
    throw RunError(
        Message("Il logo {} non c'è, o non è un file.", QuotedValue(path)));
  }
  return CheckLogoBytes(
      QByteArray(text->data(), static_cast<qsizetype>(text->size())),
      NamedSvg(path), path);
}

CheckedLogo CheckLogoBytes(QByteArray bytes, bool named_svg,
                           const std::string& path) {
  const std::string shown = QuotedValue(path);
  CheckedLogo logo;
  logo.bytes = std::move(bytes);
  QBuffer buffer(&logo.bytes);
  buffer.open(QIODevice::ReadOnly);
  // By its content too: an SVG drawing named logo.png is still one.
  logo.svg = named_svg || IsGzip(logo.bytes) ||
             QImageReader::imageFormat(&buffer).startsWith("svg");
  buffer.close();
  if (logo.svg) {
    CheckSvg(logo, shown);
  } else {
    CheckRaster(logo, shown);
  }
  return logo;
}

QImage LogoRaster(const CheckedLogo& logo) {
  if (!logo.svg) return logo.raster;
  QSvgRenderer svg(logo.bytes);
  QImage image(RasterSize(logo.aspect), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  return image;
}

QImage LoadLogoImage(const std::string& path) {
  return LogoRaster(ReadLogo(path));
}

}  // namespace cartelle
