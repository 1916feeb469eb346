// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/single_board.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tabellone/game_night.h"

namespace cartelle {
namespace {

// Runs the event loop, as the board's runs, until `done` or `limit` ms;
// whether `done`. (QTest::qWaitFor sleeps between its rounds, which would
// slow what the board serves.)
template <typename Done>
bool RunUntil(Done done, int limit) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  check.start(5);
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// A runtime folder and a saved game of the test's own.
class SingleBoardTest : public ::testing::Test {
 protected:
  SingleBoardTest() : old_runtime_(qgetenv("XDG_RUNTIME_DIR")) {
    QDir(folder_.path()).mkpath("runtime");
    QDir(folder_.path()).mkpath("data");
    chmod(QFile::encodeName(runtime()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
  }
  ~SingleBoardTest() override { qputenv("XDG_RUNTIME_DIR", old_runtime_); }

  QString runtime() const { return folder_.filePath("runtime"); }
  std::string saved() const {
    return folder_.filePath("data/partita.json").toStdString();
  }

  // Take() of a second start, from a thread of its own, while this thread
  // serves the first board's socket; its result and reason.
  std::pair<SingleBoard::Start, QString> SecondStart() {
    std::atomic<bool> done = false;
    SingleBoard::Start start = SingleBoard::Start::kFirst;
    QString reason;
    std::thread second([&] {
      SingleBoard board;
      start = board.Take(saved());
      reason = board.reason();
      done = true;
    });
    const bool ended = RunUntil([&] { return done.load(); }, 30000);
    second.join();
    EXPECT_TRUE(ended);
    return {start, reason};
  }

  QTemporaryDir folder_;
  QByteArray old_runtime_;
};

TEST_F(SingleBoardTest,
       ASecondStartBringsTheFirstForwardThroughAPrivateFolder) {
  SingleBoard first;
  int raised = 0;
  QObject::connect(&first, &SingleBoard::RaiseRequested, [&] { ++raised; });
  ASSERT_EQ(first.Take(saved()), SingleBoard::Start::kFirst);
  EXPECT_EQ(first.reason(), "");
  const std::string path = SingleBoard::SocketPath(saved());
  EXPECT_EQ(QFileInfo(QString::fromStdString(path)).path(), runtime());
  struct stat info {};
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));

  const auto [start, reason] = SecondStart();
  EXPECT_EQ(start, SingleBoard::Start::kOtherRaised) << reason.toStdString();
  EXPECT_EQ(raised, 1);

  // Without a runtime folder of the user's own (here one that others may
  // enter), the socket goes to the saved game's folder, which is the user's.
  chmod(QFile::encodeName(runtime()).constData(), 0755);
  EXPECT_EQ(QFileInfo(QString::fromStdString(SingleBoard::SocketPath(saved())))
                .path(),
            folder_.filePath("data"));
}

// Another user's socket put where the board's should be: the board does not
// remove it and says so, and a second start is told that the game is open
// elsewhere, never asking that user's program anything.
TEST_F(SingleBoardTest, ANameHeldByAnotherUserIsReportedAndNeverAsked) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as another user";
  const QString setpriv = QStandardPaths::findExecutable("setpriv");
  // Debian's own Python, which another user may run.
  const QString python = QStringLiteral("/usr/bin/python3");
  if (setpriv.isEmpty() || !QFileInfo::exists(python)) {
    GTEST_SKIP() << "setpriv or /usr/bin/python3 is missing";
  }
  // The squatter, as user 65534, listens in a folder of its own, records
  // what it is sent, and its socket is then moved in place.
  const QString theirs = folder_.filePath("theirs");
  QDir().mkpath(theirs);
  chmod(QFile::encodeName(folder_.path()).constData(), 0711);
  chmod(QFile::encodeName(theirs).constData(), 0777);
  QProcess squatter;
  squatter.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                           python, "-c",
                           "import socket, sys\n"
                           "s = socket.socket(socket.AF_UNIX)\n"
                           "s.bind(sys.argv[1]); s.listen(4)\n"
                           "print('ready', flush=True)\n"
                           "c = s.accept()[0]; c.settimeout(5)\n"
                           "try:\n"
                           "    print('sent:' + repr(c.recv(64)), flush=True)\n"
                           "except OSError:\n"
                           "    print('sent:nothing', flush=True)\n",
                           theirs + "/s.sock"});
  while (!squatter.canReadLine() && squatter.waitForReadyRead(10000)) {
  }
  ASSERT_EQ(squatter.readLine(), "ready\n")
      << squatter.readAllStandardError().toStdString();
  const std::string path = SingleBoard::SocketPath(saved());
  ASSERT_EQ(
      rename(QFile::encodeName(theirs + "/s.sock").constData(), path.c_str()),
      0);
  struct stat before {};
  ASSERT_EQ(lstat(path.c_str(), &before), 0);

  SingleBoard first;
  ASSERT_EQ(first.Take(saved()), SingleBoard::Start::kFirst);
  EXPECT_TRUE(first.reason().contains("tenuto da un altro utente"))
      << first.reason().toStdString();
  struct stat after {};
  ASSERT_EQ(lstat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);

  const auto [start, reason] = SecondStart();
  EXPECT_EQ(start, SingleBoard::Start::kOtherHolds);
  EXPECT_TRUE(reason.contains("La partita è già aperta in un altro tabellone"))
      << reason.toStdString();
  EXPECT_TRUE(reason.contains("altro utente (65534)")) << reason.toStdString();
  squatter.waitForFinished(15000);
  EXPECT_EQ(squatter.state(), QProcess::NotRunning);
  EXPECT_EQ(squatter.readAll(), "sent:b''\n");
}

