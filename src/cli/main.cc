// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// cartelle-cli: makes one run of cards, as a click on "Genera" would, and
// streams its pages into a PDF file or to a printer queue; or checks who has
// won what on the cards of a register.

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/register_file.h"
#include "cards/series_generator.h"
#include "cards/system_sources.h"
#include "cli/check_command.h"
#include "cli/cli_options.h"
#include "common/field_reading.h"
#include "common/message.h"
#include "common/program_text.h"
#include "common/run_error.h"
#include "common/safe_file.h"
#include "common/shown_value.h"
#include "printing/board_sheet_layout.h"
#include "printing/card_sheet_layout.h"
#include "printing/card_text.h"
#include "printing/job_title.h"
#include "printing/layout_library.h"
#include "printing/night_run.h"
#include "printing/numbered_run.h"
#include "printing/print_run.h"
#include "printing/qt/logo_image.h"
#include "printing/qt/pdf_file_job.h"
#include "printing/qt/pdf_text_measure.h"
#include "printing/qt/printer_job.h"

namespace cartelle {
namespace {

// The status of a run ended by `signal`, as a shell reports a process that
// the signal killed: 130 for Ctrl-C (SIGINT), 143 for SIGTERM, 129 for SIGHUP.
constexpr int InterruptedStatus(int signal) { return 128 + signal; }

// The signal that interrupted the run, 0 while none has.
volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t progress_on_line = 0;  // a progress line is unfinished
// --check writes nothing but its answer, so it has nothing to finish: a
// signal ends it at once, even while it waits for a register to be read.
volatile sig_atomic_t ends_at_once = 0;
// The run has passed its last stop: its files are taking their places, and
// an interrupt no longer stops it.
volatile sig_atomic_t ending = 0;

// What the handler of an interrupt says, made in the language of the
// messages before any signal can come: the handler itself may only write.
struct InterruptLines {
  std::string ended;      // with nothing to finish
  std::string ended_now;  // at the second signal
  std::string finishing;  // past the last stop
  std::string stopping;   // at the first signal
};
const InterruptLines* interrupt_lines = nullptr;

void WriteError(const char* text) {
  // Only async-signal-safe calls here.
  size_t length = 0;
  while (text[length] != '\0') ++length;
  while (length > 0) {
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

// The first Ctrl-C or kill ends the run after the card being made, through
// the run's own way of stopping, so that the unfinished job is dropped like a
// failed one. A card can take long under a clock that stands still, so a
// second one ends the process at once, removing the temporary files first:
// what was at the destination stays as it was.
void OnInterrupt(int signal) {
  if (ends_at_once) {
    WriteError(interrupt_lines->ended.c_str());
    _exit(InterruptedStatus(signal));
  }
  if (interrupted) {
    SafeFile::RemoveTemporaryFiles();
    WriteError(interrupt_lines->ended_now.c_str());
    _exit(InterruptedStatus(signal));
  }
  interrupted = signal;
  if (progress_on_line) WriteError("\n");
  if (ending) {
    WriteError(interrupt_lines->finishing.c_str());
    return;
  }
  WriteError(interrupt_lines->stopping.c_str());
}

// A signal that came ignored (nohup, trap '') stays ignored: whoever started
// the run asked for that.
void StopOnInterrupt() {
  interrupt_lines = new InterruptLines{
      Message("{}: interrotto.", kCliName) + '\n',
      Message("{}: interrotto subito, il lavoro non finito è scartato.",
              kCliName) +
          '\n',
      Message("{}: interruzione a lavoro finito: i file prendono il loro "
              "posto.",
              kCliName) +
          '\n',
      Message("{}: interruzione: si ferma dopo la cartella in corso (di nuovo "
              "per uscire subito).",
              kCliName) +
          '\n'};
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // The run looks at the flag after every card; no call needs to fail with
  // EINTR for it to notice.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) == 0 &&
        inherited.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(signal, &action, nullptr);
  }
  // A reader that goes away (--output - | head), or a file that reaches the
  // size limit (ulimit -f), is a failed write with its reason, and the run
  // ends through its own frame, leaving no spool behind.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Qt needs a platform even to lay out text, and the batch command shows
// nothing: it always takes the offscreen one, whatever the environment names,
// so that no display, working, hung or absent, can stop or stall a run. Qt
// also wants a private runtime directory and warns on standard error when
// XDG_RUNTIME_DIR names none, and it makes the folder named there, anywhere,
// when it is missing: only a private folder of the runner's is passed on.
bool IsPrivateFolder(const char* path, uid_t uid) {
  struct stat info {};
  return path != nullptr && lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == uid && (info.st_mode & 0777) == 0700;
}

void PrepareQtEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The offscreen platform would still open the X display for OpenGL.
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
  // Nor may a theme or input plugin of the desktop reach for one.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME",
                           "QT_QPA_GENERIC_PLUGINS"}) {
    unsetenv(name);
  }
  const uid_t uid = getuid();
  if (!IsPrivateFolder(std::getenv("XDG_RUNTIME_DIR"), uid)) {
    const std::string dir = "/tmp/cartelle-cli-runtime-" + std::to_string(uid);
    mkdir(dir.c_str(), 0700);
    if (IsPrivateFolder(dir.c_str(), uid)) {
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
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
    if (interrupted && !ending) return false;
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
    progress_on_line = 0;
  }

 private:
  void Show(int64_t cards_made) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.0f",
                  100.0 * static_cast<double>(cards_made) / total_);
    const std::string line = Message(
        "{}: {} di {} cartelle ({}%)", kCliName, std::to_string(cards_made),
        std::to_string(static_cast<long long>(total_)), percent);
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    shown_ = true;
    progress_on_line = 1;
  }

