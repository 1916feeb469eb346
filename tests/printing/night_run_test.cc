// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/night_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cards/system_sources.h"
#include "common/run_error.h"
#include "printing/recorded_job.h"
#include "support/scratch_folder.h"

namespace cartelle {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// A job that fails as it ends, as a printer that refuses it would.
class FailingEndJob : public RecordedJob {
 public:
  void EndJob() override { throw RunError("Disco pieno."); }
};

std::string RegisterOf(const std::vector<RegisterEntry>& entries,
                       std::string start = RegisterHeader()) {
  for (const RegisterEntry& entry : entries) start += RegisterLine(entry);
  return start;
}

// The register replaces the old one only with its cards: a job that fails
// at its end, or a stop at the last moment, leaves the old register as it
// was, and no file beside it; each output of the same run prints the same
// cards, and only the first commits.
TEST(NightRun, TheRegisterGoesOnlyWithItsCardsAndOnlyOnce) {
  const testing_support::ScratchFolder folder("night-run");
  const std::filesystem::path path = folder.path() / "registro.csv";
  const std::string old_register = RegisterHeader();
  enum class End { kFails, kStoppedLate, kEnds };
  for (const End end : {End::kFails, End::kStoppedLate, End::kEnds}) {
    SCOPED_TRACE(static_cast<int>(end));
    WriteFile(path, old_register);
    NightRun run({false, 12, true, 41, true, path.string(), false},
                 ProcessRandom());
    ASSERT_EQ(run.Draw(), RunOutcome::kCompleted);
    ASSERT_EQ(run.entries().size(), 12u);
    EXPECT_EQ(run.entries()[6].serial, 47u);
    EXPECT_EQ(run.entries()[6].series, 2u);
    FailingEndJob failing;
    RecordedJob recorded;
    PrintComponent& job =
        end == End::kFails ? static_cast<PrintComponent&>(failing) : recorded;
    int asked = 0;
    const CardObserver observer = [&](int64_t) {
      return ++asked <= 12 || end != End::kStoppedLate;
    };
    if (end == End::kFails) {
      EXPECT_THROW(run.Output({}, job, observer), RunError);
    } else {
      EXPECT_EQ(run.Output({}, job, observer), end == End::kEnds
                                                   ? RunOutcome::kCompleted
                                                   : RunOutcome::kStopped);
    }
    EXPECT_EQ(folder.Names().size(), 1u) << "no temporary file is left behind";
    EXPECT_EQ(run.committed(), end == End::kEnds);
    if (end != End::kEnds) {
      EXPECT_EQ(ReadFile(path), old_register);
      continue;
    }
    EXPECT_TRUE(recorded.ended());
    EXPECT_EQ(ReadFile(path), RegisterOf(run.entries()));
    // A second output, in another look, the same cards; no second commit.
    WriteFile(path, "cambiato dopo\r\n");
    RecordedJob again;
    const SheetLayout a5 = ClassicLayout();
    EXPECT_EQ(run.Output({&a5, FieldTexts{}}, again), RunOutcome::kCompleted);
    EXPECT_EQ(ReadFile(path), "cambiato dopo\r\n");
    EXPECT_FALSE(run.RegisterCommit());
  }
}

// Going on from a register: read once, the new serials after its last; a
// batch that went in after the reading is never overwritten.
TEST(NightRun, ASecondBatchGoesOnFromTheRegisterAsItWasRead) {
  const testing_support::ScratchFolder folder("night-append");
  const std::string path = (folder.path() / "registro.csv").string();
  NightRun first({false, 6, true, 1, true, path, false}, ProcessRandom());
  RecordedJob job;
  ASSERT_EQ(first.Output({}, job), RunOutcome::kCompleted);
  const std::string one = ReadFile(path);

  NightOrder order{true, 3, true, 1, false, path, true};
  NightRun second(order, ProcessRandom());
  EXPECT_EQ(second.first_serial(), 7);
  ASSERT_EQ(second.continuation()->bytes, one);
  EXPECT_EQ(second.continuation()->cards, 6);
  NightRun third(order, ProcessRandom());
  ASSERT_EQ(second.Draw(), RunOutcome::kCompleted);
  RecordedJob second_job;
  ASSERT_EQ(second.Output({}, second_job), RunOutcome::kCompleted);
  EXPECT_EQ(ReadFile(path), RegisterOf(second.entries(), one));
  // The third run read the register before the second committed: its
  // serials are taken, and it writes nothing.
  RecordedJob third_job;
  EXPECT_THROW(third.Output({}, third_job), RunError);
  EXPECT_EQ(ReadFile(path), RegisterOf(second.entries(), one));
  EXPECT_EQ(folder.Names().size(), 1u);

  // A first serial that the register already has is refused, naming it.
  order.first_given = true;
  order.first_serial = 5;
  NightRun clash(order, ProcessRandom());
  try {
    clash.CheckSerials();
    ADD_FAILURE() << "a serial taken twice";
  } catch (const RunError& error) {
    EXPECT_NE(std::string(error.what()).find("fino al numero 9"),
              std::string::npos)
        << error.what();
  }
  RecordedJob clash_job;
  EXPECT_THROW(clash.Output({}, clash_job), RunError);
}

}  // namespace
}  // namespace cartelle
