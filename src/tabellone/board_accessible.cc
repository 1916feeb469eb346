// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/board_accessible.h"

#include <QCoreApplication>
#include <QPointer>

#include "tabellone/board_widget.h"

namespace cartelle {
namespace {

// One number of the board.
class CellAccessible : public QAccessibleInterface {
 public:
  CellAccessible(BoardWidget* board, int number)
      : board_(board), number_(number) {}

  bool isValid() const override { return !board_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return board_ ? board_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return board_ ? QAccessible::queryAccessibleInterface(board_.data())
                  : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!board_) return QString();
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
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!board_) return QRect();
    const QRect cell = board_->CellRect(number_).toAlignedRect();
    return QRect(board_->mapToGlobal(cell.topLeft()), cell.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.checkable = true;
    state.checked = Drawn();
    state.readOnly = true;
    if (!board_ || !board_->isVisible()) state.invisible = true;
    return state;
  }

 private:
  bool Drawn() const { return board_ && board_->IsMarked(number_); }

  QPointer<BoardWidget> board_;
  int number_;
};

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
    if (cells_[i] == child && child != nullptr) return i;
  }
  return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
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

void BoardAccessible::NotifyChanged(BoardWidget* board,
                                    const std::array<bool, 91>& before) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(board);
  if (face == nullptr) return;
  for (int number = 1; number <= 90; ++number) {
    if (before[number] == board->IsMarked(number)) continue;
    QAccessibleInterface* cell = face->child(number - 1);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent state(cell, changed);
    QAccessible::updateAccessibility(&state);
    QAccessibleEvent description(cell, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
  }
}

void BoardAccessible::InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&BoardFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace cartelle
