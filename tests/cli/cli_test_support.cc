// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cli_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace cartelle::testing {

// Runs a program in a forked child whose output goes to files in a scratch directory, then reads
// those files back once the child has ended. Files, unlike pipes, cannot fill up and block the
// child while the parent sleeps or waits. The other helpers give tests scratch directories, fill
// in arguments, read and write whole files, and check the result of a refused run.
ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         std::chrono::milliseconds interrupt_after) {
  TempDir capture;
  const std::string out_path = capture.path() + "/out";
  const std::string err_path = capture.path() + "/err";

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Changed after the fork, so the test process and its other runs keep their own environment.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
      unsetenv(name);
    }
    // The programs speak Italian, which the tests expect, whatever the
    // locale of the machine that runs them; a test of the language sets
    // its own.
    setenv("LANGUAGE", "it", 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    // Reached only when execvp fails, so the caller sees status 127. _exit skips the exit handlers
    // and stdio buffers copied from the parent.
    _exit(127);
  }
  if (interrupt_after.count() > 0) {
    std::this_thread::sleep_for(interrupt_after);
    // The child has not been waited for yet, so its pid cannot have passed to another process even
    // if it has already ended.
    kill(pid, SIGINT);
  }
  int wait_status = 0;
  struct rusage usage {};
  // wait4 reports the usage of this child alone, so parallel runs do not mix their peaks.
  wait4(pid, &wait_status, 0, &usage);
  ProgramResult result;
  result.peak_kib = usage.ru_maxrss;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "cartelle-test-XXXXXX")
          .string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> WithValues(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<std::string> result;
  for (std::string arg : args) {
    for (const auto& [mark, value] : values) {
      // With {"{out}", "/tmp/x"}, "{out}/a.pdf" becomes "/tmp/x/a.pdf". Pairs apply in order, so a
      // later mark is also sought in text already inserted.
      if (const size_t at = arg.find(mark); at != std::string::npos) {
        arg.replace(at, mark.size(), value);
      }
    }
    result.push_back(arg);
  }
  return result;
}

void ExpectOneErrorLine(const ProgramResult& run, int status,
                        const std::string& part) {
  EXPECT_EQ(run.status, status) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("cartelle-cli: errore", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
  // The first line end must be the last character. Empty text would pass here, since both sides
  // wrap to npos, but fails the prefix check above.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that is empty or cannot be opened gives "".
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace cartelle::testing
