// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "diretta/live_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "common/message.h"
#include "common/run_error.h"
#include "common/system_reason.h"
#include "common/whole_number.h"

namespace cartelle::diretta {

// One open event stream: what it has been sent so far.
struct LiveServer::Stream {
  LiveServer* server = nullptr;
  // Kept so that Read can suspend the connection and ResumeAll can wake it.
  MHD_Connection* connection = nullptr;
  // 0 stands for no event yet: it is below the server's sequence, so Read sends the current event.
  uint64_t sent_sequence = 0;  // the last event taken
  uint64_t sent_pings = 0;
  // Shared with the server and other streams: Publish can replace event_ while this text is still
  // being written, without copying it for each phone.
  std::shared_ptr<const std::string> out;  // what is being written
  size_t offset = 0;
};

namespace {

// Asks the browser to wait 2000 milliseconds before it reconnects a broken stream.
constexpr char kRetry[] = "retry: 2000\n\n";
// In an event stream a line that begins with a colon is a comment, so the page sees no event from
// it.
constexpr char kPing[] = ": ping\n\n";

std::shared_ptr<const std::string> Shared(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

// The browser sends the id back as Last-Event-ID when it reconnects, which Events reads. The empty
// line ends the event, so the JSON must hold no line break.
std::string EventText(uint64_t sequence, const std::string& json) {
  return "id: " + std::to_string(sequence) + "\nevent: stato\ndata: " + json +
         "\n\n";
}

// The headers every answer carries: nothing is framed, sniffed or sent on
// as a referrer, and the page runs only what it brought itself.
void AddHeaders(MHD_Response* response, std::string_view type, bool cache) {
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                          std::string(type).c_str());
  MHD_add_response_header(response, "Content-Security-Policy",
                          "default-src 'self'");
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(response, "X-Frame-Options", "DENY");
  MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
  MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL,
                          cache ? "max-age=60" : "no-store");
}

MHD_Result Send(MHD_Connection* connection, unsigned status,
                std::string_view type, std::string body,
                const char* extra_name = nullptr,
                const char* extra_value = nullptr) {
  // The library must copy the body, since this string is gone when the function returns.
  MHD_Response* response = MHD_create_response_from_buffer(
      body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  AddHeaders(response, type, false);
  if (extra_name != nullptr) {
    MHD_add_response_header(response, extra_name, extra_value);
  }
  const MHD_Result result = MHD_queue_response(connection, status, response);
  // A queued response holds its own reference; this drops the one made at creation, also when
  // queueing failed.
  MHD_destroy_response(response);
  return result;
}

MHD_Result SendText(MHD_Connection* connection, unsigned status,
                    const std::string& line, const char* extra_name = nullptr,
                    const char* extra_value = nullptr) {
  return Send(connection, status, "text/plain; charset=utf-8", line + "\n",
              extra_name, extra_value);
}

// The length of the request line's target and of every header, as read.
MHD_Result AddHeaderBytes(void* cls, MHD_ValueKind, const char* key,
                          const char* value) {
  *static_cast<size_t*>(cls) +=
      std::strlen(key) + (value != nullptr ? std::strlen(value) : 0) + 4;
  // MHD_YES keeps the iteration going. An entry "Host" with the value "a.it" adds 4 + 4 + 4 = 12
  // bytes.
  return MHD_YES;
}

// The bytes that count as one address for look-ups: an IPv4 address whole
// (also when it comes mapped into IPv6), an IPv6 address by its /64.
std::string AddressKey(const sockaddr* address) {
  if (address == nullptr) return "";
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return std::string(reinterpret_cast<const char*>(&v4->sin_addr), 4);
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    const auto* bytes = reinterpret_cast<const char*>(&v6->sin6_addr);
    // A mapped address holds the IPv4 address in its last 4 of 16 bytes, so a phone gets the same
    // key whether it arrives mapped or as plain IPv4.
    if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) return std::string(bytes + 12, 4);
    return std::string(bytes, 8);
  }
  return "";
}

// The bytes of one peer for the bound on its connections: its address
// whole, as libmicrohttpd counts it (a hall's phones share one IPv6 /64).
std::string PeerKey(const sockaddr* address) {
  if (address != nullptr && address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    // A mapped address falls through to AddressKey and gets its 4 IPv4 bytes.
    if (!IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
      return std::string(reinterpret_cast<const char*>(&v6->sin6_addr), 16);
    }
  }
  return AddressKey(address);
}

