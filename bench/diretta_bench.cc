// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The live night's server under a crowd larger than the test suite's: N
// event streams on loopback (8 to an address), D draws; for each draw the
// time from Publish until the last stream has it, and what Publish itself
// costs the board's side. Run on purpose:
//   build/bench/diretta_bench [STREAMS [DRAWS]]
// (5000 streams and 20 draws by default; the server's connection cap is
// raised to fit them).
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diretta/http_client.h"
#include "diretta/live_server.h"
#include "diretta/night_view.h"

namespace {

using Clock = std::chrono::steady_clock;
using cartelle::diretta::ListenAddress;
using cartelle::diretta::LiveServer;
using cartelle::diretta::NightView;
using cartelle::diretta::ServerLimits;

// The search runs from the end, since one read can bring several events: of ids 7 and 8 it gives
// 8. The 5 skips the newline and "id: ", and stoull stops at the first character after the digits.
uint64_t LastId(const std::string& text) {
  const size_t at = text.rfind("\nid: ");
  return at == std::string::npos ? 0 : std::stoull(text.substr(at + 5));
}

}  // namespace

int main(int argc, char** argv) {
  const int streams = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int draws = argc > 2 ? std::atoi(argv[2]) : 20;
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  // Both ends of each loopback connection are open in this process, so a stream takes two
  // descriptors: 5000 streams need 10100, with 100 of them for everything else.
  if (limit.rlim_cur < static_cast<rlim_t>(2 * streams + 100)) {
    std::fprintf(stderr, "need %d descriptors, have %llu\n", 2 * streams + 100,
                 static_cast<unsigned long long>(limit.rlim_cur));
    return 1;
  }
  ServerLimits limits;
  // The 64 spare connections leave room for the request for /api/stato, which comes while all the
  // streams are open.
  limits.connections = static_cast<unsigned>(streams + 64);
  LiveServer server(ListenAddress{"127.0.0.1", 0}, limits, {}, {});
  const int poller = epoll_create1(EPOLL_CLOEXEC);
  std::vector<int> fds(streams);
  std::vector<std::string> texts(streams);
  std::vector<uint64_t> last(streams, 0);
  const std::string request = "GET /api/eventi HTTP/1.1\r\nHost: 127.0.0.1:" +
                              std::to_string(server.port()) + "\r\n\r\n";
  for (int i = 0; i < streams; ++i) {
    // Eight streams in a row share a source address, and the last part runs from 1 to 250 before
    // the third goes up: stream 4999 is in group 624, so it gets 2 and 125.
    const std::string source = "127.2." + std::to_string(i / 8 / 250) + "." +
                               std::to_string(1 + i / 8 % 250);
    fds[i] = cartelle::diretta_test::Connect(source, server.port());
    if (fds[i] < 0) {
      std::fprintf(stderr, "connection %d failed\n", i);
      return 1;
    }
    send(fds[i], request.data(), request.size(), MSG_NOSIGNAL);
    epoll_event event{EPOLLIN, {.u32 = static_cast<uint32_t>(i)}};
    epoll_ctl(poller, EPOLL_CTL_ADD, fds[i], &event);
  }
  // Reads the streams until each has seen an event with this id or a later one, or 20 seconds are
  // over, and returns how many are still behind.
  const auto await = [&](uint64_t id) {
    int behind = 0;
    for (int i = 0; i < streams; ++i) behind += last[i] < id;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    epoll_event events[512];
    while (behind > 0 && Clock::now() < deadline) {
      // The 50 ms limit brings the loop back to the deadline check when no stream has data.
      // Polling is level-triggered, so what a read of 8192 bytes leaves in the socket is reported
      // again.
      const int ready = epoll_wait(poller, events, 512, 50);
      for (int e = 0; e < ready; ++e) {
        const uint32_t i = events[e].data.u32;
        char buffer[8192];
        const ssize_t got = recv(fds[i], buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) continue;
        texts[i].append(buffer, static_cast<size_t>(got));
        const bool was_behind = last[i] < id;
        last[i] = std::max(last[i], LastId(texts[i]));
        // Only the tail is kept, so that an id line split between two reads is found once its rest
        // arrives. The cut comes after LastId, since the id may stand before the last 64 bytes.
        if (texts[i].size() > 64) texts[i].erase(0, texts[i].size() - 64);
        if (was_behind && last[i] >= id) --behind;
      }
    }
    return behind;
  };
  NightView view;
  const std::string state = cartelle::diretta_test::BodyOf(
      cartelle::diretta_test::Get("127.0.0.1", server.port(), "/api/stato"));
  // The number after the first colon of the state is the id the count starts from: if it is 7,
  // draw 1 waits for 8 and draw 2 for 9.
  const uint64_t first = std::stoull(state.substr(state.find(':') + 1));
  if (await(first) != 0) {
    std::fprintf(stderr, "not every stream opened\n");
    return 1;
  }
  std::vector<double> latencies;
  std::vector<double> publish_costs;
  for (int draw = 1; draw <= draws; ++draw) {
    view.drawn.push_back(draw);
    const auto published = Clock::now();
    server.Publish(view, nullptr);
    // Taken before the wait, so it holds the call alone; the latency below starts from the same
    // moment and includes it.
    publish_costs.push_back(
        std::chrono::duration<double, std::micro>(Clock::now() - published)
            .count());
    const int behind = await(first + static_cast<uint64_t>(draw));
    latencies.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - published)
            .count());
    if (behind != 0) std::fprintf(stderr, "draw %d: %d behind\n", draw, behind);
  }
  std::sort(latencies.begin(), latencies.end());
  std::sort(publish_costs.begin(), publish_costs.end());
  std::printf(
      "%d streams, %d draws: last stream served after %.1f ms (median), "
      "%.1f ms (worst); Publish took %.1f us (median), %.1f us (worst)\n",
      streams, draws, latencies[latencies.size() / 2], latencies.back(),
      publish_costs[publish_costs.size() / 2], publish_costs.back());
  for (const int fd : fds) close(fd);
  return 0;
}