  bool enabled_;
  bool shown_ = false;
  double total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_shown_;
};

// The last stop of a run, as its job ends: past it, the run completes.
bool MayEnd() {
  if (interrupted) return false;
  ending = 1;
  return true;
}

std::unique_ptr<PdfFileJob> MakeJob(const CliOptions& options) {
  if (options.destination == Destination::kPdfFile &&
      options.output_path == kStandardStream) {
    return std::make_unique<PdfFileJob>(PdfFileJob::StandardOutput{});
  }
  if (options.destination == Destination::kPdfFile) {
    return std::make_unique<PdfFileJob>(options.output_path);
  }
  return std::make_unique<PrinterJob>(options.printer_name);
}

std::string DoneLine(const CliOptions& options, const SheetLayout& layout,
                     double cards) {
  const auto count = static_cast<long long>(cards);
  const auto pages =
      static_cast<long long>(layout.SheetsFor(static_cast<int64_t>(cards)));
  const std::string count_text = std::to_string(count);
  const std::string pages_text = std::to_string(pages);
  // What was made, and its participle in Italian, which agrees with it:
  // tabellone, cartella, cartelle.
  enum { kBoard, kOneCard, kCards } made = kCards;
  std::string what;
  if (options.board) {
    made = kBoard;
    what = Message("tabellone su 2 pagine");
  } else if (count == 1) {
    made = kOneCard;
    what = pages == 1
               ? Message("{} cartella su {} pagina", count_text, pages_text)
               : Message("{} cartella su {} pagine", count_text, pages_text);
  } else {
    what = pages == 1
               ? Message("{} cartelle su {} pagina", count_text, pages_text)
               : Message("{} cartelle su {} pagine", count_text, pages_text);
  }
  std::string line;
  if (options.destination == Destination::kPrinter) {
    const std::string printer = ShownValue(options.printer_name);
    line = made == kBoard
               ? Message("{} inviato alla stampante {}", what, printer)
           : made == kOneCard
               ? Message("{} inviata alla stampante {}", what, printer)
               : Message("{} inviate alla stampante {}", what, printer);
  } else if (options.output_path == kStandardStream) {
    line = made == kBoard ? Message("{} scritto sullo standard output", what)
           : made == kOneCard
               ? Message("{} scritta sullo standard output", what)
               : Message("{} scritte sullo standard output", what);
  } else {
    const std::string file = ShownValue(options.output_path);
    line = made == kBoard     ? Message("{} scritto in {}", what, file)
           : made == kOneCard ? Message("{} scritta in {}", what, file)
                              : Message("{} scritte in {}", what, file);
  }
  if (!options.register_path.empty()) {
    line =
        Message("{}; registro in {}", line, ShownValue(options.register_path));
  }
  return std::string(kCliName) + ": " + line;
}

