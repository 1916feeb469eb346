// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/gray_pdf_filter.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "common/run_error.h"
#include "common/whole_number.h"

namespace cartelle {
namespace {

// How Qt opens a page's content stream; the object named after /Length
// holds the stream's length and follows the stream.
constexpr std::string_view kContentHead = "<<\n/Length ";
constexpr std::string_view kContentTail =
    " 0 R\n/Filter /FlateDecode\n>>\nstream\n";
constexpr std::string_view kXref = "\nxref\n";
// Bytes kept back when no marker is found, so that a marker cut between two
// pieces is still seen whole.
constexpr size_t kKeptBack = 64;
constexpr size_t kXrefEntry = 20;  // "0000000015 00000 n \n"

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

std::optional<double> Number(std::string_view token) {
  if (token.empty()) return std::nullopt;
  for (const char c : token) {
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) {
      return std::nullopt;
    }
  }
  double value = 0;
  const char* begin = token.data() + (token[0] == '+' ? 1 : 0);
  const auto [end, error] =
      std::from_chars(begin, token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size()) {
    return std::nullopt;
  }
  return value;
}

struct Token {
  size_t begin;
  size_t end;
};

// The inflated stream, and the compressed bytes it took; nullopt when the
// data is not a whole zlib stream (yet, or at all: `broken`).
std::optional<std::pair<std::string, size_t>> Inflate(std::string_view data,
                                                      bool& broken) {
  z_stream z{};
  broken = false;
  if (inflateInit(&z) != Z_OK) {
    broken = true;
    return std::nullopt;
  }
  std::string out;
  char buffer[16384];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // needs more
  }
  const size_t used = data.size() - z.avail_in;
  inflateEnd(&z);
  if (status == Z_STREAM_END) return std::make_pair(std::move(out), used);
  broken = status != Z_OK && !(status == Z_BUF_ERROR && z.avail_in == 0);
  return std::nullopt;
}

std::string Deflate(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(data.data()),
               static_cast<uLong>(data.size())) != Z_OK) {
    throw RunError("Impossibile comprimere una pagina del PDF.");
  }
  out.resize(size);
  return out;
}

}  // namespace

std::string GrayPdfFilter::GrayContent(std::string_view content) {
  std::vector<Token> tokens;
  for (size_t at = 0; at < content.size();) {
    while (at < content.size() && IsSpace(content[at])) ++at;
    const size_t begin = at;
    while (at < content.size() && !IsSpace(content[at])) ++at;
    if (at > begin) tokens.push_back({begin, at});
  }
  const auto text = [&](size_t i) {
    return content.substr(tokens[i].begin, tokens[i].end - tokens[i].begin);
  };
  std::string out;
  size_t copied = 0;  // content before this is in `out`
  // Drops tokens first..last with the blanks after them, writing `with`.
  const auto replace = [&](size_t first, size_t last, std::string_view with) {
    out.append(content.substr(copied, tokens[first].begin - copied));
    out.append(with);
    copied = tokens[last].end;
    if (with.empty()) {
      while (copied < content.size() && IsSpace(content[copied])) ++copied;
    }
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view token = text(i);
    const bool fill = token == "scn";
    if (token == "/CSp" && i + 1 < tokens.size() &&
        (text(i + 1) == "cs" || text(i + 1) == "CS")) {
      // Selecting the RGB space alone paints nothing: the colours that
      // follow say their own space.
      const std::string_view paint = text(i + 1) == "cs" ? "scn" : "SCN";
      const bool colour_follows = i + 5 < tokens.size() &&
                                  text(i + 5) == paint && Number(text(i + 2)) &&
                                  Number(text(i + 3)) && Number(text(i + 4));
      if (!colour_follows) {
        replace(i, i + 1, "");
        ++i;
      }
      continue;
    }
    if ((!fill && token != "SCN") || i < 3) continue;
    const auto r = Number(text(i - 3));
    const auto g = Number(text(i - 2));
    const auto b = Number(text(i - 1));
    if (!r || !g || !b || (i >= 4 && Number(text(i - 4)))) continue;
    size_t first = i - 3;
    const bool selected = first >= 2 && text(first - 2) == "/CSp" &&
                          text(first - 1) == (fill ? "cs" : "CS");
    if (selected) first -= 2;
    if (*r == *g && *g == *b) {
      replace(first, i, std::string(text(i - 3)) + (fill ? " g" : " G"));
    } else if (!selected) {
      replace(
          first, i,
          std::string(fill ? "/CSp cs " : "/CSp CS ") +
              std::string(content.substr(tokens[i - 3].begin,
                                         tokens[i].end - tokens[i - 3].begin)));
    }
  }
  out.append(content.substr(copied));
  return out;
}

void GrayPdfFilter::Write(std::string_view bytes) {
  pending_.append(bytes);
  Process(false);
}

void GrayPdfFilter::Finish() {
  Process(true);
  Emit(pending_.size());
}