bool IsIpv4(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool IsIpv6(const std::string& text) {
  in6_addr address{};
  return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

}  // namespace

std::optional<ListenAddress> ReadListenAddress(std::string_view text) {
  // The last colon parts host and port, so "[::1]:8080" gives "[::1]" and 8080. Without brackets
  // "::1:8080" leaves the host "::1", which is refused below as it is not IPv4.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string host(text.substr(0, colon));
  // Port 0 is accepted: the system then picks a free port, which the constructor reads back.
  const std::optional<uint64_t> port =
      WholeNumber(text.substr(colon + 1), 0, 65535);
  if (!port || text.substr(colon + 1).empty()) return std::nullopt;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    if (!IsIpv6(host)) return std::nullopt;
  } else if (host != "tutti" && !IsIpv4(host)) {
    return std::nullopt;
  }
  return ListenAddress{host, static_cast<uint16_t>(*port)};
}

// The callbacks given to libmicrohttpd. Accept and Notify follow connections, and Answer takes a
// request and passes it to Events, Card or a page file. For an event stream the library then calls
// Read for more bytes, and Free once the response is gone.
struct Handlers {
  // Decides whether the Host header names this server. "[::1]:8080" is split into the host "::1"
  // and the port "8080"; a configured name passes with whatever port, an address literal or
  // localhost just without a port or with the bound one.
  static bool HostAllowed(const LiveServer& server, const char* header) {
    if (header == nullptr) return true;  // HTTP/1.0, which no browser sends
    std::string host = header;
    std::string port;
    if (!host.empty() && host.front() == '[') {
      const size_t end = host.find(']');
      if (end == std::string::npos) return false;
      port = host.substr(end + 1);
      host = host.substr(1, end - 1);
      if (!IsIpv6(host)) return false;
      // After the closing bracket nothing but a port may follow, so "[::1]x" is refused.
      if (!port.empty() && port.front() != ':') return false;
      if (!port.empty()) port.erase(0, 1);
    } else {
      const size_t colon = host.find(':');
      if (colon != std::string::npos) {
        port = host.substr(colon + 1);
        host.resize(colon);
      }
    }
    for (const std::string& name : server.names_) {
      if (strcasecmp(name.c_str(), host.c_str()) == 0) return true;
    }
    // An address literal cannot be rebound to another machine; a name can.
    const bool literal = IsIpv4(host) || IsIpv6(host) ||
                         strcasecmp(host.c_str(), "localhost") == 0;
    return literal && (port.empty() || port == std::to_string(server.port_));
  }

  // Gives the library the next bytes of one stream. A text is finished before another is taken, so
  // events and pings never mix in the output.
  static ssize_t Read(void* cls, uint64_t, char* buffer, size_t max) {
    auto* stream = static_cast<LiveServer::Stream*>(cls);
    LiveServer& server = *stream->server;
    // Held from the check for news until the stream is parked. Otherwise a Publish in between
    // would find nothing to wake, and the stream would sleep through that event.
    std::lock_guard<std::mutex> lock(server.mutex_);
    if (server.stopping_) return MHD_CONTENT_READER_END_OF_STREAM;
    if (stream->out == nullptr || stream->offset == stream->out->size()) {
      // Just the newest event is kept: a slow stream at 5 while the server is at 8 gets 8 next and
      // skips 6 and 7, since an event carries the whole state.
      if (server.sequence_ > stream->sent_sequence) {
        stream->out = server.event_;
        stream->sent_sequence = server.sequence_;
      } else if (server.pings_ > stream->sent_pings) {
        static const std::shared_ptr<const std::string> ping = Shared(kPing);
        stream->out = ping;
        // Takes over the server's count, so several missed pings are made up for by one.
        stream->sent_pings = server.pings_;
      } else {
        // Nothing new: parked until Publish or KeepAlive wakes it.
        server.suspended_.insert(stream);
        // Returning 0 without suspending would make the library's thread ask again at once, in a
        // busy loop.
        MHD_suspend_connection(stream->connection);
        return 0;
      }
      stream->offset = 0;
    }
    // A text of 10000 bytes with room for 4096 goes out as 4096, 4096 and 1808 bytes.
    const size_t count = std::min(max, stream->out->size() - stream->offset);
    std::memcpy(buffer, stream->out->data() + stream->offset, count);
    stream->offset += count;
    return static_cast<ssize_t>(count);
  }

