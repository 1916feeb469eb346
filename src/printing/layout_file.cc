// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/layout_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>

#include "common/message.h"
#include "common/run_error.h"
#include "common/safe_file.h"
#include "common/shown_value.h"
#include "common/user_file.h"
#include "common/whole_number.h"
#include "printing/card_sheet_layout.h"

namespace cartelle {
namespace {

// Bounds that keep every position a layout makes far inside 32 bits.
constexpr int32_t kLargestPaper = 20000;  // 2 m, in page units
// Positions may lie off the paper, up to 80000 units (8 m) from the corner; CardLine holds cards
// to the paper on its own.
constexpr int32_t kFarthest = 4 * kLargestPaper;
// CardLine's error text writes out 0.1 and 4 by hand, so a change to either bound must be made
// there too.
constexpr double kSmallestScale = 0.1;
constexpr double kLargestScale = 4.0;
constexpr size_t kLongestFile = 64 * 1024;  // bytes

struct NamedPaper {
  std::string_view name;
  int32_t width;
  int32_t height;
};

// PaperLine matches these names to the letter, so «a4» is refused. Its error text lists them by
// hand and must follow a paper added here.
constexpr NamedPaper kNamedPapers[] = {
    {"A4", 2100, 2970},
    {"A5", 1480, 2100},
    {"A6", 1050, 1480},
    {"Letter", 2159, 2794},
};

// Splits a line at spaces and tabs. The words are views into the caller's text and hold only as
// long as it does.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// Builds one layout from lines given in order: Line once for each, then Finish once. A card is
// checked against the paper and the cards already read, and the first fault ends the parse by
// throwing from Fail.
class Parser {
 public:
  Parser(const std::string& name, const std::string& where) : where_(where) {
    layout_.name = name;
  }

  void Line(size_t number, std::string_view line) {
    number_ = number;
    // The comment goes before the words are split, so «#» cannot be part of a value, a description
    // included.
    const size_t comment = line.find('#');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    // Text with CRLF line ends still has the CR after the split at LF; left in, it would stick to
    // the last word and make «riduci» unknown.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) return;
    const std::string_view key = words[0];
    if (key == "descrizione") {
      Once(described_, key);
      // The text is cut from the line itself, not joined from the words, so blanks inside it stay
      // as typed. The key is the line's first word, so find cannot stop at a later one.
      const size_t start = line.find(key) + key.size();
      std::string_view text = line.substr(start);
      while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
      }
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
      }
      layout_.description = std::string(text);
    } else if (key == "carta") {
      PaperLine(words);
    } else if (key == "intestazione") {
      Once(header_given_, key);
      Count(words, 2, Message("intestazione riduci oppure intestazione fissa"));
      if (words[1] == "riduci") {
        layout_.fit_header = true;
      } else if (words[1] == "fissa") {
        layout_.fit_header = false;
      } else {
        Fail(Message("{} non va: l'intestazione è «riduci» oppure «fissa».",
                     QuotedValue(words[1])));
      }
    } else if (key == "cartella") {
      CardLine(words);
    } else if (key == "taglio") {
      if (layout_.card_slots.empty()) {
        Fail(Message("un taglio va dopo la cartella a cui appartiene."));
      }
      Count(words, 5, "taglio X1 Y1 X2 Y2");
      layout_.card_slots.back().cut_lines.push_back(
          {Position(words[1]), Position(words[2]), Position(words[3]),
           Position(words[4])});
    } else {
      Fail(Message(
          "parola sconosciuta {}: vanno descrizione, carta, intestazione, "
          "cartella, taglio.",
          QuotedValue(key)));
    }
  }

