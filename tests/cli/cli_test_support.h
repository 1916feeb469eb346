// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Running the built programs and handling files for the batch command's
// tests. Their PDF files are read back with support/pdf_reader.h and their
// cards checked with support/printed_cards.h.
namespace cartelle::testing {

struct ProgramResult {
  int status = -1;    // the exit status; -1 when the program did not exit
  std::string out;    // standard output
  std::string err;    // standard error
  long peak_kib = 0;  // the program's largest resident memory, in KiB
};

// Runs `program` (found on PATH when it has no "/") with `args`, no standard
// input, and without the variables that tell it about a display or a runtime
// directory, as on a machine with no desktop session. A positive
// `interrupt_after` sends it SIGINT after that long, as Ctrl-C would.
ProgramResult RunProgram(
    const std::string& program, const std::vector<std::string>& args,
    std::chrono::milliseconds interrupt_after = std::chrono::milliseconds(0));

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The names of the entries in the directory, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

// `args` with every mark (such as "{out}") replaced by its value.
std::vector<std::string> WithValues(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& values);

// Expects what a refused run shows: `status`, nothing on standard output,
// and one line on standard error that begins "cartelle-cli: errore",
// contains `part` and holds no terminal escape.
void ExpectOneErrorLine(const ProgramResult& run, int status,
                        const std::string& part);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

}  // namespace cartelle::testing
