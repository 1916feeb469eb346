// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "desktop/combo_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace cartelle {
namespace {

// A combo box: its list, and the field typed into when it is editable, as
// its children, as Qt's own interface has them. Its current item, which is
// no longer its name, is its value and its text: read-only text, so that a
// screen reader reads it as it reads a field's.
class ComboAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface {
 public:
  explicit ComboAccessible(QComboBox* combo)
      : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  int childCount() const override { return Combo()->isEditable() ? 2 : 1; }

  QAccessibleInterface* child(int index) const override {
    if (index == 0)
      return QAccessible::queryAccessibleInterface(Combo()->view());
    if (index == 1 && Combo()->isEditable()) {
      return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    }
    return nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (child->object() == Combo()->view()) return 0;
    if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) {
      return 1;
    }
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    QLineEdit* line = Combo()->lineEdit();
    if (line != nullptr &&
        QRect(line->mapToGlobal(QPoint(0, 0)), line->size()).contains(x, y)) {
      return child(1);
    }
    return nullptr;
  }

  // The field typed into has the focus of an editable combo box, which is
  // its focus proxy.
  QAccessibleInterface* focusChild() const override {
    return Combo()->isEditable() ? child(1) : nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Current();
    QString text = QAccessibleWidget::text(kind);
    // Unnamed, a field takes its label's text, whose colon is not spoken.
    if (kind == QAccessible::Name && Combo()->accessibleName().isEmpty() &&
        text.endsWith(QLatin1Char(':'))) {
      text.chop(1);
    }
    return text;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = isValid() && Combo()->view()->isVisible();
    state.editable = Combo()->isEditable();
    return state;
  }

  QStringList actionNames() const override {
    return {showMenuAction(), pressAction()};
  }

  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    if (Combo()->view()->isVisible()) {
      Combo()->hidePopup();
    } else {
      Combo()->showPopup();
    }
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  // The text: the current item, whole, with no selection nor cursor.
  QString text(int start, int end) const override {
    return Current().mid(start, end - start);
  }
  int characterCount() const override {
    return static_cast<int>(Current().size());
  }
  void selection(int, int* start, int* end) const override {
    *start = 0;
    *end = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
  QString Current() const {
    return Combo()->isEditable() ? Combo()->lineEdit()->text()
                                 : Combo()->currentText();
  }
};

QAccessibleInterface* ComboFactory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("QComboBox") || !object->isWidgetType()) {
    return nullptr;
  }
  return new ComboAccessible(static_cast<QComboBox*>(object));
}

}  // namespace

void InstallComboAccessible() { QAccessible::installFactory(&ComboFactory); }

}  // namespace cartelle
