// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cartelle {

// Rewrites a PDF file as Qt's PDF engine writes it, on its way to the file,
// so that its neutral colours print with black ink alone: this Qt paints
// every colour in DeviceRGB ("/CSp cs 0 0 0 scn"), which a print shop's
// press makes of all four inks. In each page's content stream, a grey given
// as three equal RGB values becomes the same grey in DeviceGray ("0 g",
// "0 G"); any other colour stays RGB. The streams are inflated, rewritten
// and deflated again, and the lengths and the cross-reference table that
// follow are set to the new offsets. Everything else passes byte for byte.
//
// The PDF comes in pieces of any size and goes out as soon as each piece
// is decided, so that a file of any length takes constant memory beyond its
// cross-reference table, which Qt keeps too.
class GrayPdfFilter {
 public:
  using Sink = std::function<void(std::string_view bytes)>;

  explicit GrayPdfFilter(Sink sink);
  ~GrayPdfFilter();
  GrayPdfFilter(const GrayPdfFilter&) = delete;
  GrayPdfFilter& operator=(const GrayPdfFilter&) = delete;

  void Write(std::string_view bytes);
  // Sends on whatever is still held: the end of the file.
  void Finish();

  // The content stream's operators rewritten, as above.
  static std::string GrayContent(std::string_view content);

 private:
  enum class Mode { kScan, kStream, kXref };

  void Process(bool at_end);
  bool Scan(bool at_end);
  bool Stream(bool at_end);
  bool Xref(bool at_end);
  void Emit(size_t count);                            // pending bytes unchanged
  void Replace(size_t count, std::string_view with);  // pending bytes changed
  int64_t Shift(uint64_t offset) const;  // how far an original offset moved

  // zlib's streams, made once and reset for every page: making them takes
  // longer than a page's stream.
  struct Zlib;
  std::unique_ptr<Zlib> zlib_;
  Sink sink_;
  std::string pending_;
  uint64_t in_offset_ = 0;  // the original offset of pending_[0]
  // Where the output drifted from the input: (original offset from which,
  // total shift from there on), in ascending order.
  std::vector<std::pair<uint64_t, int64_t>> shifts_;
  int64_t shift_ = 0;
  Mode mode_ = Mode::kScan;
  bool after_startxref_ = false;  // the next line holds the xref's offset
  // The object that holds the length of the stream just rewritten, and the
  // old and the new length.
  std::string length_object_;
  uint64_t old_length_ = 0;
  uint64_t new_length_ = 0;
};

}  // namespace cartelle
