// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <vector>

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

// The cards another source hands out, each kept as it passes, so that a run
// can later print the same cards again (KeptCards::Again).
class KeptCards : public CardSource {
 public:
  explicit KeptCards(CardSource& source) : source_(source) {}
  NumberCard Next() override;
  bool InSeries() const override { return source_.InSeries(); }
  const std::vector<NumberCard>& cards() const { return cards_; }

 private:
  CardSource& source_;
  std::vector<NumberCard> cards_;
};

// The cards of a list, in its order, from the first again for each new
// source: a second run of the same cards, as copies.
class ListedCards : public CardSource {
 public:
  ListedCards(const std::vector<NumberCard>& cards, bool in_series)
      : cards_(cards), in_series_(in_series) {}
  // Past the end of the list, an empty card: the run asked for more cards
  // than were kept.
  NumberCard Next() override {
    return next_ < cards_.size() ? cards_[next_++] : NumberCard();
  }
  bool InSeries() const override { return in_series_; }

 private:
  const std::vector<NumberCard>& cards_;
  bool in_series_;
  size_t next_ = 0;
};

}  // namespace cartelle
