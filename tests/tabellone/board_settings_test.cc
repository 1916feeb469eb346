// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/board_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "scratch_folder.h"

namespace cartelle {
namespace {

namespace fs = std::filesystem;

// Each kind of settings file the board may find, and what the check makes of
// it: read as it is, or refused and put aside, or refused and left where it
// is because its folder is not the user's to change.
TEST(BoardSettingsTest, OnlyARegularFileOfTheUsersOwnIsRead) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& file)> make;
    const char* fault;  // a part of the fault; "" for none
    bool set_aside;
  };
  const Case cases[] = {
      {"no file", [](const fs::path&, const fs::path&) {}, "", false},
      {"a settings file",
       [](const fs::path&, const fs::path& file) {
         std::ofstream(file) << "[chiamata]\nvoce=true\n";
       },
       "", false},
      {"a FIFO",
       [](const fs::path&, const fs::path& file) {
         ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
       },
       "è una FIFO", true},
      {"a link to a device",
       [](const fs::path&, const fs::path& file) {
         fs::create_symlink("/dev/zero", file);
       },
       "è un dispositivo", true},
      {"a file over 1 MiB",
       [](const fs::path&, const fs::path& file) {
         std::ofstream(file) << std::string(kMaxSettingsFile + 1, '#');
       },
       "è più grande di 1024 KiB", true},
      {"a folder others may write",
       [](const fs::path& folder, const fs::path& file) {
         std::ofstream(file) << "[chiamata]\nvoce=true\n";
         fs::permissions(folder, fs::perms::all);
       },
       "può essere scritta da altri utenti", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::ScratchFolder scratch("board-settings");
    const fs::path folder = scratch.path() / "cartelle-tombola";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const fs::path file = folder / "cartelle-tabellone.conf";
    c.make(folder, file);
    const bool was_there = fs::exists(fs::symlink_status(file));

    const SettingsFileCheck check = CheckSettingsFile(file.string());
    if (c.fault[0] == '\0') {
      EXPECT_EQ(check.fault, "");
    } else {
      EXPECT_NE(check.fault.find(c.fault), std::string::npos) << check.fault;
    }
    EXPECT_EQ(!check.set_aside.empty(), c.set_aside) << check.set_aside;
    if (c.set_aside) {
      // Moved, not copied nor removed: its place is free for the defaults.
      EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
      EXPECT_TRUE(fs::exists(fs::symlink_status(check.set_aside)));
      EXPECT_EQ(fs::path(check.set_aside).parent_path(), folder);
    } else {
      EXPECT_EQ(fs::exists(fs::symlink_status(file)), was_there);
    }
  }
}

TEST(BoardSettingsTest, AFolderOfAnotherUserIsNotTouched) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the folder away";
  const testing_support::ScratchFolder scratch("board-settings");
  const fs::path folder = scratch.path() / "cartelle-tombola";
  fs::create_directories(folder);
  const fs::path file = folder / "cartelle-tabellone.conf";
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  const SettingsFileCheck check = CheckSettingsFile(file.string());
  EXPECT_NE(check.fault.find("è di un altro utente"), std::string::npos)
      << check.fault;
  EXPECT_EQ(check.set_aside, "");
  EXPECT_TRUE(fs::is_fifo(file));
}

}  // namespace
}  // namespace cartelle
