// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The live night's server under visitors and attackers, on loopback only:
// every answer bounded, every wait with a deadline.
#include "diretta/live_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cards/card_register.h"
#include "common/message.h"
#include "common/run_error.h"
#include "diretta/card_desk.h"
#include "diretta/night_view.h"
#include "diretta/publisher.h"
#include "game/night.h"
#include "game/night_feed.h"
#include "game/register_opening.h"
#include "game/sold_cards.h"
#include "http_client.h"
#include "support/scratch_folder.h"

namespace cartelle::diretta {
namespace {

using diretta_test::BodyOf;
using diretta_test::Connect;
using diretta_test::Exchange;
using diretta_test::Get;
using diretta_test::StatusOf;
using Clock = std::chrono::steady_clock;

const std::vector<PageFile> kPage = {
    {"/", "text/html; charset=utf-8", "<p>pagina</p>"},
    {"/pagina.js", "text/javascript; charset=utf-8", "'use strict';"},
};

NightView ViewOf(std::vector<int> drawn) {
  NightView view;
  view.drawn = std::move(drawn);
  view.in_play = "ambo";
  view.header = "Tombolata";
  return view;
}

// The sequence numbers of the events in a stream's text so far.
std::vector<uint64_t> EventIds(const std::string& text) {
  std::vector<uint64_t> ids;
  for (size_t at = text.find("\nid: "); at != std::string::npos;
       at = text.find("\nid: ", at + 1)) {
    ids.push_back(std::stoull(text.substr(at + 5)));
  }
  return ids;
}

class LiveServerTest : public ::testing::Test {
 protected:
  void Start(ServerLimits limits = {}) {
    server_ = std::make_unique<LiveServer>(
        ListenAddress{"127.0.0.1", 0}, limits, kPage,
        std::vector<std::string>{"tombola.lan"});
    port_ = server_->port();
  }

  // An event stream from `source`, its response read as it comes.
  int OpenStream(const std::string& source, const std::string& headers = "") {
    const int fd = Connect(source, port_);
    const std::string request =
        "GET /api/eventi HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
        "\r\n" + headers + "\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
  }

  // Reads `fd` until `done` holds for what came, or a second passes.
  template <typename Done>
  std::string ReadUntil(int fd, std::string& text, Done done) {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (!done(text) && Clock::now() < deadline) {
      text += Exchange(fd, "", std::chrono::milliseconds(20));
    }
    return text;
  }

