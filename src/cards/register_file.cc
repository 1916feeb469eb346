// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/register_file.h"

#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;
// A register of a million cards is some 50 MB.
constexpr size_t kMaxRegisterBytes = size_t{1} << 30;

// The bytes of the register file at `path`; nothing when there is none.
std::optional<std::string> RegisterBytes(const std::string& path) {
  return ReadOwnFile(path, kMaxRegisterBytes);
}

}  // namespace

RegisterLock::RegisterLock(const std::string& register_path,
                           const std::function<void()>& on_wait)
    : folder_(SafeFile::OpenFolderOf(register_path)) {
  struct Undo {
    int* folder;
    ~Undo() {
      if (folder != nullptr) close(*folder);
    }
  } undo{&folder_};
  lock_.emplace(folder_, register_path, on_wait);
  SafeFile::FinishPairOf(register_path);
  undo.folder = nullptr;
}

RegisterLock::~RegisterLock() {
  lock_.reset();
  close(folder_);
}

RegisterContinuation RegisterContinuation::Read(const std::string& path) {
  std::optional<std::string> bytes = RegisterBytes(path);
  // Nothing there: the reader's own message says so.
  if (!bytes) CardRegister::Load(path);
  if (!bytes) {
    throw RunError(Message("Registro {}: non c'è.", ShownValue(path)));
  }
  std::istringstream in(*bytes);
  const CardRegister cards = CardRegister::Read(in, path);
  RegisterContinuation next = ContinuationOf(cards);
  next.coded = cards.coded();
  next.bytes = std::move(*bytes);
  return next;
}

RegisterContinuation ContinuationOf(const CardRegister& cards) {
  RegisterContinuation next;
  for (const RegisterEntry& entry : cards.entries()) {
    next.first_serial =
        std::max<int64_t>(next.first_serial, int64_t{entry.serial} + 1);
    next.first_series =
        std::max<int64_t>(next.first_series, int64_t{entry.series} + 1);
  }
  next.cards = static_cast<int64_t>(cards.entries().size());
  return next;
}

RegisterFile::RegisterFile(std::string path, const RegisterContinuation* from,
                           RegisterLock* held)
    : file_(std::move(path)), from_(from), held_(held) {
  if (from_ == nullptr) {
    pending_ = RegisterHeader();
  } else {
    pending_ = from_->bytes;
    if (!pending_.empty() && pending_.back() != '\n') pending_ += "\r\n";
  }
}

void RegisterFile::Add(const RegisterEntry& entry) {
  pending_ += RegisterLine(entry, coded());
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

RegisterFile::PairCommit::PairCommit(RegisterFile& file, SafeFile* cards) {
  if (file.held_ == nullptr) own_lock_.emplace(file.path());
  // Going on from a register that another run has changed since it was
  // read would drop that run's cards, or give its serials twice.
  if (file.from_ != nullptr &&
      RegisterBytes(file.path()) != file.from_->bytes) {
    throw RunError(
        Message("Il registro {} è cambiato mentre si preparavano le cartelle: "
                "nulla è stato scritto. Ripetere la preparazione.",
                ShownValue(file.path())));
  }
  pair_.emplace(cards, file.file_);
}

RegisterFile::PairCommit::~PairCommit() = default;

void RegisterFile::PairCommit::Done() { pair_->Keep(); }

}  // namespace cartelle
