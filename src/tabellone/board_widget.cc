// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/board_widget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "cards/board_shape.h"
#include "tabellone/board_accessible.h"
#include "tabellone/board_colors.h"

namespace cartelle {
namespace {

// The board on screen has the printed board's shape.
using board_shape::kBlockColumns;
using board_shape::kBlockRows;
using board_shape::kColumns;
using board_shape::kRows;

// Gaps as fractions of a cell: the one between neighbours and the wider one
// between blocks.
constexpr qreal kGap = 0.08;
constexpr qreal kBlockGap = 0.45;
// A cell is at most this much wider than tall, so that a very wide window
// keeps the board's shape and centres it.
constexpr qreal kMaxAspect = 1.6;

}  // namespace

BoardWidget::BoardWidget(Use use, QWidget* parent)
    : QWidget(parent), use_(use) {
  BoardAccessible::InstallFactory();
  setObjectName(QStringLiteral("board"));
  setAccessibleName(BoardWidget::tr("Tabellone"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Qt then does not clear the widget before painting, so paintEvent must cover all of it, which
  // its first fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (use_ == Use::kOperator) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(BoardWidget::tr(
        "Invio o Spazio estrae; un numero scritto e Invio lo segna "
        "estratto, come un clic"));
  } else {
    setFocusPolicy(Qt::NoFocus);
  }
}

bool BoardWidget::HandleKey(const QKeyEvent& key) {
  if (use_ != Use::kOperator) return false;
  // Digits and Enter on the keypad carry this modifier and count as the plain keys; with Ctrl, Alt
  // or Shift held the key is left to others.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  const int code = key.key();
  if (code >= Qt::Key_0 && code <= Qt::Key_9) {
    // Two digits make every number of the board; a third starts again.
    const QChar digit(QLatin1Char(static_cast<char>('0' + code - Qt::Key_0)));
    // "4" then 2 gives "42"; a 7 after that gives "7".
    SetTyped(typed_.size() < 2 ? typed_ + digit : QString(digit));
    return true;
  }
  switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A held key would draw a burst of numbers before the host noticed.
      if (key.isAutoRepeat()) return true;
      // With digits waiting, Return enters them and Space does nothing, but the key still counts
      // as handled, so Space cannot draw by mistake halfway through a number.
      if (typed_.isEmpty()) {
        emit DrawRequested();
      } else if (code != Qt::Key_Space) {
        // Read before the digits are cleared, and cleared before the signal, so that whoever
        // receives it finds nothing typed.
        const int number = typed_.toInt();
        SetTyped(QString());
        emit NumberTyped(number);
      }
      return true;
    case Qt::Key_Backspace:
      // With nothing to erase the key is not the board's, and keyPressEvent passes it on.
      if (typed_.isEmpty()) return false;
      SetTyped(typed_.chopped(1));
      return true;
    case Qt::Key_Escape:
      if (typed_.isEmpty()) return false;
      SetTyped(QString());
      return true;
    default:
      return false;
  }
}

// Digits that stay the same send no signal, as when the focus leaves with nothing typed.
void BoardWidget::SetTyped(const QString& digits) {
  if (digits == typed_) return;
  typed_ = digits;
  emit TypedChanged(typed_);
}

bool BoardWidget::event(QEvent* event) {
  // Esc and Backspace while digits are typed are the board's, before any
  // shortcut of the window.
  if (event->type() == QEvent::ShortcutOverride && !typed_.isEmpty()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Escape || key->key() == Qt::Key_Backspace) &&
        key->modifiers() == Qt::NoModifier) {
      // Accepting the override makes Qt send the key as an ordinary press instead of running a
      // shortcut; HandleKey then erases the digits.
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void BoardWidget::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(*event)) QWidget::keyPressEvent(event);
}

void BoardWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void BoardWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Digits half typed are not left waiting for a Return that goes elsewhere.
  SetTyped(QString());
  update();
}

// The marks are rebuilt from the whole list, so a number missing from it loses its mark. Each
// number must be 1 to 90, since it indexes marked_ unchecked.
void BoardWidget::SetDrawn(std::span<const int> drawn) {
  const std::array<bool, 91> before = marked_;
  marked_.fill(false);
  for (const int number : drawn) marked_[number] = true;
  last_ = drawn.empty() ? 0 : drawn.back();
  // Only after marked_ is filled, because the new marks are read back from the board.
  BoardAccessible::NotifyChanged(this, before);
  update();
}

