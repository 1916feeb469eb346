// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

namespace cartelle {

// Where a run reads the fields' values, at the moment of use: the card count
// once per run; face, size, header and cut lines once per card; the vertical
// offset once per cell. Texts are UTF-8, returned as typed, and read as numbers
// by ReadFieldNumber where a number is meant.
class FieldSource {
 public:
  virtual ~FieldSource() = default;

  virtual std::string CardCountText() = 0;  // how many cards to make
  virtual std::string FaceText() = 0;       // font family of the numbers
  virtual std::string SizeText() = 0;       // numbers' size, in points
  virtual std::string OffsetText() = 0;     // numbers' y in a cell, 1/10 mm
  virtual std::string HeaderText() = 0;     // text above each card
  virtual int CutLinesValue() = 0;          // 1: draw the cut lines
};

// The fields' texts held as plain data, defaulting to those a new window
// starts with: for the batch command and for tests.
struct FieldTexts {
  std::string card_count;
  std::string face = "Times New Roman";
  std::string size = "24";
  std::string offset = "170";
  std::string header;
  int cut_lines = 0;  // 1: draw the cut lines

  bool operator==(const FieldTexts&) const = default;
};

// A FieldSource that reads the same texts every time.
class FixedFieldSource : public FieldSource {
 public:
  explicit FixedFieldSource(FieldTexts values) : values_(std::move(values)) {}

  std::string CardCountText() override { return values_.card_count; }
  std::string FaceText() override { return values_.face; }
  std::string SizeText() override { return values_.size; }
  std::string OffsetText() override { return values_.offset; }
  std::string HeaderText() override { return values_.header; }
  int CutLinesValue() override { return values_.cut_lines; }

 private:
  FieldTexts values_;
};

}  // namespace cartelle