  // Ends a stream's life. It leaves both sets under the lock before it is deleted, so ResumeAll
  // cannot reach a freed stream. The library calls this when the response is destroyed, and Events
  // calls it when no response could be made.
  static void Free(void* cls) {
    auto* stream = static_cast<LiveServer::Stream*>(cls);
    {
      std::lock_guard<std::mutex> lock(stream->server->mutex_);
      stream->server->streams_.erase(stream);
      stream->server->suspended_.erase(stream);
    }
    delete stream;
  }

  // Opens an event stream. The retry line is set as the first text, so Read writes it out before
  // it looks for an event.
  static MHD_Result Events(LiveServer& server, MHD_Connection* connection) {
    auto* stream = new LiveServer::Stream;
    stream->server = &server;
    stream->connection = connection;
    stream->out = Shared(kRetry);
    const char* last = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                   "Last-Event-ID");
    // The header comes from a browser that reconnects by itself; the argument lets the page name
    // its last event when it opens a new stream.
    if (last == nullptr) {
      last = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND,
                                         "ultimo");
    }
    {
      std::lock_guard<std::mutex> lock(server.mutex_);
      stream->sent_pings = server.pings_;
      // A phone that has seen the last event gets only what comes next; one
      // that missed any gets the night as it is now, which holds them all.
      const std::optional<uint64_t> seen =
          last != nullptr ? WholeNumber(last, 0, kMaxWholeNumber)
                          : std::nullopt;
      // With the server at 7, a phone that says 7 waits for 8. One that says 5, says nothing or
      // sends something unreadable starts at 0 and gets 7 at once.
      stream->sent_sequence =
          seen && *seen == server.sequence_ ? server.sequence_ : 0;
      server.streams_.insert(stream);
    }
    // The size is unknown because the stream has no set end. From here the response owns the
    // stream and releases it through Free.
    MHD_Response* response = MHD_create_response_from_callback(
        MHD_SIZE_UNKNOWN, 4096, &Read, stream, &Free);
    if (response == nullptr) {
      Free(stream);
      return MHD_NO;
    }
    AddHeaders(response, "text/event-stream; charset=utf-8", false);
    const MHD_Result result =
        MHD_queue_response(connection, MHD_HTTP_OK, response);
    // If queueing failed this drops the last reference and Free runs, so the stream must not be
    // touched or freed again here.
    MHD_destroy_response(response);
    return result;
  }

  // Answers one card look-up: finds the address to count it against, asks the limiter, then
  // searches the desk.
  static MHD_Result Card(LiveServer& server, MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    std::string address =
        AddressKey(info != nullptr ? info->client_addr : nullptr);
    // X-Real-IP is believed just from a trusted proxy. From another peer it is ignored, since that
    // peer could name a new address at each request and escape the limit.
    if (std::find(server.proxy_keys_.begin(), server.proxy_keys_.end(),
                  address) != server.proxy_keys_.end()) {
      // The player behind the proxy, as it says; one key for all of that
      // proxy's without.
      const char* real =
          MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Real-IP");
      in6_addr v6{};
      in_addr v4{};
      if (real != nullptr && inet_pton(AF_INET, real, &v4) == 1) {
        address = std::string(reinterpret_cast<const char*>(&v4), 4);
      } else if (real != nullptr && inet_pton(AF_INET6, real, &v6) == 1) {
        // The first 8 bytes are the /64, the same key AddressKey makes for a direct connection.
        address = std::string(reinterpret_cast<const char*>(&v6), 8);
      } else {
        // The prefix makes the key 10 or 14 bytes long, so it cannot equal a player's key of 4 or
        // 8 bytes.
        address = "proxy " + address;
      }
    }
    const char* serial =
        MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "n");
    const char* code =
        MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "c");
    std::shared_ptr<const CardDesk> desk;
    {
      std::lock_guard<std::mutex> lock(server.mutex_);
      // The limiter relies on this lock. The look-up is counted before the search, so wrong codes
      // use up the allowance too.
      if (!server.limiter_.Allow(address, LookupLimiter::Clock::now())) {
        return SendText(connection, MHD_HTTP_TOO_MANY_REQUESTS,
                        Message("Troppe richieste di cartelle da questo "
                                "indirizzo: riprova tra un minuto."),
                        MHD_HTTP_HEADER_RETRY_AFTER, "60");
      }
      // Copying the pointer keeps this desk alive if Publish replaces it, and lets the search run
      // without holding up the streams.
      desk = server.desk_;
    }
    const std::string card = desk->Find(serial != nullptr ? serial : "",
                                        code != nullptr ? code : "");
    if (card.empty()) {
      return Send(connection, MHD_HTTP_NOT_FOUND,
                  "application/json; charset=utf-8",
                  "{\"errore\":" +
                      JsonString(Message("Nessuna cartella di questa serata ha "
                                         "questo numero e questo codice.")) +
                      "}");
    }
    return Send(connection, MHD_HTTP_OK, "application/json; charset=utf-8",
                card);
  }

  // With proxies trusted, a peer that is none of them is still held to
  // its few connections.
  static MHD_Result Accept(void* cls, const sockaddr* address, socklen_t) {
    // This and Notify use open_by_peer_ without the mutex. That holds because the daemon runs one
    // internal thread; giving it a thread pool would need a lock here.
    const LiveServer& server = *static_cast<const LiveServer*>(cls);
    if (server.proxy_peers_.empty()) return MHD_YES;
    const std::string peer = PeerKey(address);
    for (const std::string& proxy : server.proxy_peers_) {
      if (peer == proxy) return MHD_YES;
    }
    const auto open = server.open_by_peer_.find(peer);
    // With a bound of 4, a peer with 3 connections open gets its fourth, and the fifth is refused
    // until one closes.
    return open == server.open_by_peer_.end() ||
                   open->second < server.peer_connections_
               ? MHD_YES
               : MHD_NO;
  }

  // Counts the connections of each peer from their start to their end; the
  // peer's key rides with the connection, so that its end finds it.
  static void Notify(void* cls, MHD_Connection* connection,
                     void** socket_context,
                     MHD_ConnectionNotificationCode code) {
    LiveServer& server = *static_cast<LiveServer*>(cls);
    // Without proxies the library's own bound per address applies, and no count is needed.
    if (server.proxy_peers_.empty()) return;
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* info = MHD_get_connection_info(
          connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      // Owned by the connection through socket_context until the close notice deletes it. The key
      // is stored because the same one must be counted down later.
      auto* peer = new std::string(
          PeerKey(info != nullptr ? info->client_addr : nullptr));
      ++server.open_by_peer_[*peer];
      *socket_context = peer;
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED && *socket_context) {
      auto* peer = static_cast<std::string*>(*socket_context);
      const auto open = server.open_by_peer_.find(*peer);
      // A peer is dropped at zero, so the map holds just peers with a connection open.
      if (open != server.open_by_peer_.end() && --open->second == 0) {
        server.open_by_peer_.erase(open);
      }
      delete peer;
      *socket_context = nullptr;
    }
  }

  // Answers a request. Method, size and Host are checked before the path is looked at, so the
  // rules hold for the data and the page files alike. For HEAD the library leaves out the body by
  // itself.
  static MHD_Result Answer(void* cls, MHD_Connection* connection,
                           const char* url, const char* method, const char*,
                           const char*, size_t*, void**) {
    LiveServer& server = *static_cast<LiveServer*>(cls);
    // Every request is answered at its first call, and a body is never read.
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 &&
        std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0) {
      return SendText(connection, MHD_HTTP_METHOD_NOT_ALLOWED,
                      Message("Questo server si legge soltanto (GET)."),
                      MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
    }
    // The library gives the path without its query, so the arguments are added separately below.
    size_t header_bytes = std::strlen(url);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &AddHeaderBytes,
                              &header_bytes);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND,
                              &AddHeaderBytes, &header_bytes);
    if (header_bytes > server.limits_.header_bytes) {
      return SendText(connection, MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE,
                      Message("Richiesta troppo grande."));
    }
    if (!HostAllowed(server,
                     MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                 MHD_HTTP_HEADER_HOST))) {
      return SendText(connection, MHD_HTTP_MISDIRECTED_REQUEST,
                      Message("Questo server non risponde a questo nome."));
    }
    const std::string_view path = url;
    if (path == "/api/eventi") return Events(server, connection);
    if (path == "/api/cartella") return Card(server, connection);
    if (path == "/api/stato") {
      std::string json;
      {
        // Copied under the lock, because Publish may replace the text while the answer is being
        // built.
        std::lock_guard<std::mutex> lock(server.mutex_);
        json = server.state_json_;
      }
      return Send(connection, MHD_HTTP_OK, "application/json; charset=utf-8",
                  json);
    }
    for (const PageFile& file : server.files_) {
      if (file.path != path) continue;
      // The response points straight into files_ without a copy. The files must therefore stay
      // unchanged while the daemon runs, which the destructor stops before the members go.
      MHD_Response* response = MHD_create_response_from_buffer(
          file.body.size(), const_cast<char*>(file.body.data()),
          MHD_RESPMEM_PERSISTENT);
      if (response == nullptr) return MHD_NO;
      AddHeaders(response, file.type, true);
      const MHD_Result result =
          MHD_queue_response(connection, MHD_HTTP_OK, response);
      MHD_destroy_response(response);
      return result;
    }
    return SendText(connection, MHD_HTTP_NOT_FOUND,
                    Message("Pagina inesistente."));
  }
};

