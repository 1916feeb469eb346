// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <span>

#include "cards/number_card.h"

namespace cartelle {

// One card as the players hold it, three rows of nine cells, with the numbers
// drawn so far filled in the board's colours: what the host looks at when a
// player claims a prize.
class CardView : public QWidget {
  Q_OBJECT

 public:
  explicit CardView(QWidget* parent = nullptr);

  // The card to show, or none; `drawn` the numbers drawn so far.
  void SetCard(const std::optional<NumberCard>& card,
               std::span<const int> drawn);

  const std::optional<NumberCard>& card() const { return card_; }
  bool IsMarked(int number) const { return marked_[number]; }

  QSize sizeHint() const override { return QSize(320, 110); }
  QSize minimumSizeHint() const override { return QSize(135, 45); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<NumberCard> card_;
  std::array<bool, 91> marked_{};
};

}  // namespace cartelle