  testing_support::ScratchFolder scratch_{"diretta"};
  std::unique_ptr<LiveServer> server_;
  uint16_t port_ = 0;
};

TEST_F(LiveServerTest, ServesThePageTheStateAndNothingElse) {
  Start();
  server_->Publish(ViewOf({4, 21}), nullptr);
  const std::string page = Get("127.0.0.1", port_, "/");
  EXPECT_EQ(StatusOf(page), 200);
  EXPECT_EQ(BodyOf(page), "<p>pagina</p>");
  EXPECT_NE(page.find("Content-Security-Policy: default-src 'self'"),
            std::string::npos);
  const std::string state =
      Get("127.0.0.1", port_, "/api/stato", "Origin: http://altro.example\r\n");
  EXPECT_EQ(StatusOf(state), 200);
  EXPECT_NE(BodyOf(state).find("\"estratti\":[4,21],\"ultimo\":21"),
            std::string::npos);
  // No other site's page may read the answers.
  EXPECT_EQ(state.find("Access-Control"), std::string::npos);

  // Only the files there are; a path that climbs finds none of the disk's.
  for (const char* target :
       {"/../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd",
        "/api/../api/stato", "/pagina.js/..", "//etc/passwd", "/index.html",
        "/api/stato/"}) {
    const std::string response = Get("127.0.0.1", port_, target);
    EXPECT_EQ(StatusOf(response), 404) << target;
    EXPECT_EQ(response.find("root:"), std::string::npos) << target;
  }
  // Read only.
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    const std::string response =
        Get("127.0.0.1", port_, "/api/stato", "Content-Length: 5\r\n", method);
    EXPECT_EQ(StatusOf(response), 405) << method;
    EXPECT_NE(response.find("Allow: GET, HEAD"), std::string::npos) << method;
  }
}

// A page of another site whose name resolves to us (DNS rebinding) sends
// that name as its Host: refused. Our addresses and names given pass.
TEST_F(LiveServerTest, AnswersOnlyItsOwnAddressesAndNames) {
  Start();
  const std::string port = std::to_string(port_);
  struct Case {
    std::string host;
    int status;
  };
  const Case cases[] = {
      {"127.0.0.1:" + port, 200},
      {"127.0.0.1", 200},
      {"[::1]:" + port, 200},
      {"localhost:" + port, 200},
      {"tombola.lan", 200},
      {"TOMBOLA.lan:443", 200},
      {"attacco.example:" + port, 421},
      {"attacco.example", 421},
      {"127.0.0.1:1", 421},
      {"127.0.0.1.attacco.example", 421},
      {"[::1", 421},
  };
  for (const Case& c : cases) {
    const int fd = Connect("127.0.0.1", port_);
    const std::string response =
        Exchange(fd,
                 "GET /api/stato HTTP/1.1\r\nHost: " + c.host +
                     "\r\nConnection: close\r\n\r\n",
                 std::chrono::seconds(5));
    close(fd);
    EXPECT_EQ(StatusOf(response), c.status) << c.host;
  }
}

TEST_F(LiveServerTest, RefusesHugeHeadersAndKeepsServing) {
  Start();
  const std::string huge(64 * 1024, 'a');
  const std::string response =
      Get("127.0.0.1", port_, "/api/stato", "X-Grande: " + huge + "\r\n");
  EXPECT_NE(StatusOf(response), 200);
  EXPECT_EQ(response.find("\"estratti\""), std::string::npos);
  // Just over the bound, within what the connection could hold.
  const std::string over(17 * 1024, 'a');
  EXPECT_EQ(StatusOf(Get("127.0.0.1", port_, "/api/stato",
                         "X-Grande: " + over + "\r\n")),
            431);
  const std::string under(12 * 1024, 'a');
  EXPECT_EQ(StatusOf(Get("127.0.0.1", port_, "/api/stato",
                         "X-Grande: " + under + "\r\n")),
            200);
}

// Three thousand connections from one address: it keeps eight, and another
// address is served all along.
// Also behind a trusted proxy, which may hold many more connections than a
// player: every other peer keeps its bound.
TEST_F(LiveServerTest, OneAddressCannotTakeTheServer) {
  for (const std::vector<std::string>& proxies :
       {std::vector<std::string>{}, std::vector<std::string>{"127.0.0.9"}}) {
    ServerLimits limits;
    limits.trusted_proxies = proxies;
    Start(limits);
    // The connections of `source` still open after the server has seen them.
    const auto open_of = [&](const std::string& source, int count) {
      std::vector<int> flood;
      for (int i = 0; i < count; ++i) {
        const int fd = Connect(source, port_, false);
        if (fd >= 0) flood.push_back(fd);
      }
      EXPECT_GT(flood.size(), static_cast<size_t>(count) * 2 / 3);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      size_t open = 0;
      for (const int fd : flood) {
        char byte;
        const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ++open;
      }
      return std::pair(open, flood);
    };
    // The server closes every connection past the eighth at once.
    auto [open, flood] = open_of("127.0.0.1", 3000);
    EXPECT_LE(open, 8u + 100u)  // the kernel's queue may hold a few unseen
        << proxies.size() << " proxies";
    EXPECT_EQ(StatusOf(Get("127.0.0.2", port_, "/api/stato")), 200);
    for (const int fd : flood) close(fd);
    EXPECT_EQ(StatusOf(Get("127.0.0.3", port_, "/")), 200);
    if (!proxies.empty()) {
      auto [proxy_open, proxy_flood] = open_of("127.0.0.9", 200);
      EXPECT_EQ(proxy_open, proxy_flood.size()) << "the proxy's connections";
      for (const int fd : proxy_flood) close(fd);
    }
    server_.reset();
  }
}

// A card is found by serial and code alike for every way it is unknown,
// and ten look-ups a minute is all one address gets.
TEST_F(LiveServerTest, CardLookUpsAreBoundPerAddress) {
  Start();
  const std::string path = (scratch_.path() / "registro.csv").string();
  std::ofstream(path)
      << "cartella,serie,codice,riga1,riga2,riga3\r\n"
         "12,1,K7F2-QX9M,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n"
         "13,1,0000-0001,1 10 20 30 40,2 11 22 31 50,5 12 23 34 60\r\n";
  server_->Publish(ViewOf({}), std::make_shared<CardDesk>(path, "12"));
  const auto card = [&](const std::string& source, const std::string& query) {
    return Get(source, port_, "/api/cartella?" + query);
  };
  const std::string found = card("127.0.0.5", "n=12&c=k7f2qx9m");
  EXPECT_EQ(StatusOf(found), 200);
  EXPECT_EQ(BodyOf(found),
            "{\"n\":12,\"serie\":1,\"codice\":\"K7F2-QX9M\",\"righe\":[[3,0,21,"
            "0,45,0,60,0,81],[0,14,0,33,47,0,0,72,88],[9,19,0,38,0,59,0,0,90]]"
            "}");
  // Unknown, unsold, wrong code, no code: the same answer.
  std::string first_refusal;
  for (const char* query :
       {"n=14&c=K7F2-QX9M", "n=13&c=0000-0001", "n=12&c=K7F2-QX9N", "n=12",
        "c=K7F2-QX9M", "n=12&c=%00"}) {
    const std::string refused = card("127.0.0.5", query);
    EXPECT_EQ(StatusOf(refused), 404) << query;
    if (first_refusal.empty()) first_refusal = BodyOf(refused);
    EXPECT_EQ(BodyOf(refused), first_refusal) << query;
  }
  // A thousand guesses from one address: all but the first ten refused.
  int not_found = 0;
  int limited = 0;
  for (int i = 0; i < 1000; ++i) {
    const int status =
        StatusOf(card("127.0.0.6", "n=12&c=0000-" + std::to_string(1000 + i)));
    not_found += status == 404;
    limited += status == 429;
  }
  EXPECT_EQ(not_found, 10);
  EXPECT_EQ(limited, 990);
  EXPECT_EQ(StatusOf(card("127.0.0.6", "n=12&c=K7F2-QX9M")), 429);
  EXPECT_EQ(StatusOf(card("127.0.0.2", "n=12&c=K7F2-QX9M")), 200);
}

TEST(LookupLimiter, CountsAMinuteAtATimeAndBoundsItsMemory) {
  LookupLimiter limiter(2, 2);
  const auto t0 = LookupLimiter::Clock::now();
  EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(59)));
  EXPECT_TRUE(limiter.Allow("b", t0));
  EXPECT_FALSE(limiter.Allow("c", t0 + std::chrono::seconds(30)));  // full
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(60)));
  EXPECT_TRUE(limiter.Allow("c", t0 + std::chrono::seconds(61)));
}

