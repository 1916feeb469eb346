// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/card_view.h"

#include <QPainter>
#include <algorithm>

#include "tabellone/board_colors.h"

namespace cartelle {

// Paints one card as a grid of filled cells, worked out afresh at each paint. SetCard replaces
// both the card and the table of marked numbers, then asks for a repaint; paintEvent reads the two
// and fits the cells to the widget's current size, so a resize needs no other work. Without a card
// nothing is painted.
CardView::CardView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("card_view"));
  setAccessibleName(CardView::tr("Cartella verificata"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CardView::SetCard(const std::optional<NumberCard>& card,
                       std::span<const int> drawn) {
  card_ = card;
  marked_.fill(false);
  // The number itself is the index, unchecked, so each one in `drawn` must lie between 0 and 90.
  for (const int number : drawn) marked_[number] = true;
  update();
}

void CardView::paintEvent(QPaintEvent*) {
  if (!card_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  constexpr int kRows = NumberCard::kRows;
  constexpr int kColumns = NumberCard::kColumns;
  // Cells at most 1.4 times wider than tall, centred.
  const qreal height_now = height();
  const qreal width_now = width();
  // The tighter limit wins, so the whole grid fits: 900 by 90 gives cells 30 high and 42 wide,
  // with 261 left over on either side.
  const qreal cell_height = std::min(height_now / kRows, width_now / kColumns);
  const qreal cell_width = std::min(width_now / kColumns, cell_height * 1.4);
  const qreal left = (width() - cell_width * kColumns) / 2;
  const qreal top = (height() - cell_height * kRows) / 2;
  QFont font = painter.font();
  font.setBold(true);
  // Qt refuses a pixel size of 0, which a cell 1 pixel high would give.
  font.setPixelSize(std::max(1, static_cast<int>(cell_height * 0.55)));
  painter.setFont(font);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const QRectF cell(left + column * cell_width, top + row * cell_height,
                        cell_width, cell_height);
      const int number = card_->At(row, column);
      QColor fill = Qt::white;
      if (number == 0) {
        fill = board_colors::kCell;
      } else if (marked_[number]) {
        fill = board_colors::kLast;
      }
      painter.fillRect(cell, fill);
      painter.setPen(QPen(board_colors::kBackground, 1));
      painter.drawRect(cell);
      if (number != 0) {
        painter.setPen(board_colors::kLastText);
        painter.drawText(cell, Qt::AlignCenter, QString::number(number));
      }
    }
  }
}

}  // namespace cartelle
