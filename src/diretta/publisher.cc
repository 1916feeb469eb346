// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "diretta/publisher.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>

#include "common/message.h"
#include "common/system_reason.h"
#include "common/whole_number.h"

namespace cartelle::diretta {

std::optional<PublishUrl> ReadPublishUrl(std::string_view text) {
  constexpr std::string_view kScheme = "http://";
  if (text.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  text.remove_prefix(kScheme.size());
  const size_t slash = std::min(text.find('/'), text.size());
  std::string_view authority = text.substr(0, slash);
  PublishUrl url;
  url.path = slash < text.size() ? std::string(text.substr(slash)) : "/";
  for (const char c : url.path) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
  }
  if (!authority.empty() && authority.front() == '[') {
    const size_t end = authority.find(']');
    if (end == std::string_view::npos) return std::nullopt;
    url.host = std::string(authority.substr(1, end - 1));
    authority.remove_prefix(end + 1);
    if (!authority.empty()) {
      if (authority.front() != ':') return std::nullopt;
      url.port = std::string(authority.substr(1));
    }
  } else {
    const size_t colon = authority.find(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      url.port = std::string(authority.substr(colon + 1));
    }
  }
  if (url.host.empty() || !WholeNumber(url.port, 1, 65535)) return std::nullopt;
  for (const char c : url.host) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
          c == ':')) {
      return std::nullopt;
    }
  }
  return url;
}

Publisher::Publisher(PublishUrl url)
    : url_(std::move(url)), thread_([this] { Run(); }) {}

Publisher::~Publisher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Publisher::Post(std::string json) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(json);
  }
  wake_.notify_one();
}

void Publisher::Run() {
  bool failing = false;
  std::string json;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto ready = [this] { return stopping_ || pending_.has_value(); };
      if (!failing) {
        wake_.wait(lock, ready);
      } else if (!wake_.wait_for(lock, std::chrono::seconds(1), ready)) {
        // An engine that was down or restarted gets the latest state again,
        // once a second, until it takes it: no player waits for the next
        // draw to see the night.
        lock.unlock();
        failing = !Send(json).empty();
        continue;
      }
      if (stopping_) return;
      json = std::move(*pending_);
      pending_.reset();
    }
    const std::string error = Send(json);
    if (!error.empty() && !failing) {
      std::cerr << "cartelle-diretta: "
                << Message(
                       "attenzione: la pubblicazione su {} non riesce ({}).",
                       url_.host + ":" + url_.port + url_.path, error)
                << std::endl;
    }
    failing = !error.empty();
  }
}

std::string Publisher::Send(const std::string& json) const {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(url_.host.c_str(), url_.port.c_str(), &hints, &found) != 0 ||
      found == nullptr) {
    return Message("indirizzo sconosciuto");
  }
  int fd = -1;
  for (addrinfo* at = found; at != nullptr && fd < 0; at = at->ai_next) {
    fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (fd < 0) continue;
    // An engine that does not answer holds the thread five seconds at most.
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  const int error = errno;
  freeaddrinfo(found);
  if (fd < 0) return SystemReason(error);
  const std::string host = url_.host.find(':') != std::string::npos
                               ? "[" + url_.host + "]"
                               : url_.host;
  const std::string request =
      "POST " + url_.path + " HTTP/1.1\r\nHost: " + host + ":" + url_.port +
      "\r\nContent-Type: application/json\r\nX-EventSource-Event: stato\r\n"
      "Content-Length: " +
      std::to_string(json.size()) + "\r\nConnection: close\r\n\r\n" + json;
  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t wrote =
        send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) {
      close(fd);
      return Message("invio interrotto");
    }
    sent += static_cast<size_t>(wrote);
  }
  char status[32] = {};
  const ssize_t got = recv(fd, status, sizeof status - 1, 0);
  close(fd);
  if (got < 12 || std::strncmp(status, "HTTP/1.", 7) != 0) {
    return Message("nessuna risposta");
  }
  if (status[9] != '2')
    return Message("risposta {}", std::string(status + 9, 3));
  return "";
}

}  // namespace cartelle::diretta
