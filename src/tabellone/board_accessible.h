// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QAccessibleWidget>
#include <array>

namespace cartelle {

class BoardWidget;

// The board as a screen reader sees it: a list named "Tabellone" whose 90
// items are the numbers, each named by its number ("47") and described as
// "estratto" or "non estratto", checked when drawn. The numbers are painted,
// not widgets, so each item is an interface of its own over the board.
class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(BoardWidget* board);
  ~BoardAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text kind) const override;

  // Tells the screen reader which numbers changed, from `before` to now.
  static void NotifyChanged(BoardWidget* board,
                            const std::array<bool, 91>& before);

  // The factory that Qt asks for the interface of every object; answers for
  // the board. Installed once, by the first board made.
  static void InstallFactory();

 private:
  BoardWidget* board() const;

  // Made on first request and kept, so that each number keeps one identity.
  mutable std::array<QAccessibleInterface*, 90> cells_{};
};

}  // namespace cartelle