// Everything about the destination that can be known before the first card:
// a run of an hour must not fail at its end for a name that was too long.
void CheckDestination(const CliOptions& options) {
  if (!options.register_path.empty()) {
    SafeFile::CheckDestination(options.register_path);
  }
  if (options.destination == Destination::kPrinter) {
    PrinterJob::CheckQueue(options.printer_name);
    return;
  }
  if (options.output_path != kStandardStream) {
    SafeFile::CheckDestination(options.output_path);
    return;
  }
  struct stat info {};
  if (fstat(STDOUT_FILENO, &info) != 0) {
    throw RunError(
        Message("Lo standard output è chiuso: niente dove scrivere il PDF."));
  }
  if (isatty(STDOUT_FILENO) == 1) {
    throw RunError(
        Message("Lo standard output è un terminale: il PDF va rediretto in un "
                "file o in un programma (> cartelle.pdf, | lpr)."));
  }
}

// The cards' numbers, said aloud when they cannot be seen: a size that reads
// as zero or less, or a size and offset that put them outside the card's
// frame. The run stays as asked, and the warning says so.
std::string NumbersWarning(const FieldTexts& fields, double cards,
                           const SheetLayout& layout) {
  switch (NumbersOnCard(fields, static_cast<int64_t>(cards), layout)) {
    case NumbersSight::kSeen:
      return "";
    case NumbersSight::kUnseen:
      return Message(
          "con --size \"{}\" i numeri non si vedono; la stampa è quella che "
          "farebbe la finestra.",
          ShownValue(fields.size));
    case NumbersSight::kOutside:
      break;
  }
  return Message(
      "con --size \"{}\" e --offset \"{}\" i numeri escono dalla cartella; la "
      "stampa è quella che farebbe la finestra.",
      ShownValue(fields.size), ShownValue(fields.offset));
}

// A header that does not fit its band, on every card: on the classic layout
// one long enough to reach the serial is printed over it; on the others one
// still too wide at the smallest size runs out of the card. The widest
// serial is the last one's. The run stays as asked, but the user hears of it
// before the cards are cut.
std::string HeaderWarning(const CliOptions& options, const SheetLayout& layout,
                          const Logo* logo, TextMeasure& measure) {
  const std::string& header = options.fields.header;
  if (options.board || header.empty()) return "";
  if (!layout.fit_header && !options.numbered) return "";
  std::string serial;
  if (options.numbered) {
    const int64_t last = options.first_serial + CardsOfRun(options) - 1;
    const int64_t series =
        options.series > 0 ? options.first_series + options.series - 1 : 0;
    RegisterEntry widest{
        static_cast<uint32_t>(last), static_cast<uint32_t>(series), {}};
    // The cards of a register carry a check code after the serial.
    if (!options.register_path.empty()) {
      widest.code = ReadCardCode("WWWW-WWWW").value_or(kNoCardCode);
    }
    serial = SerialText(widest);
  }
  // The smallest card has the least room.
  const PagePlace* smallest = &layout.card_slots.front().place;
  for (const CardSlot& slot : layout.card_slots) {
    if (slot.place.scale < smallest->scale) smallest = &slot.place;
  }
  const int32_t left = logo != nullptr ? LogoRight(*logo) + card_sheet::kLogoGap
                                       : card_sheet::kHeaderLeft;
  if (FitHeader(measure, *smallest, layout.fit_header, left, header, serial)
          .fits) {
    return "";
  }
  const std::string shown = ShownValue(header, 40);
  if (!layout.fit_header) {
    return Message(
        "con --header \"{}\" l'intestazione arriva sul numero della cartella "
        "e lo copre.",
        shown);
  }
  return Message(
      "con --header \"{}\" l'intestazione non entra nella cartella nemmeno a "
      "6 punti ed esce dalla sua riga.",
      shown);
}

// Whether fontconfig takes `used` for `face` as firmly as `face` itself:
// the stand-ins its configuration binds to a face are the faces with the
// same widths (Liberation Serif for Times New Roman, Liberation Sans for
// Arial), while the families it only appends are general fallbacks.
bool IsStandIn(const std::string& face, const QString& used) {
  // The generic families ("Sans", "serif", "monospace") name no face of
  // their own: whichever face the system's configuration gives them is the
  // one asked for.
  static const char* const kGenericFamilies[] = {
      "sans",    "sans-serif", "serif", "mono", "monospace",
      "cursive", "fantasy",    "emoji", "math", "system-ui"};
  for (const char* generic : kGenericFamilies) {
    if (QString::fromStdString(face).compare(QLatin1String(generic),
                                             Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(face.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  bool stand_in = false;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0;
       !stand_in && FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value,
                                            &binding) == FcResultMatch;
       ++i) {
    stand_in = value.type == FcTypeString && binding != FcValueBindingWeak &&
               used.compare(
                   QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)),
                   Qt::CaseInsensitive) == 0;
  }
  FcPatternDestroy(pattern);
  return stand_in;
}

