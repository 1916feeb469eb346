// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/hall_screens.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

#include "tabellone/full_screen.h"
#include "tabellone/hall_window.h"
#include "tabellone/tabellone_window.h"

namespace cartelle {
namespace {

// The screens as they were left, in the program's settings.
constexpr char kFullScreenKey[] = "tabellone/schermo_intero";
constexpr char kHallOpenKey[] = "sala/aperta";
constexpr char kHallScreenKey[] = "sala/schermo";
constexpr char kHallFullScreenKey[] = "sala/schermo_intero";

}  // namespace

HallScreens::HallScreens(GameNight& night, QWidget& board,
                         const FullScreen& board_full_screen, QMenu& menu)
    : night_(night), board_(board), board_full_screen_(board_full_screen) {
  action_ = menu.addAction(TabelloneWindow::tr("Schermo per la sala"));
  action_->setObjectName(QStringLiteral("hall_action"));
  action_->setCheckable(true);
  action_->setShortcut(QKeySequence(Qt::Key_F5));
  connect(action_, &QAction::triggered, this, &HallScreens::Toggle);
}

HallScreens::~HallScreens() {
  if (hall_ != nullptr) {
    hall_->disconnect(this);
    if (hall_->windowHandle() != nullptr) {
      hall_->windowHandle()->disconnect(this);
    }
    delete hall_;
  }
}

void HallScreens::Toggle() {
  if (hall_ != nullptr && hall_->isVisible()) {
    hall_->close();
  } else {
    Open(QSettings().value(kHallFullScreenKey, false).toBool());
  }
}

void HallScreens::Open(bool full_screen) {
  if (hall_ == nullptr) {
    // A child window: it closes with the operator's, and does not keep the
    // program running by itself.
    hall_ = new HallWindow(night_, &board_);
    connect(hall_, &HallWindow::Closed, this, [this] {
      action_->setChecked(false);
      Save();
    });
    connect(hall_, &HallWindow::FullScreenChanged, this, &HallScreens::Save);
  }
  QStringList names;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (const QScreen* each : screens) names << each->name();
  const int index = HallScreenIndex(
      names, board_.screen() != nullptr ? board_.screen()->name() : QString(),
      QSettings().value(kHallScreenKey).toString());
  if (index >= 0) {
    // A screen of its own: the hall's, full screen, and the operator's keys
    // stay with the operator's board.
    QScreen* target = screens[index];
    hall_->setGeometry(target->availableGeometry());
    hall_->show();
    hall_->SetFullScreen(true, target);
    board_.activateWindow();
  } else {
    hall_->show();
    if (full_screen) hall_->SetFullScreen(true);
  }
  if (QWindow* handle = hall_->windowHandle()) {
    connect(handle, &QWindow::screenChanged, this, &HallScreens::Save,
            Qt::UniqueConnection);
  }
  action_->setChecked(true);
  Save();
}

void HallScreens::Restore(const std::function<void()>& board_to_full_screen) {
  // Read before either is shown, since showing saves.
  const QSettings settings;
  const bool full_screen = settings.value(kFullScreenKey, false).toBool();
  const bool hall_open = settings.value(kHallOpenKey, false).toBool();
  const bool hall_full_screen =
      settings.value(kHallFullScreenKey, false).toBool();
  if (full_screen && !board_full_screen_.on()) board_to_full_screen();
  if (hall_open) Open(hall_full_screen);
}

void HallScreens::Save() {
  // Written at once, so that after a crash the windows come back as they
  // were.
  QSettings settings;
  settings.setValue(kFullScreenKey, board_full_screen_.on());
  const bool hall_open = hall_ != nullptr && hall_->isVisible();
  settings.setValue(kHallOpenKey, hall_open);
  if (hall_open) {
    settings.setValue(kHallFullScreenKey, hall_->full_screen());
    if (hall_->screen() != nullptr) {
      settings.setValue(kHallScreenKey, hall_->screen()->name());
    }
  }
  settings.sync();
}

}  // namespace cartelle