  // Checks what can be known only at the end of the text. `lines` is the last line's number, 0 for
  // empty text. The layout is moved out, so the parser is spent afterwards.
  SheetLayout Finish(size_t lines) {
    number_ = lines;
    if (!paper_given_) Fail(Message("manca la riga «carta»."));
    if (layout_.card_slots.empty()) {
      Fail(Message("manca almeno una «cartella»."));
    }
    return std::move(layout_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw RunError(Message("Impaginazione {}, riga {}: {}", where_,
                           std::to_string(number_), what));
  }

  void Once(bool& given, std::string_view key) {
    if (given) Fail(Message("«{}» è già stata data.", key));
    given = true;
  }

  // `count` includes the key itself: 4 stands for «cartella» and three values.
  void Count(const std::vector<std::string_view>& words, size_t count,
             const std::string& form) const {
    if (words.size() != count) Fail(Message("la forma è «{}».", form));
  }

  // Reads the sign apart from the digits and tests the range on 64 bits, before narrowing. With
  // bounds -80000 and 80000, «-25» gives -25, while «-80001» gets the same error as a word that is
  // no number.
  int32_t Whole(std::string_view word, int32_t low, int32_t high,
                const std::string& what) const {
    // A position may lie left of or above the paper: a '-' before the
    // digits.
    const bool negative = !word.empty() && word.front() == '-';
    const std::optional<uint64_t> magnitude =
        WholeNumber(word.substr(negative ? 1 : 0), 0, kMaxWholeNumber);
    const int64_t value = !magnitude ? 0
                          : negative ? -static_cast<int64_t>(*magnitude)
                                     : static_cast<int64_t>(*magnitude);
    if (!magnitude || value < low || value > high) {
      Fail(Message("{} non è {} da {} a {}.", QuotedValue(word), what,
                   std::to_string(low), std::to_string(high)));
    }
    return static_cast<int32_t>(value);
  }

  int32_t Position(std::string_view word) const {
    return Whole(word, -kFarthest, kFarthest,
                 Message("una posizione in decimi di millimetro"));
  }

  void PaperLine(const std::vector<std::string_view>& words) {
    Once(paper_given_, words[0]);
    if (!layout_.card_slots.empty()) {
      Fail(Message("la carta va data prima delle cartelle."));
    }
    // Four words can only be the custom form, its medium a single word: «carta 1000 1500 Foto» is
    // 100 by 150 mm.
    if (words.size() == 4) {
      layout_.paper = {Whole(words[1], 100, kLargestPaper,
                             Message("una larghezza in decimi di mm")),
                       Whole(words[2], 100, kLargestPaper,
                             Message("un'altezza in decimi di mm")),
                       std::string(words[3])};
      return;
    }
    // «orizzontale» swaps the sides: «carta A4 orizzontale» is 2970 by 2100. Another third word
    // leaves this false and falls through to the error on the form.
    const bool landscape = words.size() == 3 && words[2] == "orizzontale";
    if (words.size() == 2 || landscape) {
      for (const NamedPaper& paper : kNamedPapers) {
        if (paper.name != words[1]) continue;
        layout_.paper = {landscape ? paper.height : paper.width,
                         landscape ? paper.width : paper.height,
                         std::string(paper.name)};
        return;
      }
    }
    Fail(
        Message("la forma è «carta A4|A5|A6|Letter [orizzontale]» oppure "
                "«carta LARGHEZZA ALTEZZA MEDIA»."));
  }

  void CardLine(const std::vector<std::string_view>& words) {
    if (!paper_given_) Fail(Message("la carta va data prima delle cartelle."));
    Count(words, 4, "cartella X Y SCALA");
    if (layout_.card_slots.size() == kMaxCardsPerSheet) {
      Fail(Message("un foglio tiene al massimo {} cartelle.",
                   std::to_string(kMaxCardsPerSheet)));
    }
    const int32_t x = Position(words[1]);
    const int32_t y = Position(words[2]);
    const std::string_view scale_text = words[3];
    double scale = 0.0;
    // from_chars reads «.» as the point whatever the locale. The fixed format takes no exponent,
    // and the test on `end` refuses a word read only in part, such as «0,5», which stops at the
    // comma, or «1e0».
    const auto [end, error] = std::from_chars(
        scale_text.data(), scale_text.data() + scale_text.size(), scale,
        std::chars_format::fixed);
    // Written as a negated range because from_chars also accepts «nan»: its comparisons are false,
    // so the negation refuses it, where `scale < low || scale > high` would let it through.
    if (error != std::errc() || end != scale_text.data() + scale_text.size() ||
        !(scale >= kSmallestScale && scale <= kLargestScale)) {
      Fail(Message("{} non è una scala da 0.1 a 4 (1 è la cartella classica).",
                   QuotedValue(scale_text)));
    }
    const Frame frame = FrameOf(x, y, scale);
    const Paper& paper = layout_.paper;
    // Touching the paper's edge is allowed. The printed frame is tested, not the strip, so X or Y
    // may be negative if the frame still lies on the paper.
    if (frame.left < 0 || frame.top < 0 || frame.right > paper.width ||
        frame.bottom > paper.height) {
      Fail(Message(
          "la cartella esce dal foglio: il suo riquadro va da ({}, {}) a ({}, "
          "{}), il foglio è {} per {}.",
          std::to_string(std::lround(frame.left)),
          std::to_string(std::lround(frame.top)),
          std::to_string(std::lround(frame.right)),
          std::to_string(std::lround(frame.bottom)),
          std::to_string(paper.width), std::to_string(paper.height)));
    }
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& other = frames_[i];
      // Two frames overlap when they do so on both axes. The comparisons are strict, so frames
      // that share an edge pass: right 1000 against left 1000 gives 1000 < 1000, false.
      if (frame.left < other.right && other.left < frame.right &&
          frame.top < other.bottom && other.top < frame.bottom) {
        Fail(Message("la cartella si sovrappone a quella della riga {}.",
                     std::to_string(card_lines_[i])));
      }
    }
    // frames_ and card_lines_ grow together, so index i means the same card in both.
    frames_.push_back(frame);
    card_lines_.push_back(number_);
    layout_.card_slots.push_back({PagePlace{x, y, scale}, {}});
  }

