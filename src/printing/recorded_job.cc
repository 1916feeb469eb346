// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/recorded_job.h"

#include <string>

#include "common/run_error.h"

namespace cartelle {

void RecordedJob::BeginJob() {
  Discard();
  open_ = true;
  page_number_ = 1;
  page_starts_.push_back(0);
  calls_.push_back(command::BeginJob{});
}

void RecordedJob::SetUnits(int32_t units) {
  CheckUnits(units);
  Record(command::SetUnits{units});
}

int32_t RecordedJob::PageNumber() {
  Record(command::ReadPageNumber{});
  return page_number_;
}

void RecordedJob::SetPageNumber(int32_t page) {
  if (!open_) throw RunError("Nessun lavoro di stampa aperto.");
  CheckNextPage(page_number_, page);
  page_starts_.push_back(calls_.size());
  Record(command::SetPageNumber{page});
  page_number_ = page;
}

void RecordedJob::SelectFont(const std::string& face, int32_t size,
                             int32_t weight, int32_t style) {
  Record(command::SelectFont{face, size, weight, style});
}

void RecordedJob::SetTextAlign(int32_t align) {
  Record(command::SetTextAlign{align});
}

void RecordedJob::DrawText(int32_t x, int32_t y, const std::string& text) {
  Record(command::DrawText{x, y, text});
}

void RecordedJob::SetPen(int32_t style, int32_t width, int32_t color) {
  Record(command::SetPen{style, width, color});
}

void RecordedJob::SetFill(int32_t style, int32_t color) {
  Record(command::SetFill{style, color});
}

void RecordedJob::DrawRectangle(int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) {
  Record(command::DrawRectangle{x1, y1, x2, y2});
}

void RecordedJob::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Record(command::DrawLine{x1, y1, x2, y2});
}

void RecordedJob::EndJob() {
  Record(command::EndJob{});
  open_ = false;
  ended_ = true;
}

std::span<const PrintCommand> RecordedJob::PageCalls(size_t index) const {
  const size_t begin = page_starts_.at(index);
  const size_t end =
      index + 1 < page_starts_.size() ? page_starts_[index + 1] : calls_.size();
  return std::span<const PrintCommand>(calls_).subspan(begin, end - begin);
}

void RecordedJob::Discard() {
  calls_.clear();
  page_starts_.clear();
  page_number_ = 0;
  open_ = false;
  ended_ = false;
}

void RecordedJob::ReplayOnto(PrintComponent& target) const {
  for (const PrintCommand& call : calls_) Replay(call, target);
}

void RecordedJob::Record(PrintCommand command) {
  if (!open_) throw RunError("Nessun lavoro di stampa aperto.");
  calls_.push_back(std::move(command));
}

}  // namespace cartelle
