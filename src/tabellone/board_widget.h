// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QRectF>
#include <QWidget>
#include <array>
#include <span>

namespace cartelle {

// The caller's board: the 90 numbers as nine rows of ten (row r holds 10r+1
// to 10r+10), split by wider gaps into six blocks of three rows by five
// columns, the way the printed boards are. Drawn numbers are filled, the last
// one in another colour. Everything is painted from the widget's size, in
// logical pixels, so that the board fills a projector as well as a laptop.
class BoardWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BoardWidget(QWidget* parent = nullptr);

  // The numbers drawn so far, in order; the last one is marked apart.
  void SetDrawn(std::span<const int> drawn);

  bool IsMarked(int number) const { return marked_[number]; }
  int last() const { return last_; }

  // Where `number` (1 to 90) is painted, in logical pixels.
  QRectF CellRect(int number) const;
  // The number painted at `point`, 0 between cells.
  int NumberAt(QPointF point) const;
  // The smaller side of a cell, in logical pixels.
  qreal CellSize() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void NumberClicked(int number);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct Geometry {
    qreal left, top, cell_width, cell_height, gap, block_gap;
  };
  Geometry Layout() const;

  std::array<bool, 91> marked_{};
  int last_ = 0;
};

}  // namespace cartelle
