// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cards/card_register.h"
#include "common/safe_file.h"

namespace cartelle {

// The card register of a run while it is written: its header line at once,
// then a line per card in run order, into a temporary file beside its
// destination (SafeFile) that replaces the destination only on Commit. A
// register that is never committed leaves the file that was there
// byte-identical. Lines go to the file in blocks: one write per card would
// cost a million system calls for a million cards.
//
// A register and the cards it records (a PDF file, a print job) are put in
// place together, through CommitPair, under an exclusive lock on the
// register's folder that every run holds for its pair: so two runs on the
// same names never leave one's cards with the other's register.
class RegisterFile {
 public:
  // Checks `path` and creates the temporary file; throws RunError.
  explicit RegisterFile(std::string path);

  // A register that goes on from the one at `path`: its bytes are copied
  // unchanged (a missing last line end added), and the new cards follow, in
  // its columns: without codes after a register that has none. A missing or
  // damaged register throws RunError.
  struct Append {};
  RegisterFile(std::string path, Append);
  ~RegisterFile();

  RegisterFile(const RegisterFile&) = delete;
  RegisterFile& operator=(const RegisterFile&) = delete;

  void Add(const RegisterEntry& entry);

  // Writes what is left, puts it on disk and closes it; throws RunError.
  void Finish();

  // Replaces the destination; only after Finish.
  void Commit() { file_.Commit(); }

  // The commit of the register with its cards. Made after Finish, it takes
  // the folder's lock and puts the register in place; Done, once the cards
  // are in place too, keeps it; a PairCommit that goes without Done (the
  // cards failed or were stopped) puts the old register back.
  class PairCommit {
   public:
    explicit PairCommit(RegisterFile& file);
    ~PairCommit();
    PairCommit(const PairCommit&) = delete;
    PairCommit& operator=(const PairCommit&) = delete;
    void Done();

   private:
    RegisterFile& file_;
    SafeFile::FolderLock lock_;
    bool done_ = false;
  };

  const std::string& path() const { return file_.path(); }

  // Whether the register has the "codice" column, so that its cards are to
  // be given codes: a new one has it.
  bool coded() const { return coded_; }

 private:
  void Flush();

  SafeFile file_;
  int folder_ = -1;  // the register's folder, for its lock
  std::string pending_;
  std::string appended_to_;  // the old register's bytes, when appending
  bool coded_ = true;
};

// The first serial and the first serie after the cards of `cards`: one past
// the largest of each (1 for an empty register).
struct RegisterContinuation {
  int64_t first_serial = 1;
  int64_t first_series = 1;
};
RegisterContinuation ContinuationOf(const CardRegister& cards);

}  // namespace cartelle