void GrayPdfFilter::Process(bool at_end) {
  for (;;) {
    bool progressed = false;
    switch (mode_) {
      case Mode::kScan:
        progressed = Scan(at_end);
        break;
      case Mode::kStream:
        progressed = Stream(at_end);
        break;
      case Mode::kXref:
        progressed = Xref(at_end);
        break;
    }
    if (!progressed) return;
  }
}

bool GrayPdfFilter::Scan(bool at_end) {
  const std::string length_head = length_object_.empty()
                                      ? std::string()
                                      : "\n" + length_object_ + " 0 obj\n";
  const size_t content = pending_.find(kContentHead);
  const size_t length =
      length_head.empty() ? std::string::npos : pending_.find(length_head);
  const size_t xref = pending_.find(kXref);
  const size_t first = std::min({content, length, xref});
  if (first == std::string::npos) {
    Emit(at_end ? pending_.size()
                : pending_.size() - std::min(pending_.size(), kKeptBack));
    return false;
  }
  Emit(first);
  if (first == xref) {
    Emit(kXref.size());
    mode_ = Mode::kXref;
    return true;
  }
  if (first == content) {
    const size_t digits = kContentHead.size();
    size_t end = digits;
    while (end < pending_.size() && pending_[end] >= '0' &&
           pending_[end] <= '9') {
      ++end;
    }
    if (pending_.size() < end + kContentTail.size()) {
      if (!at_end) return false;
      Emit(1);
      return true;
    }
    if (end == digits || std::string_view(pending_).substr(
                             end, kContentTail.size()) != kContentTail) {
      Emit(1);
      return true;
    }
    length_object_ = pending_.substr(digits, end - digits);
    Emit(end + kContentTail.size());
    mode_ = Mode::kStream;
    return true;
  }
  // The length of the stream just rewritten.
  const size_t digits = length_head.size();
  const size_t end = pending_.find('\n', digits);
  if (end == std::string::npos) {
    if (!at_end) return false;
    Emit(1);
    return true;
  }
  const std::string value = pending_.substr(digits, end - digits);
  Emit(digits);
  if (IsDigits(value) && value == std::to_string(old_length_)) {
    Replace(value.size(), std::to_string(new_length_));
  }
  length_object_.clear();
  return true;
}

bool GrayPdfFilter::Stream(bool at_end) {
  if (pending_.find("endstream") == std::string::npos && !at_end) return false;
  bool broken = false;
  auto inflated = Inflate(pending_, broken);
  if (!inflated) {
    if (!broken && !at_end) return false;
    // Not a stream this filter can read: it goes as it came.
    length_object_.clear();
    mode_ = Mode::kScan;
    return true;
  }
  const std::string compressed = Deflate(GrayContent(inflated->first));
  old_length_ = inflated->second;
  new_length_ = compressed.size();
  Replace(inflated->second, compressed);
  mode_ = Mode::kScan;
  return true;
}

bool GrayPdfFilter::Xref(bool at_end) {
  const size_t end = pending_.find('\n');
  if (end == std::string::npos) {
    if (at_end) Emit(pending_.size());
    return false;
  }
  const std::string_view line = std::string_view(pending_).substr(0, end);
  if (end + 1 == kXrefEntry && line[10] == ' ' && line[16] == ' ' &&
      line[17] == 'n' && IsDigits(line.substr(0, 10)) &&
      IsDigits(line.substr(11, 5))) {
    size_t digits = 0;
    const uint64_t offset = *ReadWholeNumber(line, digits, kMaxWholeNumber);
    char moved[11];
    std::snprintf(moved, sizeof moved, "%010llu",
                  static_cast<unsigned long long>(offset + Shift(offset)));
    Replace(10, moved);
    Emit(end + 1 - 10);
  } else if (after_startxref_ && !line.empty() && IsDigits(line.substr(0, 1))) {
    // "12214 ": Qt ends the number with a blank.
    size_t digits = 0;
    const uint64_t offset = *ReadWholeNumber(line, digits, kMaxWholeNumber);
    Replace(digits, std::to_string(offset + Shift(offset)));
    Emit(end + 1 - digits);
    after_startxref_ = false;
  } else {
    after_startxref_ = line == "startxref";
    Emit(end + 1);
  }
  return true;
}

void GrayPdfFilter::Emit(size_t count) {
  if (count == 0) return;
  sink_(std::string_view(pending_).substr(0, count));
  pending_.erase(0, count);
  in_offset_ += count;
}

void GrayPdfFilter::Replace(size_t count, std::string_view with) {
  sink_(with);
  pending_.erase(0, count);
  in_offset_ += count;
  if (with.size() == count) return;
  shift_ += static_cast<int64_t>(with.size()) - static_cast<int64_t>(count);
  shifts_.emplace_back(in_offset_, shift_);
}

int64_t GrayPdfFilter::Shift(uint64_t offset) const {
  const auto after = std::upper_bound(
      shifts_.begin(), shifts_.end(), offset,
      [](uint64_t at, const std::pair<uint64_t, int64_t>& shift) {
        return at < shift.first;
      });
  return after == shifts_.begin() ? 0 : std::prev(after)->second;
}

}  // namespace cartelle
