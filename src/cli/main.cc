// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// cartelle-cli: makes one run of cards, as a click on "Genera" would, and
// streams its pages into a PDF file or to a printer queue; or checks who has
// won what on the cards of a register.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/system_sources.h"
#include "cli/check_command.h"
#include "cli/cli_options.h"
#include "common/run_error.h"
#include "printing/print_run.h"
#include "printing/qt/pdf_file_job.h"
#include "printing/qt/printer_job.h"

namespace cartelle {
namespace {

constexpr int kInterruptedStatus = 130;  // as a shell reports Ctrl-C

volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int /*signal*/) { interrupted = 1; }

// Ctrl-C or a kill ends the run after the card being made, through the run's
// own way of stopping, so that the unfinished job is dropped like a failed
// one instead of leaving a partial file behind.
void StopOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
}

// Qt needs a platform even to lay out text; without a display the offscreen
// one serves. Qt also wants a private runtime directory and warns on standard
// error when XDG_RUNTIME_DIR names none, which would spoil a quiet success.
void PrepareQtEnvironment() {
  const bool has_display = std::getenv("DISPLAY") != nullptr ||
                           std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (!has_display && std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const uid_t uid = getuid();
    const std::string dir = "/tmp/cartelle-cli-runtime-" + std::to_string(uid);
    mkdir(dir.c_str(), 0700);
    struct stat info {};
    if (lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == uid && (info.st_mode & 0777) == 0700) {
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
  }
}

// Shows how far a run has come, on standard error and only when it is a
// terminal and the run has taken more than a second: short runs and scripts
// see nothing.
class Progress {
 public:
  explicit Progress(double total_cards)
      : enabled_(isatty(STDERR_FILENO) == 1),
        total_(total_cards),
        start_(std::chrono::steady_clock::now()) {}

  bool Report(int64_t cards_made) {
    if (interrupted) return false;
    if (!enabled_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) ||
        now - last_shown_ < std::chrono::milliseconds(200)) {
      return true;
    }
    last_shown_ = now;
    Show(cards_made);
    return true;
  }

  // Ends the progress line, with the final count when the run completed.
  void Finish(int64_t cards_made) {
    if (!shown_) return;
    if (cards_made >= 0) Show(cards_made);
    std::fputc('\n', stderr);
  }

 private:
  void Show(int64_t cards_made) {
    std::fprintf(stderr, "\r%s: %lld di %.0f cartelle (%.0f%%)", kCliName,
                 static_cast<long long>(cards_made), total_,
                 100.0 * static_cast<double>(cards_made) / total_);
    std::fflush(stderr);
    shown_ = true;
  }

  bool enabled_;
  bool shown_ = false;
  double total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_shown_;
};

std::unique_ptr<PrintComponent> MakeJob(const CliOptions& options) {
  if (options.destination == Destination::kPdfFile) {
    return std::make_unique<PdfFileJob>(options.output_path);
  }
  return std::make_unique<PrinterJob>(options.printer_name);
}

std::string DoneLine(const CliOptions& options, double cards) {
  const auto count = static_cast<long long>(cards);
  const auto pages = static_cast<long long>(std::ceil(cards / 3.0));
  std::string line = std::string(kCliName) + ": " + std::to_string(count) +
                     (count == 1 ? " cartella su " : " cartelle su ") +
                     std::to_string(pages) +
                     (pages == 1 ? " pagina " : " pagine ");
  if (options.destination == Destination::kPdfFile) {
    return line + (count == 1 ? "scritta in " : "scritte in ") +
           options.output_path;
  }
  return line +
         (count == 1 ? "inviata alla stampante " : "inviate alla stampante ") +
         options.printer_name;
}

// The batch command's one frame that catches RunError. The unfinished job
// goes with the stack, never ended: a PDF file job then leaves the file that
// was there as it was.
int Run(const CliOptions& options) {
  const double cards = CardsForCount(options.fields.card_count);
  Progress progress(cards);
  try {
    FixedFields fields(options.fields);
    CardGrid grid;
    LocalClock clock;
    const CardGenerator generator(ProcessRandom(), clock);
    const std::unique_ptr<PrintComponent> job = MakeJob(options);
    const RunOutcome outcome =
        PrintRun(fields, grid, generator, *job,
                 [&progress](int64_t made) { return progress.Report(made); });
    if (outcome == RunOutcome::kStopped) {
      progress.Finish(-1);
      std::cerr << kCliName
                << ": interrotto, il lavoro non finito è scartato.\n";
      return kInterruptedStatus;
    }
    progress.Finish(static_cast<int64_t>(cards));
  } catch (const RunError& error) {
    progress.Finish(-1);
    std::cerr << RunErrorLine(error) << '\n';
    return 1;
  }
  if (options.verbose) std::cerr << DoneLine(options, cards) << '\n';
  return 0;
}

}  // namespace
}  // namespace cartelle

int main(int argc, char** argv) {
  using namespace cartelle;
  StopOnInterrupt();
  const ParsedCommand command =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.action) {
    case CliAction::kHelp:
      std::cout << UsageText();
      return 0;
    case CliAction::kVersion:
      std::cout << VersionText();
      return 0;
    case CliAction::kUsageError:
      std::cerr << UsageErrorLine(command.usage_error) << '\n';
      return 2;
    case CliAction::kCheck:
      // Cards as numbers only: no Qt, no display.
      return RunCheck(command.check, std::cin, std::cout, std::cerr);
    case CliAction::kRun:
      break;
  }
  PrepareQtEnvironment();
  // Qt sees only the program's name: every argument has been read above, and
  // none may be taken for one of Qt's own options.
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  return Run(command.options);
}