LiveServer::LiveServer(const ListenAddress& address, const ServerLimits& limits,
                       std::vector<PageFile> files,
                       std::vector<std::string> names)
    : limits_(limits),
      files_(std::move(files)),
      names_(std::move(names)),
      limiter_(limits.lookups_per_minute, limits.lookup_addresses) {
  // Sequences start from the clock, so that an id a phone kept from an
  // earlier run of the server is below every id of this one.
  sequence_ = static_cast<uint64_t>(
                  std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count())
              << 16;
  // The shift leaves 65536 numbers for each second of the clock, so an earlier run stays below
  // unless it published faster than that. The first state is made before the daemon starts, since
  // requests may come in as soon as it listens.
  state_json_ = ViewJson(view_, sequence_, "partita");
  event_ = Shared(EventText(sequence_, state_json_));

  // The library runs its own thread for all connections. Suspending must be allowed here, or Read
  // could not park a stream nor ResumeAll wake it.
  unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
  sockaddr_storage socket_address{};
  const bool everywhere = address.host == "tutti";
  if (everywhere) {
    // One socket takes both IPv6 and IPv4; IPv4 peers then may appear as mapped addresses, which
    // AddressKey and PeerKey turn back.
    flags |= MHD_USE_DUAL_STACK;
  } else if (IsIpv6(address.host)) {
    flags |= MHD_USE_IPv6;
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&socket_address);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(address.port);
    inet_pton(AF_INET6, address.host.c_str(), &v6->sin6_addr);
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&socket_address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(address.port);
    // Checked again because a ListenAddress can also be filled in without ReadListenAddress.
    if (inet_pton(AF_INET, address.host.c_str(), &v4->sin_addr) != 1) {
      throw RunError(Message("Indirizzo non valido: {}.", address.host));
    }
  }
  if (limits_.trusted_proxies.size() > kMaxTrustedProxies) {
    throw RunError(
        Message("Al più {} proxy fidati.", std::to_string(kMaxTrustedProxies)));
  }
  for (const std::string& trusted : limits_.trusted_proxies) {
    sockaddr_storage proxy{};
    if (inet_pton(AF_INET, trusted.c_str(),
                  &reinterpret_cast<sockaddr_in*>(&proxy)->sin_addr) == 1) {
      // inet_pton writes just the address bytes. Without the family AddressKey would return "" and
      // the proxy would not be recognised.
      proxy.ss_family = AF_INET;
    } else if (inet_pton(AF_INET6, trusted.c_str(),
                         &reinterpret_cast<sockaddr_in6*>(&proxy)->sin6_addr) ==
               1) {
      proxy.ss_family = AF_INET6;
    } else {
      throw RunError(Message("Il proxy {} non è un indirizzo IP.", trusted));
    }
    // Two forms of the same proxy: this one is compared in Card, where IPv6 counts by its /64, and
    // the whole address below is compared in Accept.
    proxy_keys_.push_back(
        AddressKey(reinterpret_cast<const sockaddr*>(&proxy)));
    proxy_peers_.push_back(PeerKey(reinterpret_cast<const sockaddr*>(&proxy)));
  }
  if (!proxy_peers_.empty()) {
    // A proxy brings many players over its connections: libmicrohttpd's
    // bound is lifted, and Handlers::Accept holds every other peer to it.
    peer_connections_ = limits_.per_address;
    // With 8 connections per address and 500 in all, the library now allows 500 from one address,
    // and Accept holds peers that are no proxy to 8.
    limits_.per_address = limits_.connections;
  }
  // Room for the request's headers and the answer's own.
  const size_t memory = limits_.header_bytes + 16 * 1024;
  // Cleared so that a value found after a failed start does not come from an earlier call.
  errno = 0;
  if (everywhere) {
    // No socket address is given here, so the library binds the port on all addresses. The options
    // are variadic and not converted: the memory limit must be a size_t and the backlog an
    // unsigned int.
    daemon_ = MHD_start_daemon(
        flags, address.port, &Handlers::Accept, this, &Handlers::Answer, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Handlers::Notify, this,
        MHD_OPTION_CONNECTION_LIMIT, limits_.connections,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.per_address,
        MHD_OPTION_CONNECTION_TIMEOUT, limits_.idle_seconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_END);
  } else {
    // Here the address and port come from socket_address, which takes the place of the port
    // argument.
    daemon_ = MHD_start_daemon(
        flags, address.port, &Handlers::Accept, this, &Handlers::Answer, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Handlers::Notify, this,
        MHD_OPTION_SOCK_ADDR, &socket_address, MHD_OPTION_CONNECTION_LIMIT,
        limits_.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        limits_.per_address, MHD_OPTION_CONNECTION_TIMEOUT,
        limits_.idle_seconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_END);
  }
  if (daemon_ == nullptr) {
    const int error = errno;
    const std::string where = address.host + ":" + std::to_string(address.port);
    throw RunError(error != 0 ? Message("Impossibile ascoltare su {} ({}).",
                                        where, SystemReason(error))
                              : Message("Impossibile ascoltare su {}.", where));
  }
  // Asks for the port really bound, which differs from the one given when that was 0. HostAllowed
  // compares the Host header's port with it.
  const MHD_DaemonInfo* info =
      MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info != nullptr ? info->port : address.port;
}

