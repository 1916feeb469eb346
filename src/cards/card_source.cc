// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_source.h"

namespace cartelle {
namespace {

// The number a cell text of the classic generator stands for, 0 for "".
int NumberOfText(const std::string& text) {
  int number = 0;
  for (const char ch : text) {
    if (ch >= '0' && ch <= '9') number = number * 10 + (ch - '0');
  }
  return number;
}

}  // namespace

NumberCard ClassicCards::Next() {
  grid_.ClearCard();
  generator_.FillCard(grid_);
  NumberCard card;
  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      card.Set(r, c, NumberOfText(grid_.CellText(r, c)));
    }
  }
  return card;
}

NumberCard SeriesCards::Next() {
  if (next_ == series_.size()) {
    series_ = generator_.Next();
    next_ = 0;
  }
  return series_[next_++];
}

NumberCard KeptCards::Next() {
  cards_.push_back(source_.Next());
  return cards_.back();
}

}  // namespace cartelle
