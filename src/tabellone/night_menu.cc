// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/night_menu.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace cartelle {
namespace {

// Offers the night's actions in two places: a menu on a window's menu bar, and a start widget with
// a hint and a large button. Both take their callbacks from a NightActions and run them from Qt
// signals. Each connection keeps its own copy of the callback, so the NightActions may go after
// the call, but whatever its callbacks capture must live on.
QAction* AddAction(QMenu& menu, const QString& text, const QString& name,
                   const QKeySequence& keys,
                   const std::function<void()>& action) {
  QAction* item = menu.addAction(text);
  item->setObjectName(name);
  item->setShortcut(keys);
  // The board's keys work wherever the focus is in the window, also in full
  // screen, where the menu bar is hidden.
  item->setShortcutContext(Qt::WindowShortcut);
  // The lambda drops the signal's checked flag. An empty callback would throw
  // std::bad_function_call when triggered.
  QObject::connect(item, &QAction::triggered, &menu, [action] { action(); });
  return item;
}

}  // namespace

// The menu bar owns the returned menu. Entries must be added before addActions, which takes the
// list as it stands: a later one would lose its shortcut while the menu bar is hidden.
QMenu* AddNightMenu(QMainWindow& window, const NightActions& actions) {
  QMenu* menu = window.menuBar()->addMenu(NightStart::tr("S&erata"));
  menu->setObjectName(QStringLiteral("night_menu"));
  AddAction(*menu, NightStart::tr("&Prepara le cartelle..."),
            QStringLiteral("prepare_action"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), actions.prepare);
  AddAction(*menu, NightStart::tr("Stampa &tabellone e numeri..."),
            QStringLiteral("print_board_action"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
            actions.print_board);
  AddAction(*menu, NightStart::tr("&Apri registro..."),
            QStringLiteral("open_register_action"),
            QKeySequence(Qt::CTRL | Qt::Key_O), actions.open_register);
  menu->addSeparator();
  AddAction(*menu, NightStart::tr("&Esci"), QStringLiteral("quit_action"),
            QKeySequence(Qt::CTRL | Qt::Key_Q), [&window] { window.close(); });
  // The actions stay in the window while the menu bar is hidden.
  window.addActions(menu->actions());
  return menu;
}

NightStart::NightStart(const NightActions& actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("night_start"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 8);
  auto* hint = new QLabel(
      NightStart::tr("Nessun registro aperto. Prepara e stampa le cartelle "
                     "della serata, oppure apri il registro delle cartelle "
                     "già stampate con «Apri registro...» (Ctrl+O)."));
  hint->setObjectName(QStringLiteral("night_start_hint"));
  hint->setWordWrap(true);
  // The label has no parent until the layout gives it this widget, which then deletes it.
  column->addWidget(hint);
  const auto add_button = [this, column](const QString& text,
                                         const QString& name,
                                         const std::function<void()>& action) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // Measured once, with the text already set: a hint of 25 pixels gives at least 50.
    button->setMinimumHeight(button->sizeHint().height() * 2);
    connect(button, &QPushButton::clicked, this, [action] { action(); });
    column->addWidget(button);
  };
  add_button(NightStart::tr("Prepara le cartelle della serata..."),
             QStringLiteral("prepare_button"), actions.prepare);
  // The stretch takes the spare height, keeping hint and button at the top.
  column->addStretch(1);
}

}  // namespace cartelle
