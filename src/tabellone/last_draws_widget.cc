// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/last_draws_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "tabellone/board_colors.h"

namespace cartelle {

// Paints the last drawn number as a large disc with its name, the count out of 90 and a row of
// earlier numbers, all sized from the widget's width and height. SetDrawn and SetName store the
// state, rebuild the accessible text and ask for a repaint, and paintEvent only reads what they
// stored. In last_ the value 0 means that nothing is drawn yet. SetDrawn leaves the name alone, so
// the caller must set the name that fits the new number. The widget declares itself opaque to Qt,
// so paintEvent has to fill its whole rectangle before anything else.
LastDrawsWidget::LastDrawsWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("last_draws"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  setAttribute(Qt::WA_OpaquePaintEvent);
  UpdateAccessibleName();
}

// Expects all the numbers in draw order, oldest first, and rebuilds everything from them, so a
// shorter or empty list works as well as a longer one.
void LastDrawsWidget::SetDrawn(std::span<const int> drawn) {
  count_ = static_cast<int>(drawn.size());
  last_ = drawn.empty() ? 0 : drawn.back();
  previous_.clear();
  // Walks back from the number before the last, at most kPrevious places: with 12 drawn, i runs
  // from 10 down to 6. With one drawn, i starts at -1 and the list stays empty.
  for (int i = count_ - 2; i >= 0 && i >= count_ - 1 - kPrevious; --i) {
    previous_.push_back(drawn[i]);
  }
  UpdateAccessibleName();
  update();
}

void LastDrawsWidget::SetName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  UpdateAccessibleName();
  update();
}

void LastDrawsWidget::UpdateAccessibleName() {
  // What a screen reader says of the display: "Ultimo estratto: 90, la
  // paura", then the count.
  QString text = last_ == 0 ? QStringLiteral("Nessun numero estratto")
                            : QStringLiteral("Ultimo estratto: %1").arg(last_);
  // A name set before the first draw is left out here, as it is in paintEvent.
  if (last_ != 0 && !name_.isEmpty()) text += QStringLiteral(", ") + name_;
  setAccessibleName(text);
  setAccessibleDescription(CountText());
}

QString LastDrawsWidget::LastText() const {
  return last_ == 0 ? QString() : QString::number(last_);
}

QString LastDrawsWidget::CountText() const {
  return QStringLiteral("Estratti: %1 su 90").arg(count_);
}

void LastDrawsWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), board_colors::kBackground);
  const qreal w = width();
  const qreal h = height();
  const qreal pad = std::min(w, h) * 0.04;

  // The last number takes the top 58%, the count a line, the previous five
  // the rest.
  QRectF last_area(pad, pad, w - 2 * pad, h * 0.58 - pad);
  // The smorfia's name takes the bottom fifth of the last number's place.
  const QRectF name_area(pad, last_area.bottom() - last_area.height() * 0.2,
                         last_area.width(), last_area.height() * 0.2);
  // The disc gives up room only when a name shows. At 400 by 300 the pad is 12 and the area 162
  // high, so the disc measures 162 without a name and 129.6 with one.
  if (!name_.isEmpty() && last_ != 0) {
    last_area.setBottom(name_area.top());
  }
  const qreal side = std::min(last_area.width(), last_area.height());
  const QRectF disc(last_area.center().x() - side / 2,
                    last_area.center().y() - side / 2, side, side);
  QFont font = painter.font();
  font.setBold(true);
  if (last_ != 0) {
    QPainterPath path;
    path.addEllipse(disc);
    painter.fillPath(path, board_colors::kLast);
    painter.setPen(QPen(board_colors::kLastRing, side * 0.03));
    painter.drawPath(path);
    // QFont takes no pixel size below 1, which a very small widget would otherwise give.
    font.setPixelSize(std::max(1, static_cast<int>(side * 0.52)));
    painter.setFont(font);
    painter.setPen(board_colors::kLastText);
    painter.drawText(disc, Qt::AlignCenter, LastText());
    if (!name_.isEmpty()) {
      QFont name_font = font;
      name_font.setPixelSize(
          std::max(1, static_cast<int>(std::min(name_area.height() * 0.75,
                                                name_area.width() * 0.09))));
      painter.setFont(name_font);
      painter.setPen(board_colors::kDrawn);
      painter.drawText(name_area, Qt::AlignCenter, name_);
    }
  } else {
    font.setPixelSize(std::max(1, static_cast<int>(side * 0.12)));
    painter.setFont(font);
    painter.setPen(board_colors::kCellText);
    painter.drawText(last_area, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Premi «Estrai» o Invio"));
  }

  const QRectF count_area(pad, h * 0.58, w - 2 * pad, h * 0.17);
  font.setPixelSize(std::max(
      1, static_cast<int>(std::min(count_area.height() * 0.7, w * 0.085))));
  painter.setFont(font);
  painter.setPen(board_colors::kDrawn);
  painter.drawText(count_area, Qt::AlignCenter, CountText());

  const QRectF previous_area(pad, h * 0.76, w - 2 * pad, h * 0.24 - pad);
  // Dividing by 5.8 rather than 5 keeps room for the gaps in a narrow widget. At 400 by 300 the
  // height decides: cells of 60, and the 76 left over makes six gaps of about 12.7.
  const qreal cell = std::min(previous_area.height(),
                              previous_area.width() / (kPrevious + 0.8));
  const qreal gap =
      (previous_area.width() - kPrevious * cell) / (kPrevious + 1);
  font.setPixelSize(std::max(1, static_cast<int>(cell * 0.5)));
  painter.setFont(font);
  for (int i = 0; i < kPrevious; ++i) {
    const QRectF box(previous_area.left() + gap + i * (cell + gap),
                     previous_area.center().y() - cell / 2, cell, cell);
    QPainterPath path;
    path.addRoundedRect(box, cell * 0.14, cell * 0.14);
    // Places without a number yet are still painted, in the empty cell's colour, so the row keeps
    // its shape from the first draw.
    const bool shown = i < static_cast<int>(previous_.size());
    painter.fillPath(path, shown ? board_colors::kDrawn : board_colors::kCell);
    if (shown) {
      painter.setPen(board_colors::kDrawnText);
      painter.drawText(box, Qt::AlignCenter, QString::number(previous_[i]));
    }
  }
}

}  // namespace cartelle
