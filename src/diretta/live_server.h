// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "diretta/card_desk.h"
#include "diretta/night_view.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace cartelle::diretta {

// Where the server listens: an IP address by its literal, or every address
// of the machine, which only a name chosen on purpose ("tutti") gives.
struct ListenAddress {
  std::string host;      // "192.168.1.20", "::1", or "tutti"
  uint16_t port = 8090;  // 0: any free port
};

// "192.168.1.20:8090", "[::1]:8090" or "tutti:8090" read as an address, or
// nothing for anything else (a host name included: a name is resolved
// elsewhere, and may resolve to many addresses).
std::optional<ListenAddress> ReadListenAddress(std::string_view text);

// The bounds of the server: every one of them holds against one visitor
// and against a crowd.
struct ServerLimits {
  unsigned connections = 2048;  // in all
  unsigned per_address = 8;
  unsigned idle_seconds = 30;
  size_t header_bytes = 16 * 1024;  // the request line and headers
  int lookups_per_minute = 10;      // card look-ups, per address
  size_t lookup_addresses = 65536;  // addresses the look-up count remembers
  // The reverse proxies in front (nginx), by their addresses, at most
  // kMaxTrustedProxies: their requests count per player by their
  // X-Real-IP, and, since they hold every player's connection, the
  // per-address cap does not bind them. None: no proxy is trusted.
  std::vector<std::string> trusted_proxies;
};

// Several nginx behind one name each pass their players; a bounded few.
inline constexpr size_t kMaxTrustedProxies = 16;

// A file of the page, embedded in the program.
struct PageFile {
  std::string_view path;  // "/", "/pagina.js"
  std::string_view type;  // its Content-Type
  std::string_view body;
};

// The read-only HTTP server of the live night (libmicrohttpd, one thread
// over epoll): the page, the night's state as JSON, the event stream, and a
// player's card. GET (and HEAD) only; every other method is 405. A Host
// header that is no address of ours, nor a name given, is refused, so that
// a page of another site that resolves its own name to us (DNS rebinding)
// reads nothing. No answer allows other origins (no CORS).
//
// Publish is called from the owner's thread; the server's thread serves.
class LiveServer {
 public:
  // Starts listening; throws RunError when it cannot (address in use, no
  // such address here).
  LiveServer(const ListenAddress& address, const ServerLimits& limits,
             std::vector<PageFile> files, std::vector<std::string> names);
  ~LiveServer();
  LiveServer(const LiveServer&) = delete;
  LiveServer& operator=(const LiveServer&) = delete;

  // The port listened on (the one chosen, when asked for any).
  uint16_t port() const { return port_; }

  // A new view from the board: the next sequence number, and an event to
  // every stream. `desk` replaces the cards looked up when not null.
  void Publish(const NightView& view, std::shared_ptr<const CardDesk> desk);

  // A comment line to every stream, so that proxies and phones keep it
  // open, and a stream whose reader is gone is found and closed.
  void KeepAlive();

  // The number of event streams open now.
  size_t streams() const;

  // The night's state as /api/stato gives it now.
  std::string state_json() const;

  struct Stream;

 private:
  friend struct Handlers;
  void ResumeAll();  // with mutex_ held

  ServerLimits limits_;
  std::vector<PageFile> files_;
  std::vector<std::string> names_;       // Host names allowed besides addresses
  std::vector<std::string> proxy_keys_;  // the trusted proxies, as AddressKey
  // With proxies trusted, the connections open from each other address,
  // counted here because libmicrohttpd's own bound is one for every peer
  // and the proxies need more than a player. Touched only on the server's
  // one thread.
  std::vector<std::string> proxy_peers_;  // the proxies, as PeerKey
  std::map<std::string, unsigned> open_by_peer_;
  unsigned peer_connections_ = 0;  // the bound of a peer that is no proxy
  uint16_t port_ = 0;
  MHD_Daemon* daemon_ = nullptr;

  mutable std::mutex mutex_;
  uint64_t sequence_ = 0;
  uint64_t pings_ = 0;
  NightView view_;
  std::string state_json_;
  std::shared_ptr<const std::string> event_;  // the last, as SSE text
  std::shared_ptr<const CardDesk> desk_ = std::make_shared<CardDesk>();
  LookupLimiter limiter_;
  std::set<Stream*> streams_;
  std::set<Stream*> suspended_;
  bool stopping_ = false;
};

}  // namespace cartelle::diretta