// The stream: the night as it is on connecting, then every change, with
// its sequence as id; a phone that comes back with the last id it saw gets
// only what is new, one with an older id the night as it is now (each event
// holds the whole night, so the last holds every one missed); a comment
// keeps it open.
TEST_F(LiveServerTest, StreamsEveryChangeAndReplaysWhatWasMissed) {
  Start();
  server_->Publish(ViewOf({4}), nullptr);
  const int fd = OpenStream("127.0.0.1");
  std::string text;
  ReadUntil(fd, text,
            [](const std::string& t) { return !EventIds(t).empty(); });
  ASSERT_EQ(EventIds(text).size(), 1u) << text;
  const uint64_t first = EventIds(text)[0];
  EXPECT_NE(text.find("text/event-stream"), std::string::npos);
  EXPECT_NE(text.find("\"estratti\":[4]"), std::string::npos);
  server_->Publish(ViewOf({4, 21}), nullptr);
  ReadUntil(fd, text,
            [](const std::string& t) { return EventIds(t).size() >= 2; });
  server_->Publish(ViewOf({4}), nullptr);
  ReadUntil(fd, text,
            [](const std::string& t) { return EventIds(t).size() >= 3; });
  ASSERT_EQ(EventIds(text),
            (std::vector<uint64_t>{first, first + 1, first + 2}));
  EXPECT_NE(text.find("\"tipo\":\"estratto\",\"estratti\":[4,21]"),
            std::string::npos);
  EXPECT_NE(text.find("\"tipo\":\"annullato\",\"estratti\":[4]"),
            std::string::npos);
  server_->KeepAlive();
  ReadUntil(fd, text, [](const std::string& t) {
    return t.find(": ping") != std::string::npos;
  });
  EXPECT_NE(text.find(": ping\n\n"), std::string::npos);
  close(fd);

  // Back with the last id: nothing until the next change.
  const int back = OpenStream(
      "127.0.0.1", "Last-Event-ID: " + std::to_string(first + 2) + "\r\n");
  std::string again;
  ReadUntil(back, again, [](const std::string& t) {
    return t.find("retry:") != std::string::npos;
  });
  EXPECT_TRUE(EventIds(again).empty()) << again;
  server_->Publish(ViewOf({4, 90}), nullptr);
  ReadUntil(back, again,
            [](const std::string& t) { return !EventIds(t).empty(); });
  EXPECT_EQ(EventIds(again), std::vector<uint64_t>{first + 3});
  close(back);
  // Back with an older id: the night as it is now, which holds what it missed.
  const int late = OpenStream(
      "127.0.0.1", "Last-Event-ID: " + std::to_string(first) + "\r\n");
  std::string missed;
  ReadUntil(late, missed,
            [](const std::string& t) { return !EventIds(t).empty(); });
  EXPECT_EQ(EventIds(missed), std::vector<uint64_t>{first + 3});
  EXPECT_NE(missed.find("\"estratti\":[4,90]"), std::string::npos);
  close(late);
}

