// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/number_card.h"
#include "cards/series_generator.h"

namespace cartelle {

// Where the cards of a numbered run come from, one at a time.
class CardSource {
 public:
  virtual ~CardSource() = default;
  virtual NumberCard Next() = 0;
  // Whether the cards come in serie of six, cards 6s-5 to 6s forming serie s.
  virtual bool InSeries() const = 0;
};

// The classic generator's cards: each one cleared and filled by FillCard,
// as the classic run fills its card, and read as numbers.
class ClassicCards : public CardSource {
 public:
  explicit ClassicCards(const CardGenerator& generator)
      : generator_(generator) {}
  NumberCard Next() override;
  bool InSeries() const override { return false; }

 private:
  const CardGenerator& generator_;
  CardGrid grid_;
};

// Serie of six, handed out card by card in the order of their serie.
class SeriesCards : public CardSource {
 public:
  explicit SeriesCards(SeriesGenerator& generator) : generator_(generator) {}
  NumberCard Next() override;
  bool InSeries() const override { return true; }

 private:
  SeriesGenerator& generator_;
  Series series_;
  size_t next_ = series_.size();
};

}  // namespace cartelle
