// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// A logo draws only itself: what an SVG drawing names outside itself, and
// a shape the header cannot hold, refuse it before anything is drawn.

#include "printing/qt/logo_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "common/run_error.h"

namespace cartelle {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

constexpr char kOpen[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"20\">";

std::string Drawing(const std::string& inside) {
  return kOpen + inside + "</svg>";
}

// A 2x1 PNG as an embedded data: URI.
std::string EmbeddedPng() {
  QImage image(2, 1, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + png.toBase64().toStdString();
}

void Write(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST(SvgOutsideReference, NamesWhatTheDrawingWouldReadFromElsewhere) {
  struct Case {
    std::string svg;
    std::string found;  // "" when the drawing reads nothing else
  };
  const Case cases[] = {
      {Drawing("<image xlink:href=\"../private/photo.png\" width=\"4\"/>"),
       "l'immagine \"../private/photo.png\""},
      {Drawing("<image href=\"/etc/ssl/photo.jpg\"/>"),
       "l'immagine \"/etc/ssl/photo.jpg\""},
      {Drawing("<image xlink:href=\"file:///home/a/b.png\"/>"),
       "l'immagine \"file:///home/a/b.png\""},
      {Drawing("<image xlink:href=\"data:image/svg+xml;base64,PHN2Zy8+\"/>"),
       "l'immagine \"data:image/svg+xml"},
      {Drawing("<image xlink:href=\"#part\"/>"), "l'immagine \"#part\""},
      // Only what the renderer takes for embedded data is embedded.
      {Drawing("<image xlink:href=\" " + EmbeddedPng() + "\"/>"),
       "l'immagine \" data:image/png"},
      {Drawing("<image xlink:href=\"DATA:image/png;base64,AAAA\"/>"),
       "l'immagine \"DATA:image/png"},
      {Drawing("<image xlink:href=\"" + EmbeddedPng() + "base64,PHN2Zy8+\"/>"),
       "un'immagine incorporata che non è PNG né JPEG"},
      {Drawing("<image xlink:href=\"data:image/png;base64," +
               QByteArray(kOpen).append("</svg>").toBase64().toStdString() +
               "\"/>"),
       "un'immagine incorporata che non è PNG né JPEG"},
      {Drawing("<use xlink:href=\"other.svg#logo\"/>"),
       "il riferimento \"other.svg#logo\""},
      {Drawing("<a href=\"https://example.org/\"><rect width=\"4\"/></a>"),
       "il riferimento \"https://example.org/\""},
      {Drawing("<rect fill=\"url(pattern.svg#p)\" width=\"4\"/>"),
       "il riferimento \"pattern.svg#p\""},
      {Drawing("<rect style=\"fill: url( 'x.svg#p' )\" width=\"4\"/>"),
       "il riferimento \"x.svg#p\""},
      {Drawing("<style>@import url(theme.css);</style>"), "@import"},
      {Drawing("<style>rect { fill: url(p.svg#q) }</style>"),
       "il riferimento \"p.svg#q\""},
      {"<?xml-stylesheet type=\"text/css\" href=\"theme.css\"?>" + Drawing(""),
       "un foglio di stile esterno"},
      {"<!DOCTYPE svg [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>" +
           Drawing("<text>&secret;</text>"),
       "un DOCTYPE che dichiara entità"},
      {"<!DOCTYPE svg [<!ENTITY a \"aaaaaaaa\">]>" +
           Drawing("<text>&a;</text>"),
       "un DOCTYPE che dichiara entità"},
      {Drawing("<text>&undeclared;</text>"), "un errore alla riga 1"},
      {Drawing("<rect width=\"4\">"), "un errore alla riga 1"},
      // What reads nothing but the drawing itself.
      {Drawing("<image xlink:href=\"" + EmbeddedPng() +
               "\" width=\"4\" height=\"2\"/>"),
       ""},
      {Drawing("<defs><linearGradient id=\"g\"/><linearGradient id=\"h\" "
               "xlink:href=\"#g\"/></defs><rect fill=\"url(#h)\" width=\"4\" "
               "height=\"2\"/><use href=\"#g\"/>"),
       ""},
      {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">" +
           Drawing("<rect width=\"4\" height=\"2\"/>"),
       ""},
  };
  for (const Case& c : cases) {
    const std::string found =
        SvgOutsideReference(QByteArray::fromStdString(c.svg));
    if (c.found.empty()) {
      EXPECT_EQ(found, "") << c.svg;
    } else {
      EXPECT_THAT(found, HasSubstr(c.found)) << c.svg;
    }
  }
}

// The refusal holds whatever the file is called and however it is packed,
// and it comes before anything is read that the drawing names: a FIFO it
// names would hold the renderer for good.
TEST(ReadLogo, RefusesADrawingThatNamesAnotherFileUnderAnyName) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("photo.png");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const std::string svg =
      Drawing("<image xlink:href=\"" + fifo.toStdString() + "\"/>");
  gzFile packed = gzopen(dir.filePath("logo.svgz").toLocal8Bit(), "wb");
  ASSERT_NE(packed, nullptr);
  gzwrite(packed, svg.data(), static_cast<unsigned>(svg.size()));
  gzclose(packed);
  Write(dir.filePath("logo.svg"), svg);
  Write(dir.filePath("disguised.png"), svg);
  for (const char* name : {"logo.svg", "logo.svgz", "disguised.png"}) {
    SCOPED_TRACE(name);
    EXPECT_THAT([&] { ReadLogo(dir.filePath(name).toStdString()); },
                ThrowsMessage<RunError>(
                    HasSubstr("contiene l'immagine \"" + fifo.toStdString())));
  }
  // The logo itself a FIFO: refused unopened, not waited on.
  EXPECT_THAT([&] { ReadLogo(fifo.toStdString()); },
              ThrowsMessage<RunError>(HasSubstr("photo.png")));
}

// A drawing the renderer would hold in hundreds of megabytes, plain or
// packed, is refused before it is parsed.
TEST(ReadLogo, RefusesADrawingTooLargeForALogo) {
  std::string plain = Drawing("");
  plain.insert(plain.size() - 6, kMaxSvgBytes, ' ');
  EXPECT_THAT(
      [&] { CheckLogoBytes(QByteArray::fromStdString(plain), true, "a.svg"); },
      ThrowsMessage<RunError>(HasSubstr("più grande di 4 MiB")));
  const QByteArray zeros(16 * 1024 * 1024, '\0');
  QByteArray packed(zeros.size() / 100, '\0');
  z_stream stream{};
  ASSERT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY),
            Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  stream.avail_in = static_cast<uInt>(zeros.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  packed.resize(static_cast<qsizetype>(stream.total_out));
  deflateEnd(&stream);
  EXPECT_THAT([&] { CheckLogoBytes(packed, true, "a.svgz"); },
              ThrowsMessage<RunError>(HasSubstr("4 MiB una volta aperto")));
}

// However long or tall a logo, its image stays small: at most kLogoPixels
// high and kLogoLongest wide, with its own shape, or refused when fitted to
// the header it would be thinner than a millimetre.
TEST(ReadLogo, BoundsTheImageOfAnyShapeOrRefusesIt) {
  QTemporaryDir dir;
  struct Case {
    std::string view_box;
    int width;  // pixels of its image; 0 when refused
    int height;
  };
  const Case cases[] = {
      {"0 0 10000 1", 0, 0}, {"0 0 100000 1", 0, 0}, {"0 0 1 10000", 0, 0},
      {"0 0 1 5", 0, 0},     {"0 0 50 1", 4096, 82}, {"0 0 2 1", 600, 300},
      {"0 0 1 4", 75, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view_box);
    const QString path = dir.filePath("logo.svg");
    Write(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" +
                    c.view_box +
                    "\"><rect width=\"100%\" height=\"100%\"/></svg>");
    if (c.width == 0) {
      EXPECT_THAT([&] { LoadLogoImage(path.toStdString()); },
                  ThrowsMessage<RunError>(HasSubstr("più sottile di 1 mm")));
      continue;
    }
    const QImage image = LoadLogoImage(path.toStdString());
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
  }
  // A raster image of the same shape as the longest refused drawing.
  QImage strip(20000, 2, QImage::Format_RGB32);
  strip.fill(Qt::black);
  ASSERT_TRUE(strip.save(dir.filePath("strip.png")));
  EXPECT_THAT([&] { LoadLogoImage(dir.filePath("strip.png").toStdString()); },
              ThrowsMessage<RunError>(HasSubstr("10000 volte più largo")));
}

}  // namespace
}  // namespace cartelle
