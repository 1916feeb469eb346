// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/night_run.h"

#include <utility>

#include "cards/card_generator.h"
#include "cards/series_generator.h"
#include "common/message.h"
#include "common/run_error.h"
#include "common/safe_file.h"

namespace cartelle {
namespace {

// The drawn cards, in their order, for a run that lays them out.
class DrawnCards : public CardSource {
 public:
  DrawnCards(const std::vector<RegisterEntry>& entries, bool in_series)
      : entries_(entries), in_series_(in_series) {}
  NumberCard Next() override {
    // Past the last entry a default NumberCard is given, so a run asking for too many does not
    // read outside the vector.
    return next_ < entries_.size() ? entries_[next_++].card : NumberCard();
  }
  bool InSeries() const override { return in_series_; }

 private:
  const std::vector<RegisterEntry>& entries_;
  bool in_series_;
  size_t next_ = 0;
};

// The cards of the order's kind, freshly drawn from `random`.
class FreshCards {
 public:
  // Members are built in the order they are declared, not as listed here: clock and generators
  // must stay above the sources made from them, and source_ last, as it refers to one of those
  // sources inside this object.
  FreshCards(RandomSource& random, bool loose)
      : generator_(random, clock_),
        series_generator_(random),
        series_(series_generator_),
        classic_(generator_),
        source_(loose ? static_cast<CardSource&>(classic_)
                      : static_cast<CardSource&>(series_)) {}
  CardSource& source() { return source_; }

 private:
  LocalClock clock_;
  CardGenerator generator_;
  SeriesGenerator series_generator_;
  SeriesCards series_;
  ClassicCards classic_;
  CardSource& source_;
};

// A serial with its thousands marked as the messages' language marks them:
// 2.147.483.647 in Italian, 2,147,483,647 in English.
std::string Thousands(int64_t value) {
  std::string digits = std::to_string(value);
  const char* mark = MessageLanguage() == Language::kEnglish ? "," : ".";
  // Working from the right keeps the places still to mark unmoved: 2147483647 has ten digits, so
  // marks go in at 7, 4 and 1. The value must not be negative, or the sign would count as a digit.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<size_t>(i), mark);
  }
  return digits;
}

}  // namespace

NightRun::NightRun(NightOrder order, RandomSource& random)
    : order_(std::move(order)), random_(random) {
  if (!order_.register_path.empty()) {
    SafeFile::CheckDestination(order_.register_path);
    // Under the lock, so that a commit that a killed run left half done is
    // ended before the register is read.
    const RegisterLock lock(order_.register_path);
    // The lock ends with this block and held_ stays null, so this run does not hold the register
    // while cards are drawn.
    if (order_.append) {
      continuation_ = RegisterContinuation::Read(order_.register_path);
    }
  }
  Place();
}

NightRun::NightRun(NightOrder order, RandomSource& random,
                   RegisterContinuation from, RegisterLock& held)
    : order_(std::move(order)),
      random_(random),
      held_(&held),
      continuation_(std::move(from)) {
  Place();
}

void NightRun::MoveRegister(std::string path) {
  if (committed_ || order_.append) {
    throw RunError(
        Message("Il registro di queste cartelle non si può più cambiare."));
  }
  // Checked before it is stored, so a refused path leaves the old one in force. Place is not run
  // again: serials and the choice of codes stay as they were.
  SafeFile::CheckDestination(path);
  order_.register_path = std::move(path);
}

void NightRun::Place() {
  first_serial_ = order_.first_serial;
  // A card gets a check code only where a register keeps it.
  coded_ = order_.numbered && !order_.register_path.empty() &&
           (!continuation_ || continuation_->coded);
  if (continuation_) {
    if (!order_.first_given) first_serial_ = continuation_->first_serial;
    if (!order_.loose) first_series_ = continuation_->first_series;
  }
}

void NightRun::CheckSerials() const {
  if (continuation_) {
    if (first_serial_ < continuation_->first_serial) {
      throw RunError(
          Message("Il registro ha già cartelle fino al numero {}: le nuove "
                  "cartelle partono da {} in su.",
                  std::to_string(continuation_->first_serial - 1),
                  std::to_string(continuation_->first_serial)));
    }
  }
  // Worked out on 64 bits: 600 cards from 1 end at 600. The limit also keeps the serial's 32-bit
  // cast in Draw from losing anything.
  const int64_t last = first_serial_ + order_.cards - 1;
  if (order_.numbered && last > kMaxSerial) {
    throw RunError(Message(
        "L'ultima cartella avrebbe il numero {}, oltre il massimo di {}.",
        Thousands(last), Thousands(kMaxSerial)));
  }
}