// A face that is not installed is replaced by whatever fontconfig finds
// nearest, which may look nothing like it ("Comic Sans MS" became a script
// face): the user hears which face the numbers are printed in. Needs the
// application, for Qt's font matching.
std::string FontWarning(const FieldTexts& fields) {
  QString used = QFontInfo(QFont(QString::fromStdString(fields.face))).family();
  // Qt names the foundry too where two provide the family ("Z003 [urw]").
  used.remove(QRegularExpression(QStringLiteral(R"( \[[^\]]*\]$)")));
  if (used.compare(QString::fromStdString(fields.face), Qt::CaseInsensitive) ==
          0 ||
      (!fields.face.empty() && IsStandIn(fields.face, used))) {
    return "";
  }
  const std::string shown_used = ShownValue(used.toStdString(), 60);
  if (fields.face.empty()) {
    return Message("--font è vuoto: i numeri sono stampati in \"{}\".",
                   shown_used);
  }
  return Message(
      "il font \"{}\" non è installato: i numeri sono stampati in \"{}\".",
      ShownValue(fields.face, 60), shown_used);
}

// Makes the run's cards and ends its job; kStopped when interrupted, with
// nothing committed. `from` and `held` are the register gone on from and
// its lock, with --append.
RunOutcome MakeCards(const CliOptions& options, const SheetLayout& layout,
                     const Logo* logo, TextMeasure& measure,
                     PrintComponent& job, Progress& progress,
                     std::optional<RegisterContinuation>& from,
                     RegisterLock* held) {
  FixedFieldSource fields(options.fields);
  const CardObserver observer = [&progress](int64_t made) {
    return progress.Report(made);
  };
  // The window's own run, where the window could have made it.
  if (options.series == 0 && !options.numbered && logo == nullptr &&
      layout == ClassicLayout()) {
    LocalClock clock;
    const CardGenerator generator(ProcessRandom(), clock);
    CardGrid grid;
    return PrintRun(fields, grid, generator, job, observer);
  }
  NightOrder order;
  order.loose = options.series == 0;
  order.cards = CardsOfRun(options);
  order.numbered = options.numbered;
  order.first_serial = options.first_serial;
  order.register_path = options.register_path;
  order.append = options.append;
  const NightLook look{&layout, options.fields, &measure, logo};
  if (from && held != nullptr) {
    NightRun run(order, ProcessRandom(), std::move(*from), *held);
    return run.Output(look, job, observer);
  }
  NightRun run(order, ProcessRandom());
  return run.Output(look, job, observer);
}

