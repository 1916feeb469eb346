// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "support/pdf_reader.h"

#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace cartelle::pdf_test {
namespace {

// Reads PDFs back by running poppler's command-line tools in a shell and parsing what they print.
// Text and font queries parse that output line by line, while rendering takes a binary image whose
// pixels PageImage then answers questions about. All of them go through Run, which turns a failed
// command into an exception, and paths are shell-quoted first. Poppler reports points, 72 to the
// inch, so a length of 72 becomes 254 page units.
constexpr double kUnitsPerPoint = 254.0 / 72.0;
constexpr int kMidGrey = 128;

// A single quote can't be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The standard output of `command`; throws when it fails.
std::string Run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"),
                                             pclose);
  if (!pipe) throw std::runtime_error("cannot run: " + command);
  std::string output;
  char buffer[1 << 16];
  size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) {
    // Appended by length, since image data may hold zero bytes.
    output.append(buffer, read);
  }
  // Releasing the pipe first keeps the unique_ptr from closing it a second time. A command the
  // shell cannot find also shows up here, as a nonzero status.
  if (pclose(pipe.release()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
  return output;
}

// The ampersand entity comes last in the table, so "&amp;lt;" ends as the text "&lt;" and is not
// decoded twice into "<".
std::string DecodeEntities(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
      {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    // The search resumes after the character just put in, so a decoded "&" never starts another
    // match.
    for (size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  return text;
}

}  // namespace

std::vector<PdfPage> ReadPdfText(const std::string& pdf_path) {
  const std::string xhtml =
      Run("pdftotext -bbox " + ShellQuoted(pdf_path) + " - 2>/dev/null");
  static const std::regex kPage(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  static const std::regex kWord(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" )re"
      R"re(yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfPage> pages;
  std::istringstream lines(xhtml);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, match, kPage)) {
      pages.push_back({std::stod(match[1]) * kUnitsPerPoint,
                       std::stod(match[2]) * kUnitsPerPoint,
                       {}});
    } else if (std::regex_search(line, match, kWord) && !pages.empty()) {
      pages.back().words.push_back({DecodeEntities(match[5]),
                                    std::stod(match[1]) * kUnitsPerPoint,
                                    std::stod(match[2]) * kUnitsPerPoint,
                                    std::stod(match[3]) * kUnitsPerPoint,
                                    std::stod(match[4]) * kUnitsPerPoint});
    }
  }
  return pages;
}

std::vector<std::string> ReadPdfFonts(const std::string& pdf_path) {
  std::istringstream lines(Run("pdffonts " + ShellQuoted(pdf_path)));
  std::vector<std::string> fonts;
  std::string line;
  // Two heading lines, then one font a line, its name first.
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::string name = line.substr(0, line.find(' '));
    // A subset font is listed with six characters and a plus, as in "ABCDEF+Name"; erasing seven
    // leaves "Name".
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
    if (!name.empty()) fonts.push_back(name);
  }
  return fonts;
}

PageImage::PageImage(int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

int PageImage::Gray(int x, int y) const {
  // This check lets callers pass rectangles that reach over the edge: the part outside counts as
  // blank, so AllDark fails there.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 255;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

int PageImage::DarkPixels(int x1, int y1, int x2, int y2) const {
  int dark = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) dark += Gray(x, y) < kMidGrey;
  }
  return dark;
}

bool PageImage::AllDark(int x1, int y1, int x2, int y2) const {
  // Both corners are included, hence the + 1: x 10 to 12 and y 5 to 6 make 3 * 2 = 6 pixels.
  return DarkPixels(x1, y1, x2, y2) == (x2 - x1 + 1) * (y2 - y1 + 1);
}

bool PageImage::AllBlank(int x1, int y1, int x2, int y2) const {
  return DarkPixels(x1, y1, x2, y2) == 0;
}

PageImage RenderPdfPage(const std::string& pdf_path, int page,
                        int dots_per_inch) {
  const std::string number = std::to_string(page);
  const std::string pgm =
      Run("pdftoppm -gray -r " + std::to_string(dots_per_inch) + " -f " +
          number + " -l " + number + " " + ShellQuoted(pdf_path));
  // Binary PGM: "P5", width, height, maximum value, one whitespace, pixels.
  std::istringstream header(pgm);
  std::string magic;
  int width = 0;
  int height = 0;
  int max_value = 0;
  header >> magic >> width >> height >> max_value;
  if (magic != "P5" || max_value != 255 || width <= 0 || height <= 0) {
    throw std::runtime_error("not a grey image: " + pdf_path);
  }
  // Reading the maximum value stops at the whitespace after it, and + 1 skips just that byte. With
  // "P5\n2 3\n255\n" the position is 10 and the pixels start at 11. Skipping more whitespace could
  // swallow pixels that have the same byte values.
  const size_t start = static_cast<size_t>(header.tellg()) + 1;
  const size_t size = static_cast<size_t>(width) * height;
  // Checked before the copy, whose iterators would otherwise run past the end of the output.
  if (pgm.size() < start + size) {
    throw std::runtime_error("short image: " + pdf_path);
  }
  return PageImage(
      width, height,
      std::vector<uint8_t>(pgm.begin() + start, pgm.begin() + start + size));
}

}  // namespace cartelle::pdf_test
