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

}  // namespace

struct GrayPdfFilter::Zlib {
  Zlib() {
    if (inflateInit(&inflater) != Z_OK ||
        // The fastest level: a page's operators are few and repetitive, and
        // it keeps the rewriting a small share of making the page. A hash
        // of 4,096 entries (memory level 5) finds the same repeats in a
        // page of a few kilobytes as the default 32,768, and resetting it
        // for every page clears an eighth of the memory.
        deflateInit2(&deflater, Z_BEST_SPEED, Z_DEFLATED, 15, 5,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      throw RunError("Impossibile preparare la compressione del PDF.");
    }
  }
  ~Zlib() {
    inflateEnd(&inflater);
    deflateEnd(&deflater);
  }

  // The inflated stream, and the compressed bytes it took; nullopt when the
  // data is not a whole zlib stream (yet, or at all: `broken`).
  std::optional<std::pair<std::string, size_t>> Inflate(std::string_view data,
                                                        bool& broken) {
    inflateReset(&inflater);
    broken = false;
    std::string out;
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    inflater.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
      inflater.next_out = reinterpret_cast<Bytef*>(buffer);
      inflater.avail_out = sizeof buffer;
      status = inflate(&inflater, Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - inflater.avail_out);
      if (status == Z_BUF_ERROR && inflater.avail_in == 0) break;  // needs more
    }
    const size_t used = data.size() - inflater.avail_in;
    if (status == Z_STREAM_END) return std::make_pair(std::move(out), used);
    broken = !(status == Z_BUF_ERROR && inflater.avail_in == 0);
    return std::nullopt;
  }

  std::string Deflate(std::string_view data) {
    deflateReset(&deflater);
    std::string out;
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    deflater.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
      deflater.next_out = reinterpret_cast<Bytef*>(buffer);
      deflater.avail_out = sizeof buffer;
      status = deflate(&deflater, Z_FINISH);
      out.append(buffer, sizeof buffer - deflater.avail_out);
    }
    if (status != Z_STREAM_END) {
      throw RunError("Impossibile comprimere una pagina del PDF.");
    }
    return out;
  }

  z_stream inflater{};
  z_stream deflater{};
  char buffer[16384];
};

GrayPdfFilter::GrayPdfFilter(Sink sink)
    : zlib_(std::make_unique<Zlib>()), sink_(std::move(sink)) {}

GrayPdfFilter::~GrayPdfFilter() = default;

std::string GrayPdfFilter::GrayContent(std::string_view content) {
  // The token that ends just before `end`, and where it begins.
  const auto before = [&content](size_t end) -> std::optional<Token> {
    while (end > 0 && IsSpace(content[end - 1])) --end;
    size_t begin = end;
    while (begin > 0 && !IsSpace(content[begin - 1])) --begin;
    if (begin == end) return std::nullopt;
    return Token{begin, end};
  };
  const auto text = [&content](const Token& token) {
    return content.substr(token.begin, token.end - token.begin);
  };
  const auto whole = [&content](size_t begin, size_t end) {
    return (begin == 0 || IsSpace(content[begin - 1])) &&
           (end == content.size() || IsSpace(content[end]));
  };
  std::string out;
  out.reserve(content.size());
  size_t copied = 0;  // content before this is in `out`
  // Writes `with` in place of content[begin, end); with nothing, the blanks
  // after it go too.
  const auto replace = [&](size_t begin, size_t end, std::string_view with) {
    out.append(content.substr(copied, begin - copied));
    out.append(with);
    copied = end;
    if (with.empty()) {
      while (copied < content.size() && IsSpace(content[copied])) ++copied;
    }
  };
  // Only the operators that name a colour space or paint in it matter, and
  // every one of them holds an "s" or an "S": the rest is copied as it is.
  // A plain loop: find_first_of calls memchr once for every byte.
  const auto next_s = [&content](size_t from) {
    for (; from < content.size(); ++from) {
      if (content[from] == 's' || content[from] == 'S') return from;
    }
    return std::string_view::npos;
  };
  for (size_t at = next_s(0); at != std::string_view::npos;
       at = next_s(at + 1)) {
    const bool upper = content[at] == 'S';
    if (at + 3 <= content.size() &&
        content.substr(at, 3) == (upper ? "SCN" : "scn") && whole(at, at + 3)) {
      // r g b scn, not preceded by a fourth number (another space's colour).
      const auto b = before(at);
      const auto g = b ? before(b->begin) : std::nullopt;
      const auto r = g ? before(g->begin) : std::nullopt;
      if (!r || !Number(text(*r)) || !Number(text(*g)) || !Number(text(*b))) {
        continue;
      }
      const auto fourth = before(r->begin);
      if (fourth && Number(text(*fourth))) continue;
      if (r->begin < copied) continue;  // already rewritten
      size_t first = r->begin;
      const auto space = before(r->begin);
      const auto name = space ? before(space->begin) : std::nullopt;
      const bool selected = name && text(*name) == "/CSp" &&
                            text(*space) == (upper ? "CS" : "cs") &&
                            name->begin >= copied;
      if (selected) first = name->begin;
      const double red = *Number(text(*r));
      if (red == *Number(text(*g)) && red == *Number(text(*b))) {
        replace(first, at + 3, std::string(text(*r)) + (upper ? " G" : " g"));
      } else if (!selected) {
        replace(r->begin, r->begin, upper ? "/CSp CS " : "/CSp cs ");
        copied = r->begin;
      }
      continue;
    }
    // "/CSp cs" or "/CSp CS" with no colour after it paints nothing: the
    // colours that follow say their own space.
    if (at == 0 || content[at - 1] != (upper ? 'C' : 'c') ||
        !whole(at - 1, at + 1)) {
      continue;
    }
    const auto name = before(at - 1);
    if (!name || text(*name) != "/CSp" || name->begin < copied) continue;
    size_t next = at + 1;
    int numbers = 0;
    std::string_view paint;
    for (; numbers <= 3; ++numbers) {
      while (next < content.size() && IsSpace(content[next])) ++next;
      size_t end = next;
      while (end < content.size() && !IsSpace(content[end])) ++end;
      const std::string_view token = content.substr(next, end - next);
      if (!Number(token)) {
        paint = token;
        break;
      }
      next = end;
    }
    if (numbers == 3 && paint == (upper ? "SCN" : "scn")) continue;
    replace(name->begin, at + 1, "");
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
  auto inflated = zlib_->Inflate(pending_, broken);
  if (!inflated) {
    if (!broken && !at_end) return false;
    // Not a stream this filter can read: it goes as it came.
    length_object_.clear();
    mode_ = Mode::kScan;
    return true;
  }
  const std::string compressed = zlib_->Deflate(GrayContent(inflated->first));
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
