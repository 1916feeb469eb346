// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "support/scratch_folder.h"

namespace cartelle {
namespace {

namespace fs = std::filesystem;

// Checks on a real folder that text written through SafeFile shows under its final name only once
// committed, and that no other name is left behind. The tests go through Write, Finish and then
// Commit or CommitUndoably, or stop short to see an abandoned file vanish. They judge the outcome
// from the folder's names and the bytes read back, so a forgotten temporary file would show up in
// Entries().
class SafeFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> Entries() const { return scratch_.Names(); }
  static std::string Read(const std::string& path) {
    return testing_support::ReadFile(path);
  }
  static void Write(const std::string& path, const std::string& content) {
    testing_support::WriteFile(path, content);
  }

  testing_support::ScratchFolder scratch_{"safe-file"};
  // Members are initialised in the order declared, so scratch_ must stay above dir_, and dir_
  // above path_.
  const std::string dir_ = scratch_.path().string();
  const std::string path_ = dir_ + "/registro.csv";
};

TEST_F(SafeFileTest, CommitReplacesTheFileKeepingItsPermissions) {
  Write(path_, "vecchio\n");
  // Set by hand, so that the mode expected at the end does not depend on the umask.
  ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
  {
    SafeFile file(path_);
    file.Write("nuovo\n");
    EXPECT_EQ(Read(path_), "vecchio\n") << "replaced before Commit";
    EXPECT_EQ(Entries().size(), 1u) << "the new file has no name yet";
    file.Finish();
    file.Commit();
  }
  EXPECT_EQ(Read(path_), "nuovo\n");
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(), std::vector<std::string>{"registro.csv"});
}

// The first file of a pair is undone when the second cannot take its place.
TEST_F(SafeFileTest, AnUndoneCommitPutsBackWhatWasThere) {
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over an old file" : "on a new name");
    if (existed) Write(path_, "vecchio\n");
    {
      SafeFile file(path_);
      file.Write("nuovo\n");
      file.Finish();
      file.CommitUndoably();
      EXPECT_EQ(Read(path_), "nuovo\n");
      EXPECT_TRUE(file.UndoCommit());
    }
    EXPECT_EQ(Entries(), existed ? std::vector<std::string>{"registro.csv"}
                                 : std::vector<std::string>{});
    if (existed) {
      EXPECT_EQ(Read(path_), "vecchio\n");
    }
    {
      // Starts from what the undo left, the old file in the first round and no file in the second,
      // so KeepCommit is tried over both.
      SafeFile kept(path_);
      kept.Write("tenuto\n");
      kept.Finish();
      kept.CommitUndoably();
      kept.KeepCommit();
    }
    EXPECT_EQ(Read(path_), "tenuto\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"registro.csv"});
    // The second round needs path_ to be free, since it stands for a new name.
    fs::remove(path_);
  }
}

// A pair commit that its run left half done, killed with both files in
// place but the replaced ones not yet dropped, or with the cards in place
// and the register not: the next run through the folder ends it from its
// note, with the new pair or the old one, and no file besides.
TEST_F(SafeFileTest, APairLeftHalfDoneIsEndedByTheNextRun) {
  const std::string cards = dir_ + "/cartelle.pdf";
  for (const bool register_moved : {true, false}) {
    SCOPED_TRACE(register_moved ? "both moved" : "the cards alone moved");
    Write(path_, "vecchio registro");
    Write(cards, "vecchie cartelle");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SafeFile new_cards(cards);
      new_cards.Write("nuove cartelle");
      new_cards.Finish();
      SafeFile new_register(path_);
      new_register.Write("nuovo registro");
      new_register.Finish();
      SafeFile::PairCommit pair(&new_cards, new_register);
      if (!register_moved) {
        // The old register back in its place, as before its move.
        for (const std::string& name : scratch_.Names()) {
          if (name.rfind(".registro.csv.", 0) == 0 &&
              name != ".registro.csv.coppia") {
            renameat2(AT_FDCWD, (dir_ + "/" + name).c_str(), AT_FDCWD,
                      path_.c_str(), RENAME_EXCHANGE);
          }
        }
      }
      _exit(0);  // as if killed: nothing more is undone or kept
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(Entries().size(), 2u) << "the note and the replaced files";
    SafeFile::FinishPairOf(path_);
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"cartelle.pdf", "registro.csv"}));
    EXPECT_EQ(Read(path_),
              register_moved ? "nuovo registro" : "vecchio registro");
    EXPECT_EQ(Read(cards),
              register_moved ? "nuove cartelle" : "vecchie cartelle");
  }
  // A note that is not the runner's own is never followed.
  Write(dir_ + "/.registro.csv.coppia", "cartelle-coppia\n-\n");
  ASSERT_EQ(chown((dir_ + "/.registro.csv.coppia").c_str(), 65534, 65534), 0);
  SafeFile::FinishPairOf(path_);
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(SafeFileTest, UncommittedOrRemovedTemporaryFilesLeaveNothing) {
  Write(path_, "vecchio\n");
  {
    // Leaves the scope with neither Finish nor Commit, so the destructor alone has to clear up.
    SafeFile dropped(path_);
    dropped.Write("a metà");
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"registro.csv"});

  // As a signal handler would, while the file still lives.
  SafeFile live(path_);
  live.Write("a metà");
  SafeFile::RemoveTemporaryFiles();
  EXPECT_EQ(Entries(), std::vector<std::string>{"registro.csv"});
  EXPECT_EQ(Read(path_), "vecchio\n");
}

// What takes the destination's place during the run: another run's finished
// file is replaced, a special file is left where it is.
TEST_F(SafeFileTest, CommitReplacesOnlyARegularFilePutThereMeanwhile) {
  {
    SafeFile file(path_);
    file.Write("questo\n");
    file.Finish();
    Write(path_, "di un'altra esecuzione\n");
    file.Commit();
  }
  EXPECT_EQ(Read(path_), "questo\n");

  // Opened while path_ is still a regular file, so the constructor accepts it and only Commit can
  // meet the FIFO.
  SafeFile file(path_);
  file.Write("questo\n");
  file.Finish();
  fs::remove(path_);
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_THROW(file.Commit(), RunError);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path_)));
}

TEST_F(SafeFileTest, RefusesWhatIsNoPlaceForAFile) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  // In order: a FIFO, a folder, a missing parent folder, a name above the usual 255-byte limit,
  // and an empty path.
  for (const std::string& path :
       {path_, dir_, dir_ + "/manca/x.csv", dir_ + "/" + std::string(300, 'n'),
        std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(SafeFile::CheckDestination(path), RunError);
    EXPECT_THROW(SafeFile file(path), RunError);
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"registro.csv"});
}

}  // namespace
}  // namespace cartelle