BoardWidget::Geometry BoardWidget::Layout() const {
  // The board's size counted in cells. Ten columns have nine gaps, one of them between blocks: 10
  // + 8 × 0.08 + 0.45 = 11.09. Nine rows have eight, two between blocks: 9 + 6 × 0.08 + 2 × 0.45 =
  // 10.38.
  const qreal across = kColumns + (kColumns - 2) * kGap + kBlockGap;
  const qreal down = kRows + (kRows - 3) * kGap + 2 * kBlockGap;
  // A margin of half a gap all round.
  qreal cell_width = width() / (across + kGap);
  qreal cell_height = height() / (down + kGap);
  // A cell ends between square and kMaxAspect times as wide as tall. In 1800 by 360 pixels the
  // height allows about 34, so the width drops from 161 to 55.
  cell_width = std::min(cell_width, cell_height * kMaxAspect);
  cell_height = std::min(cell_height, cell_width);
  const qreal unit = std::min(cell_width, cell_height);
  Geometry g;
  g.cell_width = cell_width;
  g.cell_height = cell_height;
  // Gaps follow the smaller side, so they are equal across and down. At 900 by 720 a cell is about
  // 80.6 by 68.8 and a gap 5.5.
  g.gap = kGap * unit;
  g.block_gap = kBlockGap * unit;
  const qreal board_width =
      kColumns * cell_width + (kColumns - 2) * g.gap + g.block_gap;
  const qreal board_height =
      kRows * cell_height + (kRows - 3) * g.gap + 2 * g.block_gap;
  // Whatever the limits above leave unused is split evenly, which centres the board.
  g.left = (width() - board_width) / 2;
  g.top = (height() - board_height) / 2;
  return g;
}

// For 47, row 4 and column 6 counted from 0: one block lies to its left and one above, so x passes
// five plain gaps and one block gap, y three plain and one block gap.
QRectF BoardWidget::CellRect(int number) const {
  const Geometry g = Layout();
  const int row = (number - 1) / kColumns;
  const int column = (number - 1) % kColumns;
  const int column_blocks = column / kBlockColumns;
  const int row_blocks = row / kBlockRows;
  const qreal x = g.left + column * g.cell_width +
                  (column - column_blocks) * g.gap +
                  column_blocks * g.block_gap;
  const qreal y = g.top + row * g.cell_height + (row - row_blocks) * g.gap +
                  row_blocks * g.block_gap;
  return QRectF(x, y, g.cell_width, g.cell_height);
}

// Tries the same rectangles that paintEvent fills, so a click and the picture cannot disagree. The
// outer margin gives 0 too.
int BoardWidget::NumberAt(QPointF point) const {
  for (int number = 1; number <= 90; ++number) {
    if (CellRect(number).contains(point)) return number;
  }
  return 0;
}

qreal BoardWidget::CellSize() const {
  const Geometry g = Layout();
  return std::min(g.cell_width, g.cell_height);
}

QSize BoardWidget::sizeHint() const { return QSize(900, 720); }

QSize BoardWidget::minimumSizeHint() const { return QSize(220, 180); }

void BoardWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), board_colors::kBackground);
  const qreal unit = CellSize();
  QFont font = painter.font();
  font.setBold(true);
  // A font's pixel size must be above zero, even when the widget is tiny.
  font.setPixelSize(std::max(1, static_cast<int>(unit * 0.58)));
  painter.setFont(font);
  for (int number = 1; number <= 90; ++number) {
    const QRectF cell = CellRect(number);
    const bool is_last = number == last_;
    QColor fill = board_colors::kCell;
    QColor text = board_colors::kCellText;
    // Tested first, because the last number is marked as well. Before any draw last_ is 0 and
    // matches no cell.
    if (is_last) {
      fill = board_colors::kLast;
      text = board_colors::kLastText;
    } else if (marked_[number]) {
      fill = board_colors::kDrawn;
      text = board_colors::kDrawnText;
    }
    QPainterPath path;
    path.addRoundedRect(cell, unit * 0.12, unit * 0.12);
    painter.fillPath(path, fill);
    if (is_last) {
      painter.setPen(QPen(board_colors::kLastRing, unit * 0.07));
      painter.drawPath(path);
    }
    painter.setPen(text);
    painter.drawText(cell, Qt::AlignCenter, QString::number(number));
  }
  if (hasFocus()) {
    // Where Return and Space go: a frame round the board.
    const qreal line = std::max<qreal>(2.0, unit * 0.05);
    painter.setPen(QPen(board_colors::kLast, line));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so the frame moves in by half its width; otherwise its outer
    // half would be cut off at the edge.
    painter.drawRect(
        QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2));
  }
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
  // A click only reports the number; the mark appears when SetDrawn is called with it.
  if (use_ != Use::kOperator || event->button() != Qt::LeftButton) return;
  const int number = NumberAt(event->position());
  if (number != 0) emit NumberClicked(number);
}

}  // namespace cartelle
