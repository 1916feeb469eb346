// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>

namespace cartelle {

// The window's fields as a run reads them, at the moment of use: the card
// count once per run; face, size, header and cut lines once per card; the
// vertical offset once per cell. Texts are UTF-8 and returned unchanged.
class RunFields {
 public:
  virtual ~RunFields() = default;

  virtual std::string CardCountText() = 0;  // Text2, "Numero cartelle:"
  virtual std::string FaceText() = 0;       // Combo1, "Font:"
  virtual std::string SizeText() = 0;       // Text4, points
  virtual std::string OffsetText() = 0;     // Text5, tenths of a millimetre
  virtual std::string HeaderText() = 0;     // Text1, "Intestazione cartelle:"
  virtual int CutLinesValue() = 0;          // Check1: 1 ticked, 0 not
};

// Field texts held as plain values, with the window's initial texts as
// defaults: for the batch command and for tests.
struct FieldValues {
  std::string card_count;
  std::string face = "Times New Roman";
  std::string size = "24";
  std::string offset = "170";
  std::string header;
  int cut_lines = 0;  // Check1: 1 ticked
};

class FixedFields : public RunFields {
 public:
  explicit FixedFields(FieldValues values) : values_(std::move(values)) {}

  std::string CardCountText() override { return values_.card_count; }
  std::string FaceText() override { return values_.face; }
  std::string SizeText() override { return values_.size; }
  std::string OffsetText() override { return values_.offset; }
  std::string HeaderText() override { return values_.header; }
  int CutLinesValue() override { return values_.cut_lines; }

 private:
  FieldValues values_;
};

}  // namespace cartelle