// A client that never reads fills its socket and is left behind; the
// others get every event as it comes, and publishing never waits for it.
TEST_F(LiveServerTest, ASlowReaderHoldsUpNobody) {
  Start();
  const int slow = Connect("127.0.0.7", port_);
  const int small = 4096;
  setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  const std::string request =
      "GET /api/eventi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  send(slow, request.data(), request.size(), MSG_NOSIGNAL);
  const int reader = OpenStream("127.0.0.8");
  std::string text;
  NightView view = ViewOf({});
  view.banner = std::string(16 * 1024, 'x');  // a big event, to fill sockets
  auto slowest = std::chrono::nanoseconds(0);
  for (int n = 1; n <= 60; ++n) {
    view.drawn.push_back(n);
    const auto before = Clock::now();
    server_->Publish(view, nullptr);
    slowest = std::max(slowest, Clock::now() - before);
    const std::string wanted = "\"ultimo\":" + std::to_string(n) + ",";
    ReadUntil(reader, text, [&](const std::string& t) {
      return t.find(wanted) != std::string::npos;
    });
    ASSERT_NE(text.find(wanted), std::string::npos) << "draw " << n;
  }
  // Publishing never waits on a client's socket: a Publish that did would
  // stay blocked until the slow reader's 30 s timeout. (What it costs is
  // measured in bench/diretta_bench.)
  EXPECT_LT(slowest, std::chrono::seconds(1));
  EXPECT_EQ(StatusOf(Get("127.0.0.9", port_, "/api/stato")), 200);
  close(slow);
  close(reader);
}

