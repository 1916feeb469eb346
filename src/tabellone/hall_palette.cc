// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/hall_palette.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "tabellone/board_colors.h"

namespace cartelle {

// Gives a window the board's dark colours by changing roles in a copy of its palette and setting
// the copy back at the end, so that roles not named here keep the values they had.
void SetHallPalette(QWidget& window) {
  QPalette palette = window.palette();
  const QColor ground = board_colors::kBackground;
  const QColor raised = board_colors::kCell;
  const QColor text = board_colors::kDrawn;
  // Both groups get the same colours, so the window does not change its look when another one
  // takes the focus.
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, ground);
    palette.setColor(group, QPalette::WindowText, text);
    // darker(115) divides the brightness by 1.15: a cell colour of value 115 gives a base of 100.
    palette.setColor(group, QPalette::Base, raised.darker(115));
    palette.setColor(group, QPalette::AlternateBase, raised);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::PlaceholderText, board_colors::kCellText);
    palette.setColor(group, QPalette::Button, raised);
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::Highlight, board_colors::kLast);
    palette.setColor(group, QPalette::HighlightedText, board_colors::kLastText);
    // Tooltips take the pair the other way round, dark text on a light ground.
    palette.setColor(group, QPalette::ToolTipBase, text);
    palette.setColor(group, QPalette::ToolTipText, ground);
  }
  palette.setColor(QPalette::Disabled, QPalette::Window, ground);
  palette.setColor(QPalette::Disabled, QPalette::Button, ground);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                   board_colors::kCellText);
  palette.setColor(QPalette::Disabled, QPalette::WindowText,
                   board_colors::kCellText);
  window.setPalette(palette);
}

}  // namespace cartelle