// The batch command's one frame that catches RunError. The unfinished job
// goes with the stack, never ended: a PDF file job then leaves the file that
// was there as it was, and so does an uncommitted register.
int Run(const CliOptions& options, char* program,
        std::optional<RegisterContinuation> from = {},
        RegisterLock* held = nullptr) {
  const auto cards = static_cast<double>(CardsOfRun(options));
  Progress progress(cards);
  SheetLayout layout = ClassicLayout();
  try {
    if (!options.layout.empty()) {
      std::vector<std::string> warnings;
      layout = FindLayout(options.layout, &warnings);
      for (const std::string& warning : warnings) {
        std::cerr << WarningLine(warning) << '\n';
      }
    }
    CheckDestination(options);
    const std::string warning =
        options.board ? "" : NumbersWarning(options.fields, cards, layout);
    if (!warning.empty()) std::cerr << WarningLine(warning) << '\n';
    PrepareQtEnvironment();
    // Qt sees only the program's name: every argument has been read, and
    // none may be taken for one of Qt's own options.
    int qt_argc = 1;
    char* qt_argv[] = {program, nullptr};
    QGuiApplication app(qt_argc, qt_argv);
    // The logo is read before the first card: a file that is missing or is
    // no image stops the run before anything is written.
    std::optional<Logo> logo;
    QImage logo_image;
    if (!options.logo_path.empty()) {
      logo_image = LoadLogoImage(options.logo_path);
      logo = Logo{options.logo_path, static_cast<double>(logo_image.width()) /
                                         logo_image.height()};
    }
    PdfTextMeasure measure;
    for (const std::string& late_warning :
         {options.board ? "" : FontWarning(options.fields),
          HeaderWarning(options, layout, logo ? &*logo : nullptr, measure)}) {
      if (!late_warning.empty()) {
        std::cerr << WarningLine(late_warning) << '\n';
      }
    }
    const std::unique_ptr<PdfFileJob> job = MakeJob(options);
    job->set_end_gate(MayEnd);
    // The very image that was checked: the file is not read again.
    if (logo) job->KeepImage(logo->image, logo_image);
    if (options.board) job->set_title(kBoardJobTitle);
    job->set_pdfa(options.pdfa);
    RunOutcome outcome = RunOutcome::kCompleted;
    if (options.board) {
      PrintBoard(*job, options.fields.header, layout.paper);
    } else {
      // Measured in the job's own fonts, each serial is shaped once.
      outcome = MakeCards(options, layout, logo ? &*logo : nullptr,
                          job->measure(), *job, progress, from, held);
    }
    if (outcome == RunOutcome::kStopped || job->stopped()) {
      progress.Finish(-1);
      std::cerr << Message("{}: interrotto, il lavoro non finito è scartato.",
                           kCliName)
                << '\n';
      return InterruptedStatus(interrupted);
    }
    progress.Finish(static_cast<int64_t>(cards));
    const auto* printer = dynamic_cast<const PrinterJob*>(job.get());
    if (printer != nullptr && printer->queue_paused()) {
      std::cerr << WarningLine(Message(
                       "la stampante {} è in pausa: il lavoro aspetta nella "
                       "sua coda.",
                       ShownValue(printer->queue())))
                << '\n';
    }
  } catch (const RunError& error) {
    progress.Finish(-1);
    std::cerr << RunErrorLine(error) << '\n';
    return 1;
  }
  if (options.verbose) {
    std::cerr << DoneLine(options, layout, cards) << '\n';
  }
  return 0;
}

}  // namespace
}  // namespace cartelle

int main(int argc, char** argv) {
  using namespace cartelle;
  SetMessageLanguage(ProcessLanguage());
  StopOnInterrupt();
  const ParsedCommand command =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.action) {
    case CliAction::kHelp:
    case CliAction::kVersion:
      return WriteProgramText(kCliName, command.action == CliAction::kHelp
                                            ? UsageText(ProcessLanguage())
                                            : VersionText(kCliName));
    case CliAction::kLayouts:
      try {
        std::vector<std::string> warnings;
        const std::vector<SheetLayout> layouts = AvailableLayouts(&warnings);
        for (const std::string& warning : warnings) {
          std::cerr << WarningLine(warning) << '\n';
        }
        return WriteProgramText(kCliName, LayoutListText(layouts));
      } catch (const RunError& error) {
        std::cerr << RunErrorLine(error) << '\n';
        return 1;
      }
    case CliAction::kUsageError:
      std::cerr << UsageErrorLine(command.usage_error) << '\n';
      return 2;
    case CliAction::kCheck:
      // Cards as numbers only: no Qt, no display.
      ends_at_once = 1;
      return RunCheck(command.check, STDIN_FILENO, std::cout, std::cerr);
    case CliAction::kRun:
      break;
  }
  if (RegisterNamesOutput(command.options)) {
    std::cerr << UsageErrorLine(
                     Message("--register e --output nominano lo stesso file: "
                             "il registro coprirebbe le cartelle."))
              << '\n';
    return 2;
  }
  CliOptions options = command.options;
  if (!options.append) return Run(options, argv[0]);
  // The register that a second batch goes on from must be there, and is
  // read once, under its folder's lock, held to the end of the run: a
  // second run on it waits, and never takes the same serials.
  std::optional<RegisterLock> lock;
  std::optional<RegisterContinuation> from;
  try {
    lock.emplace(options.register_path, [&options] {
      std::cerr << Message(
                       "{}: il registro {} è in uso da un'altra preparazione: "
                       "si aspetta che finisca.",
                       kCliName, ShownValue(options.register_path))
                << '\n';
    });
    from = RegisterContinuation::Read(options.register_path);
  } catch (const RunError& error) {
    std::cerr << RunErrorLine(error) << '\n';
    return 1;
  }
  if (const auto error = ContinueRegister(options, *from)) {
    std::cerr << UsageErrorLine(*error) << '\n';
    return 2;
  }
  return Run(options, argv[0], std::move(from), &*lock);
}
