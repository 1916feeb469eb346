// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/board_accessible.h"

#include <QCoreApplication>

#include "tabellone/accessible_item.h"
#include "tabellone/board_widget.h"

namespace cartelle {
namespace {

// One number of the board.
class CellAccessible : public AccessibleItem<BoardWidget> {
 public:
  // `number` is 1 to 90, one more than the item's index in the list.
  CellAccessible(BoardWidget* board, int number)
      : AccessibleItem(board), number_(number) {}

  QString text(QAccessible::Text kind) const override {
    // The item may be asked when its board is gone; text, rectangle and state each have an answer
    // for a null owner.
    if (owner() == nullptr) return QString();
    switch (kind) {
      case QAccessible::Name:
        return QString::number(number_);
      case QAccessible::Description:
        return Drawn()
                   ? QCoreApplication::translate("BoardAccessible", "estratto")
                   : QCoreApplication::translate("BoardAccessible",
                                                 "non estratto");
      default:
        return QString();
    }
  }

  QRect rect() const override {
    BoardWidget* board = owner();
    if (board == nullptr) return QRect();
    // Rounded outwards to whole pixels, so that the rectangle covers the painted cell; only the
    // corner needs mapping to the screen.
    const QRect cell = board->CellRect(number_).toAlignedRect();
    return QRect(board->mapToGlobal(cell.topLeft()), cell.size());
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.checkable = true;
    state.checked = Drawn();
    state.readOnly = true;
    if (owner() == nullptr || !owner()->isVisible()) state.invisible = true;
    return state;
  }

 private:
  bool Drawn() const {
    return owner() != nullptr && owner()->IsMarked(number_);
  }

  int number_;
};

// Null for an object of another class leaves Qt to go on looking for an interface elsewhere.
QAccessibleInterface* BoardFactory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(BoardWidget::staticMetaObject.className())) {
    return nullptr;
  }
  auto* board = qobject_cast<BoardWidget*>(object);
  return board != nullptr ? new BoardAccessible(board) : nullptr;
}

}  // namespace

BoardAccessible::BoardAccessible(BoardWidget* board)
    : QAccessibleWidget(board, QAccessible::List) {}

// The cells are registered with Qt's cache, so they are deleted through it by their id, not with a
// plain delete. Slots never asked for are still null.
BoardAccessible::~BoardAccessible() {
  for (QAccessibleInterface* cell : cells_) {
    if (cell != nullptr) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    }
  }
}

BoardWidget* BoardAccessible::board() const {
  return static_cast<BoardWidget*>(widget());
}

int BoardAccessible::childCount() const { return 90; }

// Index 46 is the number 47. A cell is made and registered on its first request, and later
// requests get the same pointer.
QAccessibleInterface* BoardAccessible::child(int index) const {
  if (index < 0 || index >= 90) return nullptr;
  if (cells_[index] == nullptr) {
    cells_[index] = new CellAccessible(board(), index + 1);
    // The cache owns it from here, until this interface deletes it.
    QAccessible::registerAccessibleInterface(cells_[index]);
  }
  return cells_[index];
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (int i = 0; i < 90; ++i) {
    // Slots not yet filled are null, so without the second test a null child would be found at the
    // first of them.
    if (cells_[i] == child && child != nullptr) return i;
  }
  return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
  // The point comes in screen coordinates, while NumberAt takes the board's own and gives 0 in a
  // gap or the margin.
  const int number = board()->NumberAt(board()->mapFromGlobal(QPoint(x, y)));
  return number == 0 ? nullptr : child(number - 1);
}

QString BoardAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Name) return board()->accessibleName();
  if (kind == QAccessible::Description) {
    int drawn = 0;
    for (int number = 1; number <= 90; ++number) {
      drawn += board()->IsMarked(number) ? 1 : 0;
    }
    return QCoreApplication::translate("BoardAccessible", "Estratti: %1 su 90")
        .arg(drawn);
  }
  return QAccessibleWidget::text(kind);
}

// Call it after the board has its new marks: `before` is compared with what IsMarked says now, and
// a number that is the same in both sends nothing.
void BoardAccessible::NotifyChanged(BoardWidget* board,
                                    const std::array<bool, 91>& before) {
  // With no assistive tool listening, no interface is made just to report to nobody.
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(board);
  if (face == nullptr) return;
  for (int number = 1; number <= 90; ++number) {
    if (before[number] == board->IsMarked(number)) continue;
    QAccessibleInterface* cell = face->child(number - 1);
    QAccessible::State changed;
    // In this event the flags say which states changed, not their new values, so `checked` is set
    // for a number taken back too. The new value is read from the cell's state().
    changed.checked = true;
    QAccessibleStateChangeEvent state(cell, changed);
    QAccessible::updateAccessibility(&state);
    // The description changes with the mark, between "estratto" and "non estratto".
    QAccessibleEvent description(cell, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
  }
}

void BoardAccessible::InstallFactory() {
  // The static's initialiser runs once, so boards made later install nothing.
  static const bool installed = [] {
    QAccessible::installFactory(&BoardFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace cartelle
