// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "diretta/publisher.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>

#include "common/message.h"
#include "common/system_reason.h"

namespace cartelle::diretta {

// The thread starts here and uses the other members at once, so thread_ must stay the last one
// declared.
Publisher::Publisher(PublishUrl url)
    : url_(std::move(url)), thread_([this] { Run(); }) {}

// Waits for a post under way to end; a state still pending is dropped.
Publisher::~Publisher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

// Replaces a state not yet taken, and holds the lock only for the move, so the caller never waits
// for the network.
void Publisher::Post(std::string json) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(json);
  }
  wake_.notify_one();
}

void Publisher::Run() {
  bool failing = false;
  // Outlives each round, so that a failed state can be posted again.
  std::string json;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto ready = [this] { return stopping_ || pending_.has_value(); };
      if (!failing) {
        // The condition is tested before sleeping, so a Post made while Send was running is not
        // missed.
        wake_.wait(lock, ready);
      } else if (!wake_.wait_for(lock, std::chrono::seconds(1), ready)) {
        // An engine that was down or restarted gets the latest state again,
        // once a second, until it takes it: no player waits for the next
        // draw to see the night.
        lock.unlock();
        // Sent without the lock, so Post stays quick. A new state ends the one-second wait early
        // and takes the place of this one.
        failing = !Send(json).empty();
        continue;
      }
      // Must come before pending_ is read, which may be empty when stopping.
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
  // Tries the addresses in turn until one connects; fd stays -1 when none does.
  for (addrinfo* at = found; at != nullptr && fd < 0; at = at->ai_next) {
    fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (fd < 0) continue;
    // An engine that does not answer holds the thread five seconds at most.
    timeval timeout{5, 0};
    // Set before connect, which on Linux the send timeout bounds too.
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  // Saved first, as freeaddrinfo may change errno.
  const int error = errno;
  freeaddrinfo(found);
  if (fd < 0) return SystemReason(error);
  // An IPv6 address needs brackets to keep its colons apart from the port's: "::1" becomes
  // "[::1]".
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
    // send may take only part of the request, hence the loop. MSG_NOSIGNAL makes a closed
    // connection an error here instead of a SIGPIPE that ends the program.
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
  // Twelve bytes reach the end of the code in "HTTP/1.1 201", whose first digit is at 9. A timeout
  // (-1) or a closed connection (0) fails here too.
  if (got < 12 || std::strncmp(status, "HTTP/1.", 7) != 0) {
    return Message("nessuna risposta");
  }
  if (status[9] != '2')
    return Message("risposta {}", std::string(status + 9, 3));
  return "";
}

}  // namespace cartelle::diretta
