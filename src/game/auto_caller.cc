// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/auto_caller.h"

#include <algorithm>

namespace cartelle {

void AutoCaller::SetInterval(int seconds) {
  seconds_ = std::clamp(seconds, kMinSeconds, kMaxSeconds);
}

void AutoCaller::Start(Time now) {
  state_ = State::kRunning;
  at_prize_ = false;
  next_ = now + std::chrono::seconds(seconds_);
}

void AutoCaller::Stop() {
  state_ = State::kOff;
  at_prize_ = false;
}

void AutoCaller::Pause(Time now) {
  if (state_ != State::kRunning) return;
  state_ = State::kPaused;
  left_ = std::max(next_ - now, std::chrono::steady_clock::duration::zero());
}

void AutoCaller::Resume(Time now) {
  if (state_ != State::kPaused) return;
  state_ = State::kRunning;
  at_prize_ = false;
  next_ = now + left_;
}

std::optional<AutoCaller::Time> AutoCaller::next() const {
  if (state_ != State::kRunning) return std::nullopt;
  return next_;
}

bool AutoCaller::TakeDue(Time now) {
  if (state_ != State::kRunning || now < next_) return false;
  // Each draw an interval after the one before, however late it was asked,
  // so that the draws keep their pace.
  next_ += std::chrono::seconds(seconds_);
  if (next_ <= now) next_ = now + std::chrono::seconds(seconds_);
  return true;
}

void AutoCaller::AfterDraw(bool prize_reached) {
  if (!prize_reached || state_ != State::kRunning) return;
  state_ = State::kPaused;
  at_prize_ = true;
  left_ = std::chrono::seconds(seconds_);
}

}  // namespace cartelle