// Two thousand phones on loopback, eight to an address as a hall's are one
// to an address: every one gets every draw. How soon the last one has it is
// printed here and measured in bench/diretta_bench.
TEST_F(LiveServerTest, TwoThousandStreamsGetEveryDraw) {
  Start();
  constexpr int kClients = 2000;
  const int poller = epoll_create1(EPOLL_CLOEXEC);
  struct Client {
    int fd = -1;
    std::string text;
    uint64_t last = 0;  // the last event id read
  };
  std::vector<Client> clients(kClients);
  for (int i = 0; i < kClients; ++i) {
    const std::string source = "127.1." + std::to_string(i / 8 / 250) + "." +
                               std::to_string(1 + i / 8 % 250);
    clients[i].fd = OpenStream(source);
    ASSERT_GE(clients[i].fd, 0) << source;
    epoll_event event{EPOLLIN, {.u32 = static_cast<uint32_t>(i)}};
    epoll_ctl(poller, EPOLL_CTL_ADD, clients[i].fd, &event);
  }
  // Reads until every client has the event `id`, or the deadline passes:
  // the time the last one got it.
  const auto await = [&](uint64_t id, Clock::time_point since) {
    int behind = kClients;
    for (const Client& client : clients) behind -= client.last >= id;
    auto last_at = Clock::now();
    const auto deadline = since + std::chrono::seconds(5);
    epoll_event events[256];
    while (behind > 0 && Clock::now() < deadline) {
      const int ready = epoll_wait(poller, events, 256, 50);
      for (int e = 0; e < ready; ++e) {
        Client& client = clients[events[e].data.u32];
        char buffer[8192];
        const ssize_t got =
            recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) continue;
        client.text.append(buffer, static_cast<size_t>(got));
        const std::vector<uint64_t> ids = EventIds(client.text);
        const bool was_behind = client.last < id;
        if (!ids.empty()) client.last = std::max(client.last, ids.back());
        // Only the tail is kept, where the next id may begin.
        client.text.erase(
            0, client.text.size() > 64 ? client.text.size() - 64 : 0);
        if (was_behind && client.last >= id) {
          --behind;
          last_at = Clock::now();
        }
      }
    }
    EXPECT_EQ(behind, 0) << "clients without event " << id;
    return last_at - since;
  };
  const std::string state = BodyOf(Get("127.0.0.1", port_, "/api/stato"));
  const uint64_t first = std::stoull(state.substr(state.find(':') + 1));
  await(first, Clock::now());
  EXPECT_EQ(server_->streams(), static_cast<size_t>(kClients));
  NightView view = ViewOf({});
  auto slowest = std::chrono::nanoseconds(0);
  for (int draw = 1; draw <= 5; ++draw) {
    view.drawn.push_back(draw * 7);
    const auto published = Clock::now();
    server_->Publish(view, nullptr);
    slowest = std::max(slowest, await(first + draw, published));
  }
  std::cout
      << "the last of " << kClients << " streams got each draw within "
      << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()
      << " ms\n";
  for (const Client& client : clients) close(client.fd);
  close(poller);
}

// What the board writes of a night, the server reads as that night.
TEST(FeedReader, ReadsTheBatchTheBoardWritesOfItsNight) {
  testing_support::ScratchFolder scratch("diretta-feed");
  const std::string path = (scratch.path() / "registro.csv").string();
  std::ofstream(path)
      << "cartella,serie,codice,riga1,riga2,riga3\r\n"
         "12,,K7F2-QX9M,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n"
         "40,,,3 21 46 61 82,15 34 48 73 89,8 18 37 58 80\r\n";
  Night night;
  night.UseRegister(OpenRegister(path), path);
  night.SetRules({ParseSoldCards("12, 40").sold, false});
  for (const int n : {3, 90, 21}) night.MarkNumber(n);
  const std::string batch =
      NightFeedBatch(night, {"i due\nnumeri", "Tombolata", "AMBO!"});
  FeedReader reader;
  size_t start = 0;
  for (size_t end; (end = batch.find('\n', start)) != std::string::npos;
       start = end + 1) {
    ASSERT_EQ(reader.Line(batch.substr(start, end - start)), "")
        << batch.substr(start, end - start);
  }
  EXPECT_TRUE(reader.batch_closed());
  const NightView& view = reader.view();
  EXPECT_EQ(view.drawn, (std::vector<int>{3, 90, 21}));
  EXPECT_EQ(view.last_name, "i due numeri");
  EXPECT_EQ(view.in_play, "terno");
  EXPECT_EQ(view.in_play_rows, 1);
  EXPECT_EQ(view.in_play_numbers, 3);
  EXPECT_EQ(view.in_play_words, "il terno");
  EXPECT_EQ(view.in_play_title, "Terno");
  EXPECT_EQ(view.prizes, (std::vector<WonPrize>{{"ambo", 3, 21, {12, 40}, 0}}));
  EXPECT_EQ(view.header, "Tombolata");
  EXPECT_EQ(view.banner, "AMBO!");
  EXPECT_EQ(view.register_path, path);
  EXPECT_EQ(view.sold, "12, 40");
  EXPECT_EQ(view.rules, "tombola");

  // Forty cards alike share the ambo: thirty are named, the rest counted.
  std::ofstream alike(path);
  alike << "cartella,serie,riga1,riga2,riga3\r\n";
  for (int serial = 1; serial <= 40; ++serial) {
    alike << serial << ",,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n";
  }
  alike.close();
  Night crowd;
  crowd.UseRegister(OpenRegister(path), path);
  for (const int n : {3, 21}) crowd.MarkNumber(n);
  const std::string crowded = NightFeedBatch(crowd, {});
  EXPECT_NE(crowded.find("premi ambo:2:21:1,2,3,"), std::string::npos);
  EXPECT_NE(crowded.find(",29,30:10\n"), std::string::npos) << crowded;
}

