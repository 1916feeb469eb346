// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/full_screen.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace cartelle {

// Switches a window between full screen and its earlier size, moving it first to the given screen
// once it has a native window.
void FullScreen::Set(QWidget& window, bool on, QScreen* screen) {
  if (screen != nullptr && window.windowHandle() != nullptr) {
    window.windowHandle()->setScreen(screen);
  }
  if (screen == nullptr) screen = window.screen();
  if (on == on_) {
    // Already full screen: the window only moves, so the geometry remembered for the way back is
    // kept.
    if (on_ && screen != nullptr) window.setGeometry(screen->geometry());
    return;
  }
  on_ = on;
  if (on_) {
    // Read before the geometry changes below.
    was_maximized_ = window.isMaximized();
    normal_geometry_ = window.geometry();
    if (screen != nullptr) window.setGeometry(screen->geometry());
    window.showFullScreen();
    if (screen != nullptr) window.setGeometry(screen->geometry());
  } else if (was_maximized_) {
    window.showMaximized();
  } else {
    window.showNormal();
    if (normal_geometry_.isValid()) window.setGeometry(normal_geometry_);
  }
}

}  // namespace cartelle
