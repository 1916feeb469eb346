// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/banner.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace cartelle {

// Walks down from the asked size until the text fits, and sets the last size tried even if it does
// not.
void FitLabelFont(QLabel& label, int pixels) {
  QFont font = label.font();
  font.setBold(true);
  const int room = std::max(1, label.width() - 16);
  // Each try is a tenth smaller, rounded down: 40, 36, 32, 28. A size of 10 or less is taken
  // unmeasured, and the step from 11 lands on 9.
  for (pixels = std::max(10, pixels); pixels > 10; pixels = pixels * 9 / 10) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(label.text()) <= room) break;
  }
  font.setPixelSize(pixels);
  label.setFont(font);
}

Banner::Banner(const QString& object_name, qreal text_height, QWidget* parent)
    : QLabel(parent), text_height_(text_height) {
  setObjectName(object_name);
  setAlignment(Qt::AlignCenter);
  // Ignored across, so that a long text shrinks its font and never widens the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setStyleSheet(QStringLiteral(
      "QLabel { background: #b01e1e; color: white; border-radius: 6px; }"
      "QLabel[empty=\"true\"] { background: transparent; }"));
  Show(QString());
}

void Banner::Show(const QString& text) {
  setText(text);
  setProperty("empty", text.isEmpty());
  // Qt does not look at a style sheet's property selectors again when a property changes; without
  // this the red would not follow `empty`.
  style()->unpolish(this);
  style()->polish(this);
  Fit();
}

void Banner::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void Banner::Fit() {
  FitLabelFont(*this, static_cast<int>(height() * text_height_));
}

}  // namespace cartelle
