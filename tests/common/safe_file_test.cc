// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_error.h"

namespace cartelle {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "safe-file-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/registro.csv";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  static void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(SafeFileTest, CommitReplacesTheFileKeepingItsPermissions) {
  Write(path_, "vecchio\n");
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

TEST_F(SafeFileTest, UncommittedOrRemovedTemporaryFilesLeaveNothing) {
  Write(path_, "vecchio\n");
  {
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
