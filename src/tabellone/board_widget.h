// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <span>

class QKeyEvent;

namespace cartelle {

// The caller's board: the 90 numbers as nine rows of ten (row r holds 10r+1
// to 10r+10), split by wider gaps into six blocks of three rows by five
// columns, the way the printed boards are. Drawn numbers are filled, the last
// one in another colour. Everything is painted from the widget's size, in
// logical pixels, so that the board fills a projector as well as a laptop.
//
// The operator's board takes the keyboard: Return or Space asks for a draw,
// digits typed ("4", "42") name a number drawn from a real bag, which Return
// then marks, and Esc forgets them. The hall's board is only shown: it takes
// neither focus nor clicks.
class BoardWidget : public QWidget {
  Q_OBJECT

 public:
  enum class Use { kOperator, kHall };

  explicit BoardWidget(Use use = Use::kOperator, QWidget* parent = nullptr);

  // The numbers drawn so far, in order; the last one is marked apart.
  void SetDrawn(std::span<const int> drawn);

  bool IsMarked(int number) const { return marked_[number]; }
  int last() const { return last_; }
  // The digits typed so far, "" when none.
  const QString& typed() const { return typed_; }
  // Handles a key meant for the board; false when it is not one of the
  // board's keys.
  bool HandleKey(const QKeyEvent& key);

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
  // Return or Space with no digits typed.
  void DrawRequested();
  // Return after digits: the number they make, which may lie outside 1 to
  // 90.
  void NumberTyped(int number);
  void TypedChanged(const QString& digits);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Geometry {
    qreal left, top, cell_width, cell_height, gap, block_gap;
  };
  Geometry Layout() const;
  void SetTyped(const QString& digits);

  Use use_;
  std::array<bool, 91> marked_{};
  int last_ = 0;
  QString typed_;
};

}  // namespace cartelle
