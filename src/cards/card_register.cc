// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_register.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <streambuf>
#include <string_view>
#include <utility>

#include "common/fd_reader.h"
#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/system_reason.h"
#include "common/whole_number.h"

namespace cartelle {
namespace {

constexpr std::string_view kHeaderFields[] = {"cartella", "serie", "codice",
                                              "riga1",    "riga2", "riga3"};
constexpr int kMaxFields = 6;
constexpr int kCodeField = 2;

// A card's line is under 80 bytes; a longer one is not a register line, and
// the cap keeps a file without line ends (a device, a stray binary) from
// being gathered into memory.
constexpr size_t kMaxLineLength = 4096;
// The blocks read double from kFirstChunk to kChunk: a short register costs
// no big buffer, and its lines cross block ends as a long one's do.
constexpr size_t kFirstChunk = 64;
constexpr size_t kChunk = 1 << 20;

void AppendNumber(std::string& out, uint32_t value) {
  char digits[10];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// The reader of one register, line by line.
class RegisterParser {
 public:
  explicit RegisterParser(const std::string& file_name)
      : file_name_(file_name) {}

  // A serial repeated on an earlier line is the first fault, so it is
  // reported before the fault of the current line.
  [[noreturn]] void Fail(const std::string& reason) {
    CheckRepeats();
    FailHere(reason);
  }

  [[noreturn]] void FailHere(const std::string& reason) const {
    throw RunError(Message("Registro {}, riga {}: {}.", QuotedValue(file_name_),
                           std::to_string(line_number_), reason));
  }

  void Line(std::string_view line) {
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line_number_ == 1) {
      constexpr std::string_view kBom = "\xEF\xBB\xBF";
      if (line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
      // A spreadsheet under Italian settings separates fields with ';',
      // since ',' is its decimal comma; the header says which one the file
      // uses.
      if (line.find(',') == std::string_view::npos &&
          line.find(';') != std::string_view::npos) {
        separator_ = ';';
      }
      const int count = SplitFields(line);
      coded_ = count == kMaxFields;
      bool good = count == kMaxFields || count == kMaxFields - 1;
      for (int i = 0, header = 0; good && i < count; ++i, ++header) {
        if (!coded_ && header == kCodeField) ++header;
        good = fields_[i] == kHeaderFields[header];
      }
      if (!good) {
        Fail(Message(
            "l'intestazione non è \"cartella,serie,codice,riga1,riga2,riga3\" "
            "(o senza codice, o con \";\"): il file non sembra un registro "
            "delle cartelle"));
      }
      fields_count_ = count;
      return;
    }
    const int count = SplitFields(line);
    if (count != fields_count_) {
      Fail(count == 1
               ? Message("ha {} campo invece di {}", std::to_string(count),
                         std::to_string(fields_count_))
               : Message("ha {} campi invece di {}", std::to_string(count),
                         std::to_string(fields_count_)));
    }
    RegisterEntry entry;
    entry.serial = WholeNumber(fields_[0], Counted::kCard);
    entry.series =
        fields_[1].empty() ? 0 : WholeNumber(fields_[1], Counted::kSeries);
    if (coded_ && !fields_[kCodeField].empty()) {
      const std::optional<uint64_t> code = ReadCardCode(fields_[kCodeField]);
      if (!code) {
        Fail(
            Message("il codice {} non è un codice di cartella (come K7F2-QX9M)",
                    QuotedValue(fields_[kCodeField], 40)));
      }
      entry.code = *code;
    }
    const int first_row = coded_ ? kCodeField + 1 : kCodeField;
    bool seen[91] = {};
    for (int row = 0; row < NumberCard::kRows; ++row) {
      Row(fields_[first_row + row], row, entry.card, seen);
    }
    entries_.push_back(entry);
    lines_.push_back(line_number_);
  }

  // Throws at the first line whose serial an earlier line already has.
  // Sorting once at the end is quicker on a big register than a set kept
  // line by line.
  void CheckRepeats() {
    by_serial_.clear();
    by_serial_.reserve(entries_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      by_serial_.emplace_back(entries_[i].serial, i);
    }
    std::sort(by_serial_.begin(), by_serial_.end());
    size_t repeat = by_serial_.size();
    for (size_t i = 1; i < by_serial_.size(); ++i) {
      if (by_serial_[i].first == by_serial_[i - 1].first &&
          (repeat == by_serial_.size() ||
           by_serial_[i].second < by_serial_[repeat].second)) {
        repeat = i;
      }
    }
    if (repeat == by_serial_.size()) return;
    line_number_ = lines_[by_serial_[repeat].second];
    FailHere(Message("la cartella {} c'è già alla riga {}",
                     std::to_string(by_serial_[repeat].first),
                     std::to_string(lines_[by_serial_[repeat - 1].second])));
  }

  // A file that ends without any line has no header either.
  void Finish() {
    if (line_number_ == 0) {
      line_number_ = 1;
      FailHere(Message("il file è vuoto, manca l'intestazione"));
    }
  }

  [[noreturn]] void TooLong() {
    ++line_number_;
    Fail(Message("la riga è troppo lunga per un registro delle cartelle"));
  }

  std::vector<RegisterEntry>& entries() { return entries_; }
  bool coded() const { return coded_; }
  std::vector<std::pair<uint32_t, uint32_t>>& by_serial() { return by_serial_; }

 private:
  // Splits `line` into fields at separator_, unquoting those in double
  // quotes ("" inside stands for one quote), and returns their count; the
  // first six are kept.
  int SplitFields(std::string_view line) {
    int count = 0;
    size_t i = 0;
    for (;;) {
      std::string& field = fields_[std::min(count, kMaxFields)];
      field.clear();
      if (i < line.size() && line[i] == '"') {
        ++i;
        for (;;) {
          if (i >= line.size())
            Fail(Message("un campo tra virgolette non è chiuso"));
          if (line[i] == '"') {
            if (i + 1 < line.size() && line[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field.push_back(line[i++]);
        }
        if (i < line.size() && line[i] != separator_) {
          Fail(separator_ == ';'
                   ? Message("dopo le virgolette di chiusura viene altro che "
                             "un punto e virgola")
                   : Message("dopo le virgolette di chiusura viene altro che "
                             "una virgola"));
        }
      } else {
        const size_t end = std::min(line.find(separator_, i), line.size());
        const std::string_view text = line.substr(i, end - i);
        if (text.find('"') != std::string_view::npos) {
          Fail(Message("virgolette dentro un campo non tra virgolette"));
        }
        field.assign(text);
        i = end;
      }
      ++count;
      if (i >= line.size()) break;
      ++i;  // the separator
    }
    return count;
  }

  // The numbered fields of a line, named in its message only when it fails.
  enum class Counted { kCard, kSeries };

  uint32_t WholeNumber(const std::string& text, Counted what) {
    const std::optional<uint64_t> value =
        cartelle::WholeNumber(text, 1, 4294967295u);
    if (!value) {
      const std::string shown = QuotedValue(text, 40);
      Fail(what == Counted::kCard
               ? Message("il numero della cartella {} non è un numero intero "
                         "da 1 a 4294967295",
                         shown)
               : Message("il numero della serie {} non è un numero intero da "
                         "1 a 4294967295",
                         shown));
    }
    return static_cast<uint32_t>(*value);
  }

  // Reads one row: five numbers separated by spaces, left to right, into
  // their columns of `card`.
  void Row(const std::string& text, int row, NumberCard& card,
           bool (&seen)[91]) {
    const std::string name = "riga" + std::to_string(row + 1);
    int count = 0;
    int last_column = -1;
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == ' ') {
        ++i;
        continue;
      }
      size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      const std::string_view token(text.data() + i, end - i);
      i = end;
      size_t digits = 0;
      const std::optional<uint64_t> read = ReadWholeNumber(token, digits, 90);
      if (!read || digits != token.size()) {
        Fail(Message("{}: {} non è un numero", name, QuotedValue(token, 40)));
      }
      if (*read < 1 || *read > 90) {
        Fail(Message("{}: {} è fuori da 1-90", name, ShownValue(token, 40)));
      }
      const int number = static_cast<int>(*read);
      if (++count > NumberCard::kNumbersPerRow) break;
      const int column = ColumnOf(number);
      if (column == last_column) {
        Fail(Message("{}: due numeri della stessa decina ({} e {})", name,
                     std::to_string(card.At(row, column)),
                     std::to_string(number)));
      }
      if (column < last_column) {
        Fail(Message("{}: i numeri non sono in ordine da sinistra a destra",
                     name));
      }
      if (seen[number]) {
        Fail(Message("{}: il {} è già su questa cartella", name,
                     std::to_string(number)));
      }
      seen[number] = true;
      card.Set(row, column, number);
      last_column = column;
    }
    if (count != NumberCard::kNumbersPerRow) {
      Fail(Message("{} non ha 5 numeri", name));
    }
  }

  const std::string& file_name_;
  char separator_ = ',';  // ';' when the header line uses it
  bool coded_ = false;    // the header has the "codice" column
  int fields_count_ = 0;  // the fields of every line, as in the header
  int line_number_ = 0;
  std::string fields_[kMaxFields + 1];
  std::vector<RegisterEntry> entries_;
  std::vector<int> lines_;  // the line of each entry
  std::vector<std::pair<uint32_t, uint32_t>> by_serial_;
};

}  // namespace

std::string RegisterHeader(bool coded) {
  return coded ? "cartella,serie,codice,riga1,riga2,riga3\r\n"
               : "cartella,serie,riga1,riga2,riga3\r\n";
}

std::string RegisterLine(const RegisterEntry& entry, bool coded) {
  std::string line;
  line.reserve(80);
  AppendNumber(line, entry.serial);
  line.push_back(',');
  if (entry.series != 0) AppendNumber(line, entry.series);
  if (coded) {
    line.push_back(',');
    if (entry.code != kNoCardCode) line += CardCodeText(entry.code);
  }
  for (int row = 0; row < NumberCard::kRows; ++row) {
    line.push_back(',');
    bool first = true;
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      const int number = entry.card.At(row, column);
      if (number == 0) continue;
      if (!first) line.push_back(' ');
      AppendNumber(line, static_cast<uint32_t>(number));
      first = false;
    }
  }
  line += "\r\n";
  return line;
}

CardRegister CardRegister::Read(std::istream& in,
                                const std::string& file_name) {
  RegisterParser parser(file_name);
  std::string buffer;
  std::string carry;  // a line begun in the previous chunk
  for (size_t block = kFirstChunk;; block = std::min(block * 2, kChunk)) {
    buffer.resize(block);
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (got == 0) break;
    std::string_view chunk(buffer.data(), got);
    for (;;) {
      const size_t end = chunk.find('\n');
      if (end == std::string_view::npos) {
        if (carry.size() + chunk.size() > kMaxLineLength) parser.TooLong();
        carry.append(chunk);
        break;
      }
      if (carry.empty()) {
        if (end > kMaxLineLength) parser.TooLong();
        parser.Line(chunk.substr(0, end));
      } else {
        if (carry.size() + end > kMaxLineLength) parser.TooLong();
        carry.append(chunk.substr(0, end));
        parser.Line(carry);
        carry.clear();
      }
      chunk.remove_prefix(end + 1);
    }
  }
  if (in.bad()) {
    throw RunError(
        Message("Registro {}: lettura non riuscita.", QuotedValue(file_name)));
  }
  if (!carry.empty()) parser.Line(carry);
  parser.Finish();

  parser.CheckRepeats();
  CardRegister result;
  result.entries_ = std::move(parser.entries());
  result.by_serial_ = std::move(parser.by_serial());
  result.coded_ = parser.coded();
  return result;
}

CardRegister CardRegister::Load(const std::string& path, Source source) {
  const std::string quoted = QuotedValue(path);
  if (path.find('\0') != std::string::npos) {
    throw RunError(
        Message("Registro {}: il nome contiene un carattere NUL.", quoted));
  }
  // Without O_NONBLOCK, opening a FIFO that nobody writes waits for ever;
  // with it, such a FIFO reads as empty.
  FdReader reader(
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC),
      Message("Registro {}: ", quoted));
  if (reader.fd() < 0) {
    const int error = errno;
    throw RunError(Message("Registro {}: impossibile aprirlo ({}).", quoted,
                           error == ENOENT ? Message("il file non esiste")
                           : error == ENXIO
                               ? Message("è un socket, non un file")
                               : SystemReason(error)));
  }
  struct stat info {};
  if (fstat(reader.fd(), &info) != 0) {
    throw RunError(Message("Registro {}: impossibile leggerlo ({}).", quoted,
                           SystemReason(errno)));
  }
  if (S_ISDIR(info.st_mode)) {
    throw RunError(
        Message("Registro {}: è una cartella, non un file.", quoted));
  }
  if (source == Source::kRegularFileOnly && !S_ISREG(info.st_mode)) {
    throw RunError(
        S_ISFIFO(info.st_mode)
            ? Message("Registro {}: è una FIFO (pipe con nome), non un file "
                      "normale.",
                      quoted)
            : Message("Registro {}: è un dispositivo, non un file normale.",
                      quoted));
  }
  // A terminal or a device is no register: reading one would wait for
  // typing, or never end.
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    throw RunError(
        Message("Registro {}: è un dispositivo, non un file.", quoted));
  }
  fcntl(reader.fd(), F_SETFL, fcntl(reader.fd(), F_GETFL) & ~O_NONBLOCK);
  std::istream in(&reader);
  // A failed read stops the check with its reason.
  in.exceptions(std::ios::badbit);
  return Read(in, path);
}

const RegisterEntry* CardRegister::Find(uint32_t serial) const {
  const auto it = std::lower_bound(by_serial_.begin(), by_serial_.end(),
                                   std::make_pair(serial, 0u));
  if (it == by_serial_.end() || it->first != serial) return nullptr;
  return &entries_[it->second];
}

}  // namespace cartelle
