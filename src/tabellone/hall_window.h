// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "tabellone/full_screen.h"

class QLabel;
class QScreen;

namespace cartelle {

class Banner;
class BoardWidget;
class GameNight;
class LastDrawsWidget;

// "Tabellone Tombola - Sala", what the hall sees on a television or a
// projector: the night's header, the banner the operator announces, the
// board, the last number large with the five before it and the count. It
// holds no control, and no cursor shows over it; it follows `night` and
// asks nothing of it.
class HallWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HallWindow(GameNight& night, QWidget* parent = nullptr);
  ~HallWindow() override;

  // Full screen on `screen` (null: the window's own), or back to a window.
  void SetFullScreen(bool on, QScreen* screen = nullptr);
  bool full_screen() const { return full_screen_.on(); }

 signals:
  // The user closed the window, or changed its full screen.
  void Closed();
  void FullScreenChanged(bool on);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refresh();
  void FitTexts();

  GameNight& night_;
  QLabel* header_;
  QLabel* in_play_;  // "In palio: la quaterna"
  Banner* announcement_;
  BoardWidget* board_;
  LastDrawsWidget* last_draws_;
  QLabel* online_;     // the live night's page, while it runs
  QLabel* online_qr_;  // and a QR code of it
  QString shown_url_;
  FullScreen full_screen_;
};

// Which of `screens` (their names, in the system's order) the hall window
// opens on: the one named `saved` when it is still there, otherwise the
// first that is not `operator_screen`; -1 when there is only one screen,
// where the hall opens as a window beside the operator's.
int HallScreenIndex(const QStringList& screens, const QString& operator_screen,
                    const QString& saved);

}  // namespace cartelle
