// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/register_file.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;

// The bytes of the register at `path`, checked as a register; `coded` is
// set to whether it has the "codice" column.
std::string ReadRegisterBytes(const std::string& path, bool* coded = nullptr) {
  // A missing or damaged register fails here.
  const bool has_codes = CardRegister::Load(path).coded();
  if (coded != nullptr) *coded = has_codes;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) {
    throw RunError("Registro " + ShownValue(path) + ": non si legge.");
  }
  return bytes;
}

}  // namespace

RegisterFile::RegisterFile(std::string path) : file_(std::move(path)) {
  folder_ = file_.OpenFolder();
  pending_ = RegisterHeader();
}

RegisterFile::RegisterFile(std::string path, Append)
    : RegisterFile(std::move(path)) {
  appended_to_ = ReadRegisterBytes(file_.path(), &coded_);
  pending_ = appended_to_;
  if (!pending_.empty() && pending_.back() != '\n') pending_ += "\r\n";
}

RegisterFile::~RegisterFile() {
  if (folder_ >= 0) close(folder_);
}

void RegisterFile::Add(const RegisterEntry& entry) {
  pending_ += RegisterLine(entry, coded_);
  if (pending_.size() >= kBlockBytes) Flush();
}

void RegisterFile::Finish() {
  Flush();
  file_.Finish();
}

void RegisterFile::Flush() {
  file_.Write(pending_);
  pending_.clear();
}

RegisterFile::PairCommit::PairCommit(RegisterFile& file)
    : file_(file), lock_(file.folder_, file.path()) {
  // Appending to a register that another run has changed since it was read
  // would drop that run's cards.
  if (!file_.appended_to_.empty() &&
      ReadRegisterBytes(file_.path()) != file_.appended_to_) {
    throw RunError("Il registro " + ShownValue(file_.path()) +
                   " è cambiato mentre si preparavano le cartelle: nulla è "
                   "stato scritto. Ripetere la preparazione.");
  }
  file_.file_.CommitUndoably();
}

RegisterFile::PairCommit::~PairCommit() {
  if (!done_) file_.file_.UndoCommit();
}

void RegisterFile::PairCommit::Done() {
  file_.file_.KeepCommit();
  done_ = true;
}

RegisterContinuation ContinuationOf(const CardRegister& cards) {
  RegisterContinuation next;
  for (const RegisterEntry& entry : cards.entries()) {
    next.first_serial =
        std::max<int64_t>(next.first_serial, int64_t{entry.serial} + 1);
    next.first_series =
        std::max<int64_t>(next.first_series, int64_t{entry.series} + 1);
  }
  return next;
}

}  // namespace cartelle
