// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cards/card_register.h"
#include "common/safe_file.h"

namespace cartelle {

// The lock of a register's folder (SafeFile::FolderLock), held by every run
// while it reads a register that its cards go on from and while it puts a
// register and its cards in place: so two runs on the same names never leave
// one's cards with the other's register, nor give two batches one serial.
// Taking it ends first any pair commit that a killed run left half done
// there (SafeFile::FinishPairOf), so that no temporary file outlives the
// next run.
class RegisterLock {
 public:
  // Blocks until the lock is free; `on_wait` is called once before waiting
  // on another run. Throws RunError as SafeFile::CheckDestination does.
  explicit RegisterLock(const std::string& register_path,
                        const std::function<void()>& on_wait = {});
  ~RegisterLock();
  RegisterLock(const RegisterLock&) = delete;
  RegisterLock& operator=(const RegisterLock&) = delete;

 private:
  int folder_ = -1;
  std::optional<SafeFile::FolderLock> lock_;
};

// The register that a new batch of cards goes on from, read and parsed once:
// where the new serials and serie begin, and its bytes, which the new
// register begins with and which must still be the file's when the new one
// takes its place (a batch that went in since would otherwise be lost).
struct RegisterContinuation {
  int64_t first_serial = 1;  // one past the largest serial, 1 for none
  int64_t first_series = 1;  // one past the largest serie, 1 for none
  int64_t cards = 0;         // the cards it holds
  bool coded = true;         // its cards have check codes ("codice")
  std::string bytes;         // the register as read

  // Reads the regular file at `path`; a missing or damaged register throws
  // RunError. A run that will commit on the strength of it reads it under
  // a RegisterLock.
  static RegisterContinuation Read(const std::string& path);
};

// The card register of a run while it is written: its header line at once,
// then a line per card in run order, into a temporary file beside its
// destination (SafeFile) that replaces the destination only once committed
// with its cards. A register that is never committed leaves the file that
// was there byte-identical. Lines go to the file in blocks: one write per
// card would cost a million system calls for a million cards.
class RegisterFile {
 public:
  // Checks `path` and creates the temporary file; throws RunError. With
  // `from`, a register that goes on from that one: its bytes copied
  // unchanged (a missing last line end added), then the new cards, in its
  // columns: without codes after a register that has none. With
  // `held`, the folder's lock that the caller holds from its reading of
  // `from` to the commit; without, the commit takes it.
  explicit RegisterFile(std::string path,
                        const RegisterContinuation* from = nullptr,
                        RegisterLock* held = nullptr);

  RegisterFile(const RegisterFile&) = delete;
  RegisterFile& operator=(const RegisterFile&) = delete;

  void Add(const RegisterEntry& entry);

  // Writes what is left, puts it on disk and closes it; throws RunError.
  void Finish();

  // The commit of the register with its cards, made after Finish and once
  // the cards are complete: `cards` is their finished file (a PDF), null
  // when they go to a printer. Under the folder's lock it checks that a
  // register gone on from is byte for byte as it was read, then puts the
  // cards' file and the register in place as one (SafeFile::PairCommit).
  // Done keeps them, once a printer has taken the cards too; a PairCommit
  // that goes without Done puts the old pair back.
  class PairCommit {
   public:
    PairCommit(RegisterFile& file, SafeFile* cards);
    ~PairCommit();
    PairCommit(const PairCommit&) = delete;
    PairCommit& operator=(const PairCommit&) = delete;
    void Done();

   private:
    std::optional<RegisterLock> own_lock_;
    std::optional<SafeFile::PairCommit> pair_;
  };

  const std::string& path() const { return file_.path(); }

  // Whether the register has the "codice" column, so that its cards are to
  // be given codes: a new one has it.
  bool coded() const { return from_ == nullptr || from_->coded; }

 private:
  void Flush();

  SafeFile file_;
  std::string pending_;
  const RegisterContinuation* from_;
  RegisterLock* held_;
};

// The continuation of the cards of `cards`, without their bytes.
RegisterContinuation ContinuationOf(const CardRegister& cards);

}  // namespace cartelle
