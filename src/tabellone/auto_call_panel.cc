// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/auto_call_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "tabellone/game_night.h"

namespace cartelle {
namespace {

// Runs automatic drawing from a tick box, a seconds field and a pause button. An AutoCaller holds
// the state and the time of the next draw, and a single-shot timer waits for it. When a draw is
// due, Tick emits DrawDue; the night's NumberDrawn signal then leads back here, where the caller
// is told of the draw and the next wait is set. Times given to the caller come from the same
// steady clock, so changes to the system time do not disturb the waits.
AutoCaller::Time Now() { return std::chrono::steady_clock::now(); }

}  // namespace

AutoCallPanel::AutoCallPanel(GameNight& night, QWidget* parent)
    : QWidget(parent), night_(night) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  on_ = new QCheckBox(AutoCallPanel::tr("Estrazione automatica"));
  on_->setObjectName(QStringLiteral("auto_call_box"));
  on_->setToolTip(AutoCallPanel::tr(
      "Estrae da sola un numero ogni tanti secondi; si ferma a ogni premio"));
  seconds_ = new QSpinBox;
  seconds_->setObjectName(QStringLiteral("auto_call_seconds"));
  seconds_->setRange(AutoCaller::kMinSeconds, AutoCaller::kMaxSeconds);
  seconds_->setValue(AutoCaller::kDefaultSeconds);
  seconds_->setSuffix(QStringLiteral(" s"));
  seconds_->setAccessibleName(AutoCallPanel::tr("Secondi tra due estrazioni"));
  pause_ = new QPushButton(AutoCallPanel::tr("Pausa (P)"));
  pause_->setObjectName(QStringLiteral("auto_call_pause"));
  pause_->setAccessibleName(AutoCallPanel::tr("Pausa"));
  pause_->setFocusPolicy(Qt::NoFocus);  // Return stays the board's
  row->addWidget(on_, 1);
  row->addWidget(seconds_);
  row->addWidget(pause_);
  timer_ = new QTimer(this);
  // Each wait is computed afresh by Schedule, so the timer must not repeat by itself.
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &AutoCallPanel::Tick);
  connect(on_, &QCheckBox::toggled, this, &AutoCallPanel::SetOn);
  // Connected after the default value is set, so building the panel does not reach Keep and
  // overwrite the stored setting.
  connect(seconds_, &QSpinBox::valueChanged, this, [this](int seconds) {
    caller_.SetInterval(seconds);
    Keep();
  });
  connect(pause_, &QPushButton::clicked, this, &AutoCallPanel::TogglePause);
  connect(&night_, &GameNight::NumberDrawn, this, [this] {
    if (night_.game().count() >= 90) {
      // With 90 numbers drawn the box is unticked silently: SetOn does not run, so its Stop and
      // Keep are done here, and Schedule and ShowState follow for both branches.
      const QSignalBlocker quiet(on_);
      on_->setChecked(false);
      caller_.Stop();
      Keep();
    } else {
      caller_.AfterDraw(!night_.PrizesOfLastDraw().isEmpty());
    }
    Schedule();
    ShowState();
  });
  ShowState();
}

void AutoCallPanel::Restore() {
  const int seconds = night_.board_settings().auto_call_seconds;
  // Zero is how Keep stores an unticked box.
  if (seconds == 0) return;
  // Without the blockers, setting the two fields would run their handlers, which write the
  // settings back and start the timer.
  const QSignalBlocker quiet_box(on_);
  const QSignalBlocker quiet_seconds(seconds_);
  seconds_->setValue(seconds);
  caller_.SetInterval(seconds);
  on_->setChecked(true);
  caller_.Start(Now());
  // Started and paused at once, so a restored board draws nothing by itself until someone resumes
  // it.
  caller_.Pause(Now());
  ShowState();
  emit Said(AutoCallPanel::tr(
      "Estrazione automatica in pausa: P o «Riprendi» per ripartire."));
}

void AutoCallPanel::SetOn(bool on) {
  if (on) {
    caller_.SetInterval(seconds_->value());
    caller_.Start(Now());
  } else {
    caller_.Stop();
  }
  Keep();
  Schedule();
  ShowState();
}

// While the caller is off neither branch applies, so nothing is announced.
void AutoCallPanel::TogglePause() {
  if (caller_.state() == AutoCaller::State::kRunning) {
    caller_.Pause(Now());
    emit Said(AutoCallPanel::tr("Estrazione automatica in pausa."));
  } else if (caller_.state() == AutoCaller::State::kPaused) {
    caller_.Resume(Now());
    emit Said(AutoCallPanel::tr("Estrazione automatica ripresa."));
  }
  Schedule();
  ShowState();
}

void AutoCallPanel::Keep() {
  // Starts from the current settings so that only the automatic interval changes and the rest are
  // written back as they were.
  BoardSettings settings = night_.board_settings();
  settings.auto_call_seconds = on_->isChecked() ? caller_.interval() : 0;
  night_.SetBoardSettings(settings);
}

void AutoCallPanel::Schedule() {
  const std::optional<AutoCaller::Time> next = caller_.next();
  if (!next) {
    timer_->stop();
    return;
  }
  const auto wait =
      std::chrono::duration_cast<std::chrono::milliseconds>(*next - Now());
  // A time already past gives a negative wait; -20 ms becomes 0 and the timer fires as soon as the
  // event loop runs.
  timer_->start(static_cast<int>(std::max<int64_t>(0, wait.count())));
}

void AutoCallPanel::Tick() {
  if (caller_.TakeDue(Now())) emit DrawDue();
  // Needed whether or not a draw was due, since the single-shot timer has run out and would
  // otherwise not wake again.
  Schedule();
}

void AutoCallPanel::ShowState() {
  const bool paused = caller_.state() == AutoCaller::State::kPaused;
  pause_->setEnabled(caller_.state() != AutoCaller::State::kOff);
  pause_->setText(paused ? AutoCallPanel::tr("Riprendi (P)")
                         : AutoCallPanel::tr("Pausa (P)"));
  pause_->setAccessibleName(paused ? AutoCallPanel::tr("Riprendi")
                                   : AutoCallPanel::tr("Pausa"));
  if (paused && caller_.paused_at_prize()) {
    emit Said(AutoCallPanel::tr(
        "Premio raggiunto: estrazione automatica in pausa per sentire chi "
        "chiama. P per riprendere."));
  }
}

}  // namespace cartelle
