// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/publish_url.h"

namespace cartelle::diretta {

// Posts each state of the night to the engine (a POST of the JSON, with
// "X-EventSource-Event: stato", which nchan gives its event streams as the
// event's name), from a thread of its own, so that an engine that is slow
// or gone holds up nothing; when it falls behind only the latest state is
// sent, which holds every earlier one. A failure is said once on standard
// error until a post succeeds again; meanwhile the latest state is posted
// again every second.
class Publisher {
 public:
  explicit Publisher(PublishUrl url);
  ~Publisher();
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  void Post(std::string json);

 private:
  void Run();
  // One POST; "" or why it failed.
  std::string Send(const std::string& json) const;

  PublishUrl url_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::string> pending_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace cartelle::diretta