// A bingo night, told by the board, reaches the page with the bingo's prizes
// named in the language of the messages, and that language for the page's
// own words.
TEST(FeedReader, GivesThePageTheRulesPrizesInItsLanguage) {
  testing_support::ScratchFolder scratch("diretta-bingo");
  const std::string path = (scratch.path() / "registro.csv").string();
  std::ofstream(path) << "cartella,serie,riga1,riga2,riga3\r\n"
                         "12,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n";
  Night night;
  night.UseRegister(OpenRegister(path), path);
  GameRules rules;
  rules.game = RuleSetId::kBingo90;
  night.SetRules(rules);
  night.SetPot({500, false, {}});  // 5 euro a card: one line takes 20 %
  for (const int n : {3, 21, 45, 60, 81}) night.MarkNumber(n);
  const std::string batch = NightFeedBatch(night, {"Kelly's eye", "", ""});
  FeedReader reader;
  size_t start = 0;
  for (size_t end; (end = batch.find('\n', start)) != std::string::npos;
       start = end + 1) {
    ASSERT_EQ(reader.Line(batch.substr(start, end - start)), "");
  }
  EXPECT_EQ(reader.view().rules, "bingo90");
  struct Case {
    Language language;
    std::vector<std::string> parts;
  };
  for (const Case& c :
       {Case{Language::kItalian,
             {"\"in_palio\":\"two-lines\"", "\"in_palio_righe\":2",
              "\"in_palio_numeri\":5", "\"in_palio_testo\":\"due linee\"",
              "\"in_palio_titolo\":\"Due linee\"",
              "{\"premio\":\"one-line\",\"titolo\":\"Una linea\"",
              "\"vincita\":\"1,00 €\"", "\"regole\":\"bingo90\"",
              "\"lingua\":\"it\""}},
        Case{Language::kEnglish,
             {"\"in_palio\":\"two-lines\"", "\"in_palio_testo\":\"two lines\"",
              "\"in_palio_titolo\":\"Two lines\"",
              "{\"premio\":\"one-line\",\"titolo\":\"One line\"",
              "\"vincita\":\"€1.00\"", "\"nome\":\"Kelly's eye\"",
              "\"lingua\":\"en\""}}}) {
    SetMessageLanguage(c.language);
    const std::string json = ViewJson(reader.view(), 1, "estratto");
    SetMessageLanguage(Language::kItalian);
    for (const std::string& part : c.parts) {
      EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    }
  }
}

