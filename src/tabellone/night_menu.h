// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QWidget>
#include <functional>

class QMainWindow;
class QMenu;

namespace cartelle {

// What the menu "Serata" and the board's empty start do.
struct NightActions {
  std::function<void()> prepare;        // the dialog "Cartelle della serata"
  std::function<void()> print_board;    // the board and the 90 tokens
  std::function<void()> open_register;  // a register from a file
};

// Adds the menu "Serata" to `window`'s menu bar: "Prepara le cartelle..."
// (Ctrl+Shift+P), "Stampa tabellone e numeri..." (Ctrl+Shift+T), "Apri
// registro..." (Ctrl+O) and "Esci" (Ctrl+Q), which closes the window.
QMenu* AddNightMenu(QMainWindow& window, const NightActions& actions);

// The start of a night with no register open, shown in place of the prize
// panel: the two ways to a register, as large buttons.
class NightStart : public QWidget {
  Q_OBJECT

 public:
  explicit NightStart(const NightActions& actions, QWidget* parent = nullptr);
};

}  // namespace cartelle
