// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <libdeflate.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cartelle {

// The bytes of a PDF file as they are written: numbered objects, streams
// compressed once, and at the end the cross-reference table and trailer.
// Bytes are gathered and handed to the sink a block at a time. What it keeps
// for the whole file is the place of each object, a byte or two each: a
// million cards take the memory of a thousand.
class PdfFileBody {
 public:
  // Takes every block of the file, in order; it throws RunError when the
  // bytes cannot be written, which stops the file there.
  using Sink = std::function<void(std::string_view)>;

  explicit PdfFileBody(Sink sink);
  ~PdfFileBody();
  PdfFileBody(const PdfFileBody&) = delete;
  PdfFileBody& operator=(const PdfFileBody&) = delete;

  // Writes the header of a PDF 1.4 file.
  void Start();

  // The number of an object whose place is now: write it at once, with
  // Begin, before any other.
  int32_t Next();
  // The number of an object written later, with Begin, at any point.
  int32_t Reserve();

  // "n 0 obj" for an object Next or Reserve numbered; the object's text
  // goes into out() and ends with End.
  void Begin(int32_t number);
  void End();
  std::string& out() { return buffer_; }

  // A whole object: `dictionary` is the text between "<<" and ">>" (with
  // /Length left out) of a stream holding `data`, compressed with Flate
  // unless `compress` is false.
  void Stream(int32_t number, std::string_view dictionary,
              std::string_view data, bool compress = true);

  // The cross-reference table and the trailer naming `root` and `info`,
  // and `id` (two byte strings, in hexadecimal) when not empty; then every
  // byte goes to the sink.
  void Finish(int32_t root, int32_t info, const std::string& id);

  // The bytes written so far, the ones still gathered included.
  uint64_t size() const { return flushed_ + buffer_.size(); }

 private:
  static constexpr size_t kBlock = 64 * 1024;

  // Object places, as the distance from the last object written in number
  // order (7 bits a byte, the high bit saying that more follow), 0 for an
  // object reserved, whose place is in late_. Kept in blocks of their own
  // so that growing never copies what is there.
  class Places {
   public:
    void Add(uint64_t value);
    template <typename Each>
    void ForEach(Each each) const;

   private:
    static constexpr size_t kChunk = 64 * 1024;
    std::vector<std::unique_ptr<uint8_t[]>> chunks_;
    size_t used_ = kChunk;  // bytes used of the last chunk
  };

  void Flush();

  Sink sink_;
  std::string buffer_;
  uint64_t flushed_ = 0;
  int32_t objects_ = 0;  // numbers given so far
  int32_t next_ = 0;     // Next's object, until it is begun
  uint64_t last_place_ = 0;
  Places places_;
  std::vector<std::pair<int32_t, uint64_t>> late_;
  libdeflate_compressor* compressor_;
  libdeflate_compressor* short_compressor_;
  std::string compressed_;
};

}  // namespace cartelle
