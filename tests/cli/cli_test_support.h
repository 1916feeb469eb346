#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace cartelle::testing {

struct ProgramResult {
  int status = -1;  // the exit status; -1 when the program did not exit
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` (found on PATH when it has no "/") with `args`, no standard
// input, and without the variables that tell it about a display or a runtime
// directory, as on a machine with no desktop session. A positive
// `interrupt_after` sends it SIGINT after that long, as Ctrl-C would.
ProgramResult RunProgram(
    const std::string& program, const std::vector<std::string>& args,
    std::chrono::milliseconds interrupt_after = std::chrono::milliseconds(0));

// A word of a PDF page as pdftotext -bbox reads it, in page units (tenths of
// a millimetre from the page's top left corner).
struct PdfWord {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::string text;  // UTF-8
};

struct PdfPage {
  double width = 0, height = 0;  // page units
  std::vector<PdfWord> words;
};

// Every page of the PDF file at `path`, with its words.
std::vector<PdfPage> ReadPdfWords(const std::string& path);

// One page rendered in grey at 254 dots per inch, one pixel per page unit.
struct GrayPage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row, 0 black, 255 white
  uint8_t At(int x, int y) const { return pixels[y * width + x]; }
};

// Page `page` (from 1) of the PDF file at `path`.
GrayPage RenderPdfPage(const std::string& path, int page);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The names of the entries in the directory, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

}  // namespace cartelle::testing

namespace cartelle::testing {

// The words that one card put on its page: its numbers and its header.
struct PrintedCard {
  int strip = 0;  // 0, 1 or 2 from the top of the page
  std::vector<PdfWord> numbers;
  std::vector<PdfWord> header_words;
  std::string Header() const;  // the header's words joined by blanks
};

// The cards on `page`, from the top; a strip with no word has no card.
std::vector<PrintedCard> CardsOnPage(const PdfPage& page);

// The horizontal centre of a number as drawn, " 42" with its leading blank,
// from the box of its digits alone. In the default face (Times New Roman, or
// its metric twin Liberation Serif) a blank is half as wide as a digit.
double DrawnCentre(const PdfWord& number);

// Checks that `card` is a well-formed card at its place: 15 numbers from 1 to
// 90, none twice, five to a row, each centred on its decade's column at
// x 235 + 200c, the rows 235 units apart and, when `first_row_top` is not
// negative, the top of the first row at that y. Tolerance 2 units (0.2 mm).
void ExpectCardLayout(const PrintedCard& card, double first_row_top);

}  // namespace cartelle::testing
