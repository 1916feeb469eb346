// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "printing/job_title.h"
#include "printing/print_command.h"
#include "printing/print_component.h"

namespace cartelle {

// A PrintComponent that keeps every call of its job as a PrintCommand. Tests
// state the exact calls they expect; the window keeps a finished job in it to
// show in the preview and to print. The call log is flat: a page begins with
// BeginJob or with a SetPageNumber, and both belong to the page they begin.
class RecordedJob : public CommandRecorder {
 public:
  int32_t PageNumber() override;

  // Every call since the last BeginJob, BeginJob included, in order.
  const std::vector<PrintCommand>& calls() const { return calls_; }

  // The paper the job's pages are on: the classic layout's unless SetPaper
  // named another.
  const Paper& paper() const { return paper_; }

  // What the job holds, for the PDF's title and the queue's job name when
  // it is printed. The owner names it; a new job, or Discard, leaves it.
  const std::string& title() const { return title_; }
  void set_title(std::string title) { title_ = std::move(title); }

  // Whether EndJob has closed the job.
  bool ended() const { return ended_; }

  // The number of pages of the job; 0 before the first BeginJob.
  size_t page_count() const { return page_starts_.size(); }

  // The calls of page `index` (0-based), from the call that began it up to
  // the one before the next page's first.
  std::span<const PrintCommand> PageCalls(size_t index) const;

  // Drops the job; the component is as if newly made.
  void Discard();

  // Replays the whole job onto `target`, calls in order.
  void ReplayOnto(PrintComponent& target) const;

 private:
  // Checks a call against the job as it stands, then keeps it.
  void Record(PrintCommand command) override;

  std::vector<PrintCommand> calls_;
  std::vector<size_t> page_starts_;
  int32_t page_number_ = 0;
  Paper paper_ = ClassicLayout().paper;
  std::string title_ = kCardsJobTitle;
  bool drawn_ = false;  // a mark made or a page turned: the paper is fixed
  bool open_ = false;
  bool ended_ = false;
};

}  // namespace cartelle
