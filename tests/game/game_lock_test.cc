// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/game_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/run_error.h"
#include "support/scratch_folder.h"

namespace cartelle {
namespace {

namespace fs = std::filesystem;

// Checks that one holder at a time can lock a game's path, within a process and between two.
// TryTake gives an empty optional when the lock is taken and throws RunError when the place is
// unfit. A lock lasts as long as the object that owns it, even after a move. The fixture makes
// only the scratch folder, so the folders below it are left for TryTake to create.
class GameLockTest : public ::testing::Test {
 protected:
  testing_support::ScratchFolder scratch_{"game-lock"};
  const std::string path_ =
      (scratch_.path() / "dati" / "cartelle-tombola" / "partita.json").string();
};

TEST_F(GameLockTest, OneHolderAtATimeUntilItLetsGo) {
  {
    std::optional<GameLock> first = GameLock::TryTake(path_);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(GameLock::TryTake(path_).has_value());
    EXPECT_EQ(GameLock::Holder(path_), getpid());
    // Moved, it is still held.
    GameLock moved = std::move(*first);
    // Destroys the moved-from object, which must not release the lock now owned by moved.
    first.reset();
    EXPECT_FALSE(GameLock::TryTake(path_).has_value());
  }
  EXPECT_TRUE(GameLock::TryTake(path_).has_value());
  // The folder was made for it, private, and holds only the lock file.
  struct stat info {};
  ASSERT_EQ(stat(fs::path(path_).parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_regular_file(path_ + ".lock"));
}

// A holder killed with SIGKILL leaves the lock file, but not the lock.
TEST_F(GameLockTest, AKilledHolderBlocksNoOne) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::optional<GameLock> lock = GameLock::TryTake(path_);
    const char held = lock ? 'y' : 'n';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    // The child keeps the lock until it is killed, and never returns into the test runner.
    for (;;) pause();
  }
  // With the parent's copy closed, the read below ends instead of blocking if the child dies
  // before writing.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, 'y');
  EXPECT_FALSE(GameLock::TryTake(path_).has_value());
  EXPECT_EQ(GameLock::Holder(path_), child);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, as kill returns without waiting for that.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(GameLock::TryTake(path_).has_value());
}

TEST_F(GameLockTest, ALockFileThatIsNoFileOrAnOpenFolderIsRefused) {
  fs::create_directories(fs::path(path_).parent_path());
  fs::create_symlink("/etc/passwd", path_ + ".lock");
  EXPECT_THROW(GameLock::TryTake(path_), RunError);
  // The link goes first, so that the second refusal is due to the folder's mode alone.
  fs::remove(path_ + ".lock");
  ASSERT_EQ(chmod(fs::path(path_).parent_path().c_str(), 0777), 0);
  EXPECT_THROW(GameLock::TryTake(path_), RunError);
  EXPECT_FALSE(fs::exists(fs::symlink_status(path_ + ".lock")));
}

}  // namespace
}  // namespace cartelle
