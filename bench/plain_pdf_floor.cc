// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The floor of any PDF writer for the cards: the shapes of bench/
// bare_pdf_loop.cc, three cards to an A4 page, written as content streams
// by hand (a standard font, not embedded; one Flate pass at zlib's level 1
// per page) with no print component, no fonts to shape or embed and no card
// generation in between. bench/cli_bench.sh times cartelle-cli against it.
//
//   plain_pdf_floor CARDS FILE

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string buffer;
// Object n starts at byte places[n - 1] of the file, so the size is also the number of the last
// object.
std::vector<long> places;
// Bytes already flushed; with buffer.size() added, the offset in the file of the next byte.
long written = 0;
FILE* file = nullptr;

void Flush() {
  std::fwrite(buffer.data(), 1, buffer.size(), file);
  written += static_cast<long>(buffer.size());
  buffer.clear();
}

// The offset is noted before the text goes in, and noting it is what gives the object its number.
// Objects are thus numbered in the order of the calls.
void Object(const std::string& text) {
  places.push_back(written + static_cast<long>(buffer.size()));
  buffer += std::to_string(places.size()) + " 0 obj\n" + text + "\nendobj\n";
  if (buffer.size() > 65536) Flush();
}

// Adds two objects, the page and right after it its content stream, whose number is known ahead:
// after 3 objects the page is 4 and the stream 5.
void Page(const std::string& content) {
  std::string packed(compressBound(content.size()), '\0');
  // Goes in as the room there is, which compressBound makes enough for any content, and comes out
  // as the packed length.
  uLongf size = packed.size();
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(content.data()), content.size(), 1);
  const size_t page = places.size() + 1;
  Object("<</Type/Page/Parent 2 0 R/Contents " + std::to_string(page + 1) +
         " 0 R>>");
  Object("<</Filter/FlateDecode/Length " + std::to_string(size) +
         ">>\nstream\n" + packed.substr(0, size) + "\nendstream");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s CARTELLE FILE\n", argv[0]);
    return 2;
  }
  const long cards = std::atol(argv[1]);
  file = std::fopen(argv[2], "wb");
  if (file == nullptr) return 1;
  buffer = "%PDF-1.4\n";
  Object("<</Type/Catalog/Pages 2 0 R>>");
  places.push_back(0);  // 2: the page tree, written last
  Object(
      "<</Font<</F1<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"
      "/F2<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>>>");
  std::vector<size_t> pages;
  std::string content;
  char line[128];
  for (long k = 1; k <= cards; ++k) {
    if (k % 3 == 1) {
      if (k > 1) {
        pages.push_back(places.size() + 1);
        Page(content);
      }
      // 0.2834646 is 72 / 254, points in a tenth of a millimetre. The minus and the shift by the
      // page's height put the origin at the top left with y growing downwards; each page's stream
      // has to set this again.
      content = "0.2834646 0 0 -0.2834646 0 841.89 cm\n";
    }
    const double o = 990.0 * ((k - 1) % 3);
    content += "BT\n/F1 84.67 Tf\n";
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 9; ++c) {
        if ((c + r + k) % 9 >= 5) continue;
        const int number = c == 0 ? 1 + r : 10 * c + r + (k % 7);
        // The -1 turns the glyphs upright again on the mirrored page. The text is centred by
        // counting each character, the space included, as half the font size: 42.3 for half of two
        // characters, 63.5 for half of three.
        std::snprintf(line, sizeof line, "1 0 0 -1 %.2f %.2f Tm( %d)Tj\n",
                      235 + 200 * c - (number < 10 ? 42.3 : 63.5),
                      170 + o + 235 * r + 75.0, number);
        content += line;
      }
    }
    std::snprintf(line, sizeof line,
                  "/F2 40.57 Tf 1 0 0 -1 170 %.2f Tm(Tombolata di Natale)Tj\n"
                  "ET\n10 w 150 %.0f 1800 760 re S\n6 w\n",
                  58 + o + 37.6, 50 + o);
    content += line;
    for (int y : {110, 340, 580}) {
      std::snprintf(line, sizeof line, "150 %.0f m 1950 %.0f l S\n", y + o,
                    y + o);
      content += line;
    }
    for (int x = 350; x <= 1950; x += 200) {
      std::snprintf(line, sizeof line, "%d %.0f m %d %.0f l S\n", x, 110 + o, x,
                    810 + o);
      content += line;
    }
  }
  // The loop writes a page only when the next one starts, so the last is still pending here; with
  // no cards it is a blank page.
  pages.push_back(places.size() + 1);
  Page(content);
  // Fills the place kept for object 2. The text is appended by hand, since Object would give it a
  // new number.
  places[1] = written + static_cast<long>(buffer.size());
  buffer +=
      "2 0 obj\n<</Type/Pages/Resources 3 0 R/MediaBox[0 0 595.28 "
      "841.89]/Count " +
      std::to_string(pages.size()) + "/Kids[";
  for (const size_t page : pages) buffer += std::to_string(page) + " 0 R ";
  buffer += "]>>\nendobj\n";
  const long xref = written + static_cast<long>(buffer.size());
  buffer += "xref\n0 " + std::to_string(places.size() + 1) +
            "\n0000000000 65535 f \n";
  for (const long place : places) {
    // A cross-reference entry must be exactly 20 bytes, hence the padded digits and the space
    // before the newline.
    std::snprintf(line, sizeof line, "%010ld 00000 n \n", place);
    buffer += line;
  }
  buffer += "trailer\n<</Size " + std::to_string(places.size() + 1) +
            "/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  Flush();
  return std::fclose(file) == 0 ? 0 : 1;
}
