// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace cartelle {

// One item of a list that a widget draws rather than holds as child widgets
// (a number of the board, a previous draw): a leaf of the accessible tree
// with no object of its own, whose parent is the widget's interface. It is
// valid while the widget lives; what it says and where it is are the
// subclass's.
template <typename Owner>
class AccessibleItem : public QAccessibleInterface {
 public:
  explicit AccessibleItem(Owner* owner) : owner_(owner) {}

  bool isValid() const override { return !owner_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return owner_ ? owner_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data())
                  : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::ListItem; }

 protected:
  // Null once the widget is gone.
  Owner* owner() const { return owner_.data(); }

 private:
  QPointer<Owner> owner_;
};

}  // namespace cartelle