  // A card's frame on the sheet, its pen included, in page units: what of
  // the card is printed, which must lie on the paper and on no other card.
  struct Frame {
    double left, top, right, bottom;
  };
  static Frame FrameOf(int32_t x, int32_t y, double scale) {
    using namespace card_sheet;
    // The pen is centred on the frame's line, so half of it falls outside and grows with the
    // scale: a pen 6 wide at scale 0.5 adds 1.5 on each side.
    const double pen = kFramePen / 2.0;
    return {x + (kFrameLeft - pen) * scale, y + (kFrameTop - pen) * scale,
            x + (kFrameRight + pen) * scale, y + (kFrameBottom + pen) * scale};
  }

  // A reference, so the string given to the constructor must outlive the parser; ParseLayout's
  // does.
  const std::string& where_;
  size_t number_ = 0;
  SheetLayout layout_;
  bool described_ = false;
  bool paper_given_ = false;
  bool header_given_ = false;
  std::vector<Frame> frames_;       // of the cards so far
  std::vector<size_t> card_lines_;  // the line of each of them
};

}  // namespace

// Splits at LF and numbers lines from 1. A last line without LF is still read, while a final LF
// opens no further line.
SheetLayout ParseLayout(std::string_view text, const std::string& name,
                        const std::string& where) {
  Parser parser(name, where);
  size_t number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    parser.Line(++number, text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parser.Finish(number);
}

SheetLayout ReadLayoutFile(const std::string& path) {
  const std::string where = QuotedValue(path);
  // A layout of the user's data folder is read only where no other user
  // could have planted it; one named anywhere else is the caller's choice.
  const std::optional<std::string> text =
      InUserDataFolder(path)
          ? ReadUserFile(path, kLongestFile,
                         Message("l'impaginazione non viene usata"))
          : ReadOwnFile(path, kLongestFile);
  if (!text) {
    throw RunError(
        Message("Impaginazione {}: non c'è, o non è un file.", where));
  }
  // stem() drops only the last extension: «sei.due.impaginazione» is named «sei.due».
  return ParseLayout(*text, std::filesystem::path(path).stem().string(), where);
}

}  // namespace cartelle
