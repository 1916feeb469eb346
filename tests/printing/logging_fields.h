// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printing/field_source.h"

namespace cartelle {

// The window's fields for a test: the given texts, every read logged by the
// field's window name, and optional hooks that see or change a read.
class LoggingFields : public FieldSource {
 public:
  explicit LoggingFields(FieldTexts values = {}) : values_(std::move(values)) {}

  std::string CardCountText() override {
    reads.push_back("Text2");
    if (on_count_read) on_count_read();
    return values_.card_count;
  }
  std::string FaceText() override {
    reads.push_back("Combo1");
    return values_.face;
  }
  std::string SizeText() override {
    reads.push_back("Text4");
    return values_.size;
  }
  // The n-th read (from 0) answers offset_for(n) when that is set.
  std::string OffsetText() override {
    const int n = offset_reads++;
    reads.push_back("Text5");
    return offset_for ? offset_for(n) : values_.offset;
  }
  std::string HeaderText() override {
    reads.push_back("Text1");
    return values_.header;
  }
  int CutLinesValue() override {
    reads.push_back("Check1");
    return values_.cut_lines;
  }

  std::vector<std::string> reads;
  int offset_reads = 0;
  std::function<void()> on_count_read;
  std::function<std::string(int)> offset_for;

 private:
  FieldTexts values_;
};

}  // namespace cartelle