// Behind trusted proxies (several nginx behind one name) the look-ups count
// per player, by X-Real-IP, whichever proxy the player comes through; a
// proxy's requests without it count as that proxy's own; anyone else's
// headers count for nothing.
TEST_F(LiveServerTest, BehindTrustedProxiesLookUpsCountPerPlayer) {
  ServerLimits limits;
  limits.trusted_proxies = {"127.0.0.1", "127.0.0.2"};
  Start(limits);
  const auto look_up = [&](const std::string& source,
                           const std::string& headers) {
    return StatusOf(
        Get(source, port_, "/api/cartella?n=1&c=0000-0000", headers));
  };
  const auto real = [](const std::string& player) {
    return "X-Real-IP: " + player + "\r\n";
  };
  struct Case {
    std::string proxy, player, other;
  };
  for (const Case& c : {Case{"127.0.0.1", "10.0.0.1", "10.0.0.2"},
                        Case{"127.0.0.2", "10.0.0.3", "10.0.0.4"}}) {
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(look_up(c.proxy, real(c.player)), 404) << c.proxy;
    }
    EXPECT_EQ(look_up(c.proxy, real(c.player)), 429) << c.proxy;
    EXPECT_EQ(look_up(c.proxy, real(c.other)), 404) << c.proxy;
  }
  // A player who comes back through the other nginx is the same player.
  EXPECT_EQ(look_up("127.0.0.2", real("10.0.0.1")), 429);
  // Without X-Real-IP, each proxy is one key of its own.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(look_up("127.0.0.1", ""), 404);
  EXPECT_EQ(look_up("127.0.0.1", ""), 429);
  EXPECT_EQ(look_up("127.0.0.2", ""), 404);
  // An untrusted peer is itself, whatever player it names.
  for (int i = 0; i < 10; ++i) {
    const std::string player = "10.0.1." + std::to_string(i);
    EXPECT_EQ(look_up("127.0.0.3",
                      real(player) + "X-Forwarded-For: " + player + "\r\n"),
              404);
  }
  EXPECT_EQ(look_up("127.0.0.3", real("10.0.1.99")), 429);

  // Each proxy is an IP address, and they are a bounded few.
  ServerLimits many;
  many.trusted_proxies.assign(kMaxTrustedProxies + 1, "127.0.0.1");
  ServerLimits named;
  named.trusted_proxies = {"127.0.0.1", "nginx.lan"};
  for (const ServerLimits& wrong : {many, named}) {
    EXPECT_THROW(LiveServer(ListenAddress{"127.0.0.1", 0}, wrong, kPage, {}),
                 RunError);
  }
}

// Each state goes to the fan-out engine as nchan takes it; the latest
// only, when the engine is slow.
TEST(Publisher, PostsEachStateToTheEngine) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
      "/pubblica?canale=serata";
  const std::optional<PublishUrl> read = ReadPublishUrl(url);
  ASSERT_TRUE(read.has_value());
  std::vector<std::string> requests;
  {
    Publisher publisher(*read);
    publisher.Post("{\"seq\":1}");
    for (int i = 0; i < 2; ++i) {
      const int peer = accept(listener, nullptr, nullptr);
      ASSERT_GE(peer, 0);
      std::string request = Exchange(peer, "", std::chrono::milliseconds(300));
      // While the engine has not answered the first, two more states come:
      // only the last is sent.
      if (i == 0) {
        publisher.Post("{\"seq\":2}");
        publisher.Post("{\"seq\":3}");
      }
      constexpr char kCreated[] =
          "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n";
      send(peer, kCreated, sizeof kCreated - 1, MSG_NOSIGNAL);
      close(peer);
      requests.push_back(request);
    }
  }
  close(listener);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].rfind("POST /pubblica?canale=serata HTTP/1.1\r\n", 0),
            0u);
  EXPECT_NE(requests[0].find("X-EventSource-Event: stato\r\n"),
            std::string::npos);
  EXPECT_EQ(BodyOf(requests[0]), "{\"seq\":1}");
  EXPECT_EQ(BodyOf(requests[1]), "{\"seq\":3}");
  for (const char* bad : {"https://a/b", "http://", "http://a:0/", "ftp://a",
                          "http://a b/", "http://a/b c", "http://[::1/"}) {
    EXPECT_FALSE(ReadPublishUrl(bad).has_value()) << bad;
  }
  EXPECT_EQ(ReadPublishUrl("http://[::1]:8091/p")->host, "::1");
  EXPECT_EQ(ReadPublishUrl("http://nginx.lan")->port, "80");
}