// The library requires suspended connections to be resumed before it stops. Those woken here find
// stopping_ set in Read and end their streams.
LiveServer::~LiveServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    ResumeAll();
  }
  // Outside the lock, because stopping waits for the library's thread, which may itself be waiting
  // for the mutex in Read or Free.
  MHD_stop_daemon(daemon_);
}

// The caller must hold mutex_. A woken stream is asked for data through Read again, and parks
// itself anew if there is nothing for it.
void LiveServer::ResumeAll() {
  for (Stream* stream : suspended_) MHD_resume_connection(stream->connection);
  suspended_.clear();
}

// Makes a new state current and wakes the parked streams. It does not wait for them: the library's
// thread does the writing, and a stream in the middle of a text takes the new event after it.
void LiveServer::Publish(const NightView& view,
                         std::shared_ptr<const CardDesk> desk) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Compared before view_ is overwritten, or there would be no difference left to name.
  const char* kind = ChangeKind(view_, view);
  view_ = view;
  ++sequence_;
  state_json_ = ViewJson(view_, sequence_, kind);
  event_ = Shared(EventText(sequence_, state_json_));
  // A null desk keeps the present one, so a change of the night alone need not load the register
  // again.
  if (desk != nullptr) desk_ = std::move(desk);
  ResumeAll();
}

// Raises the ping count and wakes the parked streams. A stream that also has an event waiting
// sends the event first and the ping after it.
void LiveServer::KeepAlive() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++pings_;
  ResumeAll();
}

std::string LiveServer::state_json() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_json_;
}

size_t LiveServer::streams() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counts parked streams as well as those being written; one leaves the count when Free runs.
  return streams_.size();
}

}  // namespace cartelle::diretta
