// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <chrono>
#include <optional>

namespace cartelle {

// Automatic calling: a draw every few seconds, paused and resumed by the
// caller, and paused by itself when a draw reaches the prize in play, so
// that the caller can hear the claims. It only keeps time: the board asks
// it whether a draw is due, and draws.
class AutoCaller {
 public:
  using Time = std::chrono::steady_clock::time_point;
  static constexpr int kMinSeconds = 3;
  static constexpr int kMaxSeconds = 60;
  static constexpr int kDefaultSeconds = 8;

  enum class State { kOff, kRunning, kPaused };

  // The seconds between draws, kept within 3 to 60; a running caller keeps
  // its next draw where it was.
  void SetInterval(int seconds);
  int interval() const { return seconds_; }

  // Running, the first draw one interval from `now`.
  void Start(Time now);
  void Stop();
  // Paused, keeping the time left to the next draw; Resume goes on with it.
  void Pause(Time now);
  void Resume(Time now);
  State state() const { return state_; }
  // Why it paused by itself (a prize reached), until it runs again.
  bool paused_at_prize() const { return at_prize_; }

  // When the next draw is due; nothing unless running.
  std::optional<Time> next() const;

  // Whether a draw is due at `now`; when it is, the one after is due an
  // interval later.
  bool TakeDue(Time now);

  // Told after each of its draws whether it reached a prize: then it
  // pauses, with a whole interval left.
  void AfterDraw(bool prize_reached);

 private:
  int seconds_ = kDefaultSeconds;
  State state_ = State::kOff;
  Time next_{};
  std::chrono::steady_clock::duration left_{};
  bool at_prize_ = false;
};

}  // namespace cartelle
