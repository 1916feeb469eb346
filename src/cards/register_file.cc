// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/register_file.h"

namespace cartelle {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

RegisterFile::RegisterFile(std::string path) : file_(std::move(path)) {
  pending_ = RegisterHeader();
}

void RegisterFile::Add(const RegisterEntry& entry) {
  pending_ += RegisterLine(entry);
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

}  // namespace cartelle
