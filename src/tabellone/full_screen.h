// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QRect>

class QScreen;
class QWidget;

namespace cartelle {

// A top-level window's full screen, kept by the program rather than read
// back from the window system: on an X server without a window manager (a
// projector driven by a bare X session) nobody honours the state, and a
// state read back from the server would turn F11 into "full screen again".
// Full screen also sets the geometry to the screen's, for the same reason.
class FullScreen {
 public:
  // Full screen on `screen` (null: the window's own), or back to the size
  // and place the window had before.
  void Set(QWidget& window, bool on, QScreen* screen = nullptr);
  bool on() const { return on_; }

 private:
  bool on_ = false;
  bool was_maximized_ = false;
  QRect normal_geometry_;  // logical pixels
};

}  // namespace cartelle
