// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/recorded_job.h"

#include <utility>
#include <variant>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {

// Logs print calls in one flat list, with the index where each page starts, and replays them onto
// another component. Calls pass through Record, which checks them against the job's state before
// keeping them; even asking for the page number is logged, so it too needs an open job.
int32_t RecordedJob::PageNumber() {
  Record(command::ReadPageNumber{});
  return page_number_;
}

std::span<const PrintCommand> RecordedJob::PageCalls(size_t index) const {
  const size_t begin = page_starts_.at(index);
  // With starts 0 and 12 and 20 calls, page 0 is calls 0 to 11 and page 1 runs to the end, 12 to
  // 19. An index past the last page throws from at().
  const size_t end =
      index + 1 < page_starts_.size() ? page_starts_[index + 1] : calls_.size();
  return std::span<const PrintCommand>(calls_).subspan(begin, end - begin);
}

void RecordedJob::Discard() {
  calls_.clear();
  page_starts_.clear();
  page_number_ = 0;
  paper_ = ClassicLayout().paper;
  drawn_ = false;
  open_ = false;
  ended_ = false;
}

void RecordedJob::ReplayOnto(PrintComponent& target) const {
  for (const PrintCommand& call : calls_) Replay(call, target);
}

void RecordedJob::Record(PrintCommand command) {
  if (std::holds_alternative<command::BeginJob>(command)) {
    // Comes before the open check, so BeginJob is accepted at any time and drops the job held.
    Discard();
    open_ = true;
    page_number_ = 1;
    page_starts_.push_back(0);
  } else if (const auto* units = std::get_if<command::SetUnits>(&command)) {
    CheckUnits(units->units);
  }
  if (!open_) throw RunError(Message("Nessun lavoro di stampa aperto."));
  if (const auto* paper = std::get_if<command::SetPaper>(&command)) {
    if (drawn_) {
      throw RunError(Message(
          "La carta di un lavoro di stampa si sceglie prima di disegnare."));
    }
    paper_ = paper->paper;
  }
  if (KindOf(command) == command::Kind::kMark) drawn_ = true;
  if (const auto* page = std::get_if<command::SetPageNumber>(&command)) {
    drawn_ = true;
    CheckNextPage(page_number_, page->page);
    // Taken before the call is appended, so the new page starts with its own SetPageNumber.
    page_starts_.push_back(calls_.size());
    page_number_ = page->page;
  }
  const bool ends = std::holds_alternative<command::EndJob>(command);
  calls_.push_back(std::move(command));
  if (ends) {
    open_ = false;
    ended_ = true;
  }
}

}  // namespace cartelle
