// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_code.h"
#include "cards/card_register.h"
#include "cards/card_source.h"
#include "cards/register_file.h"
#include "cards/system_sources.h"
#include "printing/card_text.h"
#include "printing/field_source.h"
#include "printing/numbered_run.h"
#include "printing/print_component.h"
#include "printing/sheet_layout.h"

namespace cartelle {

// What decides the cards of one preparation of the night: how many, of
// which kind, numbered from where, recorded where. Nothing of their look:
// two preparations with equal orders are one set of cards.
struct NightOrder {
  bool loose = false;  // plain cards instead of serie of six
  int64_t cards = 0;
  bool numbered = true;       // a serial on every card
  int64_t first_serial = 1;   // unless going on from a register
  bool first_given = true;    // false: the register's next serial
  std::string register_path;  // "" for none
  bool append = false;        // going on from the register at the path

  bool operator==(const NightOrder&) const = default;
};

// How the cards look on their sheets; none of it changes which cards they
// are, so one set of cards may be laid out on several layouts.
struct NightLook {
  const SheetLayout* layout = &ClassicLayout();  // never null
  FieldTexts fields;                             // face, size, offset...
  TextMeasure* measure = nullptr;                // as in CardLook
  const Logo* logo = nullptr;                    // as in CardLook
};

// One way to make the night's cards, for the board's dialog and the batch
// command alike: the cards of a NightOrder, their register and, with
// NightOrder::append, the register they go on from, read once. The register
// is committed with the first output of the cards that completes, as one
// pair with that output's file (RegisterFile::PairCommit), and never again.
class NightRun {
 public:
  // The most serials a register holds.
  static constexpr int64_t kMaxSerial = 2'147'483'647;

  // Checks the order and, with a register, its destination; going on from
  // one, reads it once under its folder's lock (RegisterLock), and the
  // commit checks that it is unchanged. Throws RunError.
  NightRun(NightOrder order, RandomSource& random);
  // Going on from `from`, read already under `held`, which the caller holds
  // until the run goes: a second run on the register waits for it.
  NightRun(NightOrder order, RandomSource& random, RegisterContinuation from,
           RegisterLock& held);

  const NightOrder& order() const { return order_; }
  // Points the register, not yet committed nor gone on from, to `path`:
  // the same cards, recorded under another name.
  void MoveRegister(std::string path);
  // Whether the serials fit: none that the register gone on from has, the
  // last within kMaxSerial; throws RunError naming them. Draw and Output
  // check first.
  void CheckSerials() const;
  // The first serial and serie of the cards, as the register continues.
  int64_t first_serial() const { return first_serial_; }
  int64_t first_series() const { return first_series_; }
  // The register gone on from, as read; null when not appending.
  const RegisterContinuation* continuation() const {
    return continuation_ ? &*continuation_ : nullptr;
  }

  // Draws every card now, as numbers, telling `observer`; stopped, it
  // keeps none. Outputs then lay out these cards.
  RunOutcome Draw(const CardObserver& observer = {});
  bool drawn() const { return drawn_; }
  const std::vector<RegisterEntry>& entries() const { return entries_; }

  // Lays the drawn cards out onto `job` with `look`, job begun and ended:
  // a job to keep (the preview's), that the register goes with only when
  // printed, through RegisterCommit.
  RunOutcome Lay(const NightLook& look, PrintComponent& job,
                 const CardObserver& observer = {});

  // The cards onto `job` with `look`, to its end: the drawn ones, or, when
  // none are drawn, cards drawn as they are written (the batch command's
  // constant memory). The register goes with the first output that
  // completes. Errors throw RunError, and a stop leaves everything as it
  // was. `observer` is asked once more before the job ends, so that a late
  // stop commits nothing.
  RunOutcome Output(const NightLook& look, PrintComponent& job,
                    const CardObserver& observer = {});

  // The commit that a printed job of the drawn cards joins (a print path's
  // PrintJoined): the register, written from the drawn cards, in place with
  // the job's pages. Empty once the register is committed, or without one.
  JobCommit RegisterCommit();
  bool committed() const { return committed_; }

 private:
  NumberedRunPlan PlanFor(const NightLook& look);
  void Place();
  void CommitWith(RegisterFile& file, SafeFile* pages,
                  const std::function<void()>& hand_over);
  RegisterFile MakeRegisterFile();

  NightOrder order_;
  RandomSource& random_;
  RegisterLock* held_ = nullptr;
  std::optional<RegisterContinuation> continuation_;
  int64_t first_serial_ = 1;
  int64_t first_series_ = 1;
  // The check codes of the cards, kept for their copies; none without a
  // register, or for cards that join a register without codes.
  bool coded_ = false;
  CardCodes codes_;
  bool drawn_ = false;
  std::vector<RegisterEntry> entries_;
  bool committed_ = false;
};

}  // namespace cartelle