// The plan points at codes_, so it must not outlive the run; Draw takes the codes of the
// register's entries from the same codes_.
NumberedRunPlan NightRun::PlanFor(const NightLook& look) {
  return {
      order_.cards, order_.numbered, first_serial_, first_series_,
      look.layout,  look.measure,    look.logo,     coded_ ? &codes_ : nullptr};
}

RunOutcome NightRun::Draw(const CardObserver& observer) {
  CheckSerials();
  FreshCards fresh(random_, order_.loose);
  CardSource& source = fresh.source();
  std::vector<RegisterEntry> entries;
  entries.reserve(static_cast<size_t>(order_.cards));
  for (int64_t k = 0; k < order_.cards; ++k) {
    RegisterEntry entry;
    entry.serial =
        order_.numbered ? static_cast<uint32_t>(first_serial_ + k) : 0;
    // Six cards share a serie: with first_series_ at 10, k from 0 to 5 gives 10 and k = 6 gives
    // 11.
    entry.series =
        source.InSeries() ? static_cast<uint32_t>(first_series_ + k / 6) : 0;
    entry.card = source.Next();
    entry.code = coded_ ? codes_.For(k + 1) : kNoCardCode;
    entries.push_back(entry);
    if (observer && !observer(k + 1)) return RunOutcome::kStopped;
  }
  // Reached only when nothing stopped the loop, so entries_ is never left with part of a set.
  entries_ = std::move(entries);
  drawn_ = true;
  return RunOutcome::kCompleted;
}

// Needs Draw first: with no entries, DrawnCards would hand out default cards. The empty recorder
// keeps the register out of it, and a stop returns without ending the job.
RunOutcome NightRun::Lay(const NightLook& look, PrintComponent& job,
                         const CardObserver& observer) {
  FixedFieldSource fields(look.fields);
  DrawnCards cards(entries_, !order_.loose);
  if (NumberedRun(PlanFor(look), fields, cards, job, {}, observer) ==
      RunOutcome::kStopped) {
    return RunOutcome::kStopped;
  }
  job.EndJob();
  return RunOutcome::kCompleted;
}

RegisterFile NightRun::MakeRegisterFile() {
  return RegisterFile(order_.register_path,
                      continuation_ ? &*continuation_ : nullptr, held_);
}

void NightRun::CommitWith(RegisterFile& file, SafeFile* pages,
                          const std::function<void()>& hand_over) {
  // The pair is opened before the pages are handed over and closed after. If hand_over throws,
  // neither Done nor committed_ is reached, and the register can still go with a later output.
  RegisterFile::PairCommit pair(file, pages);
  hand_over();
  pair.Done();
  committed_ = true;
}

JobCommit NightRun::RegisterCommit() {
  if (committed_ || order_.register_path.empty()) return {};
  // The closure holds `this`, so the run must outlive it. The register file is made when the
  // closure is called, from the path in force by then, which MoveRegister may have changed.
  return [this](SafeFile* pages, const std::function<void()>& hand_over) {
    RegisterFile file = MakeRegisterFile();
    for (const RegisterEntry& entry : entries_) file.Add(entry);
    file.Finish();
    CommitWith(file, pages, hand_over);
  };
}

RunOutcome NightRun::Output(const NightLook& look, PrintComponent& job,
                            const CardObserver& observer) {
  CheckSerials();
  FixedFieldSource fields(look.fields);
  const NumberedRunPlan plan = PlanFor(look);
  JobCommit with;
  RunOutcome outcome;
  std::optional<RegisterFile> file;
  if (drawn_) {
    DrawnCards cards(entries_, !order_.loose);
    outcome = NumberedRun(plan, fields, cards, job, {}, observer);
    with = RegisterCommit();
  } else {
    // Drawn while they are written: each card goes to the register as it
    // is made, and none is kept.
    if (!order_.register_path.empty() && !committed_) {
      file.emplace(order_.register_path,
                   continuation_ ? &*continuation_ : nullptr, held_);
    }
    FreshCards fresh(random_, order_.loose);
    CardRecorder record;
    if (file)
      record = [&file](const RegisterEntry& entry) { file->Add(entry); };
    outcome = NumberedRun(plan, fields, fresh.source(), job, record, observer);
    if (outcome == RunOutcome::kCompleted && file) {
      file->Finish();
      // Captures the local `file` by reference, so the commit must be called before Output
      // returns; it goes to EndJobWith below while `file` is still alive.
      with = [this, &file](SafeFile* pages,
                           const std::function<void()>& hand_over) {
        CommitWith(*file, pages, hand_over);
      };
    }
  }
  if (outcome == RunOutcome::kStopped) return RunOutcome::kStopped;
  if (observer && !observer(plan.cards)) return RunOutcome::kStopped;
  // `with` is empty when there is no register or it is already committed; the job then ends by
  // itself.
  if (with) {
    job.EndJobWith(with);
  } else {
    job.EndJob();
  }
  return RunOutcome::kCompleted;
}

}  // namespace cartelle
