// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/pdf/pdf_file_body.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {
namespace {

// libdeflate's middle level: a page's stream compresses in a few
// microseconds to within a few per cent of the smallest. A short stream (a
// page of one card) takes the fastest level: each pass costs some
// microseconds however short its input, and a better level saves it only a
// few bytes.
constexpr int kCompressionLevel = 5;
constexpr int kShortCompressionLevel = 1;
constexpr size_t kShortStream = 2048;  // bytes

// The largest 64-bit value has 20 digits, so the array always has room and the error code of
// to_chars needs no check.
void AppendNumber(std::string& out, uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

// Writes the low 7 bits first: 300 becomes 0xac, 0x02. The loop runs at least once, so a distance
// of 0 still takes one byte and counts as an object.
void PdfFileBody::Places::Add(uint64_t value) {
  do {
    // used_ starts at kChunk, so the first Add also comes here and allocates the first chunk.
    if (used_ == kChunk) {
      chunks_.push_back(std::make_unique<uint8_t[]>(kChunk));
      used_ = 0;
    }
    const uint8_t low = value & 0x7f;
    value >>= 7;
    chunks_.back()[used_++] = value != 0 ? (low | 0x80) : low;
  } while (value != 0);
}

// Calls `each` with every value in the order added. A value may begin in one chunk and end in the
// next, so `value` and `shift` live outside both loops.
template <typename Each>
void PdfFileBody::Places::ForEach(Each each) const {
  uint64_t value = 0;
  int shift = 0;
  for (size_t chunk = 0; chunk < chunks_.size(); ++chunk) {
    const size_t end = chunk + 1 == chunks_.size() ? used_ : kChunk;
    for (size_t at = 0; at < end; ++at) {
      const uint8_t byte = chunks_[chunk][at];
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      shift += 7;
      if ((byte & 0x80) == 0) {
        each(value);
        value = 0;
        shift = 0;
      }
    }
  }
}

PdfFileBody::PdfFileBody(Sink sink)
    : sink_(std::move(sink)),
      compressor_(libdeflate_alloc_compressor(kCompressionLevel)),
      short_compressor_(libdeflate_alloc_compressor(kShortCompressionLevel)) {
  // The destructor does not run when a constructor throws, so whichever compressor was allocated
  // is freed here; libdeflate accepts null for the other.
  if (compressor_ == nullptr || short_compressor_ == nullptr) {
    libdeflate_free_compressor(compressor_);
    libdeflate_free_compressor(short_compressor_);
    throw RunError(Message("Memoria insufficiente per scrivere il PDF."));
  }
  // Flushing waits for the end of an object, so the buffer passes kBlock before it empties; the
  // second block leaves room for that.
  buffer_.reserve(2 * kBlock);
}

PdfFileBody::~PdfFileBody() {
  libdeflate_free_compressor(compressor_);
  libdeflate_free_compressor(short_compressor_);
}

void PdfFileBody::Start() {
  // The second line's bytes above 127 tell a program that reads the file
  // that it is binary.
  buffer_ += "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
}

int32_t PdfFileBody::Next() {
  const uint64_t place = size();
  places_.Add(place - last_place_);
  last_place_ = place;
  next_ = ++objects_;
  return next_;
}

// The 0 keeps one entry for each number, which Finish needs to count objects. last_place_ stays as
// it was, so the next distance still starts from the right place.
int32_t PdfFileBody::Reserve() {
  places_.Add(0);
  return ++objects_;
}

void PdfFileBody::Begin(int32_t number) {
  if (number <= 0 || number > objects_) {
    throw RunError(Message("Oggetto PDF senza numero."));
  }
  // An object Next numbered is at the place recorded for it; any other was
  // reserved and is placed now.
  if (number == next_ && size() == last_place_) {
    next_ = 0;
  } else {
    // Finish uses this place instead of the one summed from the distances.
    late_.emplace_back(number, size());
  }
  AppendNumber(buffer_, static_cast<uint64_t>(number));
  buffer_ += " 0 obj\n";
}

// The buffer is checked between objects, so the text of an object under way stays in it whatever
// its length.
void PdfFileBody::End() {
  buffer_ += "\nendobj\n";
  if (buffer_.size() >= kBlock) Flush();
}

// Compression comes before Begin because /Length stands ahead of the bytes and must give their
// compressed size.
void PdfFileBody::Stream(int32_t number, std::string_view dictionary,
                         std::string_view data, bool compress) {
  std::string_view written = data;
  if (compress) {
    libdeflate_compressor* compressor =
        data.size() < kShortStream ? short_compressor_ : compressor_;
    // With the output sized to this bound, compression cannot fail for lack of room.
    compressed_.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
    const size_t size =
        libdeflate_zlib_compress(compressor, data.data(), data.size(),
                                 compressed_.data(), compressed_.size());
    written = std::string_view(compressed_.data(), size);
  }
  Begin(number);
  buffer_ += "<<";
  buffer_ += dictionary;
  if (compress) buffer_ += "/Filter/FlateDecode";
  buffer_ += "/Length ";
  AppendNumber(buffer_, written.size());
  buffer_ += ">>\nstream\n";
  buffer_ += written;
  buffer_ += "\nendstream";
  End();
}

void PdfFileBody::Finish(int32_t root, int32_t info, const std::string& id) {
  // Sorted by number, the late places can be merged into the table in one forward pass.
  std::sort(late_.begin(), late_.end());
  auto next_late = late_.begin();
  // Taken before the keyword is appended: startxref must give the offset of "xref" itself.
  const uint64_t xref = size();
  buffer_ += "xref\n0 ";
  // One more than the objects, for entry 0, the head of the free list.
  AppendNumber(buffer_, static_cast<uint64_t>(objects_) + 1);
  buffer_ += "\n0000000000 65535 f \n";
  int32_t number = 0;
  uint64_t place = 0;
  places_.ForEach([&](uint64_t distance) {
    ++number;
    place += distance;
    uint64_t at = place;
    if (next_late != late_.end() && next_late->first == number) {
      at = next_late->second;
      ++next_late;
    }
    char entry[24];
    // Every entry is exactly 20 bytes, as the format requires. The digits are filled from the
    // right over the zeros: 1234 gives 0000001234.
    std::memcpy(entry, "0000000000 00000 n \n", 20);
    for (int digit = 9; digit >= 0 && at != 0; --digit, at /= 10) {
      entry[digit] = static_cast<char>('0' + at % 10);
    }
    buffer_.append(entry, 20);
    // The table grows with the number of objects, so it too leaves in blocks.
    if (buffer_.size() >= kBlock) Flush();
  });
  buffer_ += "trailer\n<</Size ";
  AppendNumber(buffer_, static_cast<uint64_t>(objects_) + 1);
  buffer_ += "/Root ";
  AppendNumber(buffer_, static_cast<uint64_t>(root));
  buffer_ += " 0 R/Info ";
  AppendNumber(buffer_, static_cast<uint64_t>(info));
  buffer_ += " 0 R";
  if (!id.empty()) buffer_ += "/ID[<" + id + "><" + id + ">]";
  buffer_ += ">>\nstartxref\n";
  AppendNumber(buffer_, xref);
  buffer_ += "\n%%EOF\n";
  Flush();
}

// What leaves the buffer is added to flushed_, so size() is the same before and after, and places
// recorded earlier stay right.
void PdfFileBody::Flush() {
  if (buffer_.empty()) return;
  sink_(buffer_);
  flushed_ += buffer_.size();
  buffer_.clear();
}

}  // namespace cartelle