TEST(ListenAddress, IsAnAddressOrEveryAddressByName) {
  EXPECT_EQ(ReadListenAddress("192.168.1.20:8090")->host, "192.168.1.20");
  EXPECT_EQ(ReadListenAddress("[::1]:8090")->host, "::1");
  EXPECT_EQ(ReadListenAddress("tutti:8090")->port, 8090);
  EXPECT_EQ(ReadListenAddress("127.0.0.1:0")->port, 0);
  for (const char* bad : {"", "8090", "localhost:8090", "0.0.0.0.1:80",
                          "192.168.1.20:", "192.168.1.20:65536", "::1:8090",
                          "[::1]", "192.168.1.20:80x", "tombola.lan:80"}) {
    EXPECT_FALSE(ReadListenAddress(bad).has_value()) << bad;
  }
}

TEST(FeedReader, TakesBatchesOfTheBoardsLinesAndRefusesOthers) {
  FeedReader reader;
  for (const char* line :
       {"estratti 4 21 9", "nome Il morto che parla",
        "palio terno 1 3 il terno|Terno", "premi ambo:2:21:12,40",
        "intestazione Tombolata <di> \"Natale\"",
        "annuncio AMBO! Cartelle 12 e 40", "vendute 1-60"}) {
    EXPECT_EQ(reader.Line(line), "") << line;
    EXPECT_FALSE(reader.batch_closed());
  }
  EXPECT_EQ(reader.Line("fine"), "");
  EXPECT_TRUE(reader.batch_closed());
  const NightView& view = reader.view();
  EXPECT_EQ(view.drawn, (std::vector<int>{4, 21, 9}));
  ASSERT_EQ(view.prizes.size(), 1u);
  EXPECT_EQ(view.prizes[0], (WonPrize{"ambo", 2, 21, {12, 40}, 0}));
  FeedReader many;
  EXPECT_EQ(many.Line("premi terno:5:9:1,2:998"), "");
  EXPECT_EQ(many.view().prizes[0].more, 998);
  EXPECT_NE(ViewJson(many.view(), 1, "aggiornato")
                .find("\"cartelle\":[1,2],\"altre\":998}"),
            std::string::npos);
  // With a pot each prize's amount, split among all its winners, those
  // counted too; the cents left over to the lowest serial.
  FeedReader paid;
  EXPECT_EQ(paid.Line("premi ambo:2:21:12,40:0:1001 terno:5:9:1,2:998:100000"),
            "");
  const std::string paid_json = ViewJson(paid.view(), 1, "aggiornato");
  for (const char* part :
       {"\"altre\":0,\"vincita\":\"5,00 € ciascuna, 0,01 € di resto alla "
        "cartella 12\"}",
        "\"altre\":998,\"vincita\":\"1,00 € ciascuna\"}"}) {
    EXPECT_NE(paid_json.find(part), std::string::npos) << part;
  }
  const std::string json = ViewJson(view, 7, "estratto");
  EXPECT_EQ(
      json.substr(0, 57),
      "{\"seq\":7,\"tipo\":\"estratto\",\"estratti\":[4,21,9],\"ultimo\":9");
  EXPECT_NE(json.find("\"intestazione\":\"Tombolata \\u003cdi\\u003e "
                      "\\\"Natale\\\"\""),
            std::string::npos);
  for (const char* bad :
       {"estratti 4 4", "estratti 91", "estratti x", "premi ambo:2:21",
        "premi ambo:0:21:1", "premi ambo:2:21:1:0", "premi ambo:2:21:1:0:x",
        "sconosciuto 1", "nome \xff"}) {
    FeedReader other;
    EXPECT_NE(other.Line(bad), "") << bad;
  }
  NightView before = ViewOf({4, 21});
  EXPECT_STREQ(ChangeKind(before, ViewOf({4, 21, 9})), "estratto");
  EXPECT_STREQ(ChangeKind(before, ViewOf({4})), "annullato");
  EXPECT_STREQ(ChangeKind(before, ViewOf({})), "partita");
  EXPECT_STREQ(ChangeKind(before, ViewOf({4, 21})), "aggiornato");
}

}  // namespace
}  // namespace cartelle::diretta