// 2,000 connections that say nothing: the board serves 16 at a time, drops
// the rest at once and the idle ones after 2 s, and its draws go on being
// made and saved all the while, each soon after it was due; afterwards a
// second start still brings it forward.
TEST_F(SingleBoardTest, IdleConnectionsCannotExhaustTheBoard) {
  constexpr int kConnections = 2000;
  struct rlimit files {};
  getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < kConnections + 200) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, kConnections + 400);
    setrlimit(RLIMIT_NOFILE, &files);
  }
  if (files.rlim_cur < kConnections + 200) {
    GTEST_SKIP() << "the descriptor limit is " << files.rlim_cur;
  }
  SingleBoard first;
  int raised = 0;
  QObject::connect(&first, &SingleBoard::RaiseRequested, [&] { ++raised; });
  ASSERT_EQ(first.Take(saved()), SingleBoard::Start::kFirst);
  NightSurroundings surroundings;
  surroundings.saved_game_path = saved();
  GameNight night(surroundings);
  night.Start();

  const std::string path = SingleBoard::SocketPath(saved());
  std::atomic<bool> flooded = false;
  std::vector<int> held;
  std::thread flood([&] {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    for (int i = 0; i < kConnections; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (fd < 0) break;
      // A full backlog refuses at once (EAGAIN); the flood keeps trying.
      while (connect(fd, reinterpret_cast<sockaddr*>(&address),
                     sizeof address) != 0 &&
             errno == EAGAIN) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      held.push_back(fd);
    }
    flooded = true;
  });

  // A draw every 50 ms, faster than any caller: how late each comes, and
  // whether it was saved.
  int most_peers = 0;
  qint64 latest = 0;
  int draws = 0;
  QElapsedTimer clock;
  clock.start();
  constexpr int kEvery = 50;  // ms
  qint64 due = kEvery;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    latest = std::max(latest, clock.elapsed() - due);
    due = clock.elapsed() + kEvery;
    most_peers = std::max(most_peers, first.peers());
    if (night.game().count() == 90) night.NewGame();
    if (night.Draw() != 0 && night.saved()) ++draws;
  });
  ticks.start(kEvery);
  EXPECT_TRUE(RunUntil([&] { return flooded.load(); }, 60000));
  flood.join();
  RunUntil([] { return false; }, SingleBoard::kIdleWait + 500);
  ticks.stop();
  for (const int fd : held) close(fd);
  EXPECT_EQ(static_cast<int>(held.size()), kConnections);
  std::printf("draws made while flooded: %d; the latest came %lld ms late\n",
              draws, static_cast<long long>(latest));
  EXPECT_LE(most_peers, SingleBoard::kMaxPeers);
  EXPECT_GT(draws, 20);
  // An idle machine gives a few ms; this bound leaves room for a busy one.
  EXPECT_LT(latest, 500);
  EXPECT_TRUE(RunUntil([&] { return first.peers() == 0; }, 10000));

  const auto [start, reason] = SecondStart();
  EXPECT_EQ(start, SingleBoard::Start::kOtherRaised) << reason.toStdString();
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace cartelle

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
