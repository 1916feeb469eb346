// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The built cartelle-cli run as a user would run it, its PDF files read back
// with poppler.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli_test_support.h"
#include "support/pdf_reader.h"
#include "support/printed_cards.h"

namespace cartelle::testing {
namespace {

using pdf_test::CardsOnPage;
using pdf_test::ExpectCardPages;
using pdf_test::PageImage;
using pdf_test::PdfPage;
using pdf_test::PdfWord;
using pdf_test::PrintedCard;
using pdf_test::ReadPdfText;
using pdf_test::RenderPdfPage;

constexpr char kAccentedHeader[] = "Tombolata di Natale – è più bella";

ProgramResult RunCli(const std::vector<std::string>& args) {
  return RunProgram(CARTELLE_CLI_PATH, args);
}

// Whether every pixel column of the page has a dark pixel within one unit of
// row `y`: a line drawn across the whole width there.
bool LineAcrossPage(const PageImage& page, int y) {
  for (int x = 0; x < std::min(page.width(), 2100); ++x) {
    if (page.DarkPixels(x, y - 1, x, y + 1) == 0) return false;
  }
  return true;
}

// Whether anything at all is drawn within two units of row `y`.
bool AnythingNearRow(const PageImage& page, int y) {
  return page.DarkPixels(0, y - 2, page.width() - 1, y + 2) > 0;
}

TEST(CliEndToEnd, SevenCardsFillThreeA4PagesAtTheirLayoutPositions) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run = RunCli({"--cards", "7", "--header", kAccentedHeader,
                                    "--cut-lines", "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "") << "a quiet success prints nothing";
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"});

  ExpectCardPages(ReadPdfText(pdf), {3, 3, 1}, 170, kAccentedHeader);

  const PageImage full = RenderPdfPage(pdf, 1);
  for (int y : {0, 990, 1980}) EXPECT_TRUE(LineAcrossPage(full, y)) << y;
  // The last page holds one card: one cut line on top, none below it.
  const PageImage last = RenderPdfPage(pdf, 3);
  EXPECT_TRUE(LineAcrossPage(last, 0));
  EXPECT_FALSE(AnythingNearRow(last, 990));
  EXPECT_FALSE(AnythingNearRow(last, 1980));
}

TEST(CliEndToEnd, OptionsReachTheFieldsAndNoCutLinesUnlessAsked) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--cards=3", "--offset=120", "--size=18", "--output=" + pdf});
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<PdfPage> pages = ReadPdfText(pdf);
  ExpectCardPages(pages, {3}, 120, "");
  ASSERT_EQ(pages.size(), 1u);
  std::vector<double> digit_widths;
  for (const PrintedCard& card : CardsOnPage(pages[0])) {
    for (const PdfWord& number : card.numbers) {
      digit_widths.push_back((number.right - number.left) / number.text.size());
    }
  }
  // A digit of the default face is half an em wide: 9 points at 18 points.
  // The median leaves out the few pairs that kerning narrows, such as "11".
  ASSERT_FALSE(digit_widths.empty());
  std::sort(digit_widths.begin(), digit_widths.end());
  EXPECT_NEAR(digit_widths[digit_widths.size() / 2], 9.0 * 254.0 / 72.0, 0.5);

  const PageImage page = RenderPdfPage(pdf, 1);
  for (int y : {0, 990, 1980}) EXPECT_FALSE(AnythingNearRow(page, y)) << y;
}

struct CountCase {
  std::string count;
  size_t cards;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << '"' << c.count << '"';
}

class CliCardCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(CliCardCount, MakesTheCardsTheFieldWould) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--cards", GetParam().count, "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  size_t cards = 0;
  for (const PdfPage& page : ReadPdfText(pdf))
    cards += CardsOnPage(page).size();
  EXPECT_EQ(cards, GetParam().cards);
}

INSTANTIATE_TEST_SUITE_P(Counts, CliCardCount,
                         ::testing::Values(CountCase{"2,5", 2},
                                           CountCase{"3.5", 3},
                                           CountCase{"1", 1},
                                           CountCase{" 4abc", 4}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A run that fails, for any reason, gets one line and the right status, and
// leaves the PDF and the register that were there byte-identical, with
// nothing new beside them. {dir}, {out} and {reg} stand for a fresh folder,
// the PDF file and the register in it, and {dir}/collegamento.pdf is a link
// to the PDF. The parser's own refusals are tested one by one in
// cli_options_test.cc; here each kind of failure is run once end to end.
struct BadInputCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string message_part;  // the stderr line names what to correct
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class CliBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(CliBadInput, ReportsOneLineAndLeavesEveryFileAlone) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const std::string reg = dir.path() + "/registro.csv";
  const std::string old_pdf = "%PDF-1.4 un file di prima\n";
  const std::string old_register = "cartella,serie,riga1,riga2,riga3\r\n";
  WriteFile(out, old_pdf);
  WriteFile(reg, old_register);
  ASSERT_EQ(symlink("cartelle.pdf", (dir.path() + "/collegamento.pdf").c_str()),
            0);
  const std::vector<std::string> entries = dir.Entries();

  const ProgramResult run = RunCli(
      WithValues(GetParam().args,
                 {{"{out}", out}, {"{reg}", reg}, {"{dir}", dir.path()}}));
  ExpectOneErrorLine(run, GetParam().status, GetParam().message_part);
  EXPECT_EQ(ReadFile(out), old_pdf);
  EXPECT_EQ(ReadFile(reg), old_register);
  EXPECT_EQ(dir.Entries(), entries) << "no temporary file may be left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadInput,
    ::testing::Values(
        // A usage error, its value echoed escaped; and cut short.
        BadInputCase{"ControlCharactersInAValue",
                     {"--cards", "\x1b[2J\n0\u202e", "--output", "{out}"},
                     2,
                     "\"\\x1b[2J\\n0\\u202e\""},
        BadInputCase{"VeryLongValue",
                     {"--cards", std::string(5000, '0'), "--output", "{out}"},
                     2,
                     std::string(70, '0') + "…\" non fa"},
        // The last serial of a night's serie past the bound, with a register.
        BadInputCase{"LastSerialBeyond32Bits",
                     {"--series", "1", "--register", "{reg}", "--first",
                      "2147483643", "--output", "{out}"},
                     2,
                     "2147483648"},
        // The register would cover the cards: refused before anything opens.
        BadInputCase{"RegisterIsALinkToTheOutput",
                     {"--series", "1", "--register", "{dir}/collegamento.pdf",
                      "--output", "{out}"},
                     2,
                     "--register"},
        // A field that overflows at the first card, and at the third, once
        // half a register is written.
        BadInputCase{"SizeOverflowWithARegister",
                     {"--series", "2", "--size", "1e12", "--register", "{reg}",
                      "--output", "{out}"},
                     1,
                     "--size"},
        // Cards 1 and 2 fit below the 32-bit limit; the third card's rows do
        // not.
        BadInputCase{
            "OffsetOverflowAtTheThirdCard",
            {"--cards", "7", "--offset", "2147481647", "--output", "{out}"},
            1,
            "--offset"},
        BadInputCase{"OffsetOverflowMidRunWithARegister",
                     {"--series", "1", "--offset", "2147481647", "--register",
                      "{reg}", "--output", "{out}"},
                     1,
                     "--offset"},
        // Destinations that cannot take the run, named escaped; the register
        // stays when the PDF cannot be written, and the PDF when the register
        // cannot.
        BadInputCase{"ControlCharactersInAPath",
                     {"--cards", "3", "--output", "{dir}/x\x1b]0;y\a\n/c.pdf"},
                     1,
                     "x\\x1b]0;y\\x07\\n/c.pdf: cartella inesistente"},
        BadInputCase{"OutputInAMissingFolderWithARegister",
                     {"--series", "1", "--register", "{reg}", "--output",
                      "{dir}/manca/c.pdf"},
                     1,
                     "manca"},
        BadInputCase{"RegisterInAMissingFolder",
                     {"--series", "1", "--register", "{dir}/manca/r.csv",
                      "--output", "{out}"},
                     1,
                     "manca"},
        BadInputCase{
            "RegisterIsAFolder",
            {"--series", "1", "--register", "{dir}", "--output", "{out}"},
            1,
            "è una cartella"},
        // A run of a million cards that failed only at its end would take
        // minutes, far past the test's time limit.
        BadInputCase{"NameTooLong",
                     {"--cards", "1000000", "--output",
                      "{dir}/" + std::string(NAME_MAX + 1, 'n')},
                     1,
                     "nome troppo lungo"},
        BadInputCase{"PathTooLong",
                     {"--cards", "1000000", "--output",
                      [] {
                        std::string path = "{dir}";
                        while (path.size() <= PATH_MAX) path += "/a";
                        return path;
                      }()},
                     1,
                     "nome troppo lungo"},
        BadInputCase{"UnknownPrinter",
                     {"--cards", "3", "--printer", "coda-che-non-esiste"},
                     1,
                     "coda-che-non-esiste"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) {
      return info.param.name;
    });

// --help speaks English under an English locale or LANGUAGE, Italian under
// any other and with none.
TEST(CliEndToEnd, HelpIsInTheLocalesLanguage) {
  const auto help = [](std::vector<std::string> variables) {
    std::vector<std::string> args = {"-u", "LANGUAGE",    "-u", "LC_ALL",
                                     "-u", "LC_MESSAGES", "-u", "LANG"};
    args.insert(args.end(), variables.begin(), variables.end());
    args.insert(args.end(), {CARTELLE_CLI_PATH, "--help"});
    const ProgramResult run = RunProgram("env", args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.substr(0, run.out.find(' '));
  };
  EXPECT_EQ(help({"LANG=en_GB.UTF-8"}), "Usage:");
  EXPECT_EQ(help({"LANG=it_IT.UTF-8", "LANGUAGE=en"}), "Usage:");
  EXPECT_EQ(help({"LANG=it_IT.UTF-8"}), "Uso:");
  EXPECT_EQ(help({}), "Uso:");
}

// A fault is said in the locale's language: one line, in English under an
// English locale and byte for byte the Italian one under an Italian one,
// with the same status and nothing written either way. {dir} is a fresh
// folder holding the PDF {out}, the register {reg}, a logo that names a file
// outside itself and a layout with a card too large.
struct LanguageCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string italian;
  std::string english;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class CliLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CliLanguage, AFaultIsOneLineInTheLocalesLanguage) {
  TempDir dir;
  const std::string out = dir.path() + "/cartelle.pdf";
  const std::string reg = dir.path() + "/registro.csv";
  const std::string old_pdf = "%PDF-1.4 un file di prima\n";
  WriteFile(out, old_pdf);
  WriteFile(reg, "cartella,serie,riga1,riga2,riga3\r\n");
  WriteFile(dir.path() + "/logo.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\">"
            "<image href=\"/etc/passwd\"/></svg>");
  WriteFile(dir.path() + "/grande.impaginazione", "carta A4\ncartella 0 0 9\n");
  const std::vector<std::string> entries = dir.Entries();
  const std::vector<std::pair<std::string, std::string>> values = {
      {"{out}", out}, {"{reg}", reg}, {"{dir}", dir.path()}};
  for (const auto& [lang, line] :
       {std::pair{"LANG=it_IT.UTF-8", GetParam().italian},
        std::pair{"LANG=en_GB.UTF-8", GetParam().english}}) {
    std::vector<std::string> args = {
        "-u", "LANGUAGE",    "-u", "LC_ALL",
        "-u", "LC_MESSAGES", lang, CARTELLE_CLI_PATH};
    for (const std::string& arg : WithValues(GetParam().args, values)) {
      args.push_back(arg);
    }
    const ProgramResult run = RunProgram("env", args);
    EXPECT_EQ(run.status, GetParam().status) << lang << ": " << run.err;
    EXPECT_EQ(run.out, "") << lang;
    EXPECT_EQ(run.err, WithValues({line}, values).front() + "\n") << lang;
    EXPECT_EQ(ReadFile(out), old_pdf) << lang;
    EXPECT_EQ(dir.Entries(), entries) << lang;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliLanguage,
    ::testing::Values(
        LanguageCase{
            "BadOptionValue",
            {"--cards", "abc", "--output", "{out}"},
            2,
            "cartelle-cli: errore: --cards \"abc\" non fa nessuna cartella: "
            "serve un numero da 1 in su. Vedere cartelle-cli --help.",
            "cartelle-cli: error: --cards \"abc\" makes no ticket: a number "
            "from 1 up is needed. See cartelle-cli --help."},
        // The option that set the field is named, in the sentence's
        // language.
        LanguageCase{"FieldTooLarge",
                     {"--cards", "3", "--size", "1e12", "--output", "{out}"},
                     1,
                     "cartelle-cli: errore in --size: La dimensione dei numeri "
                     "«1e12» è troppo grande. Scrivere un numero di punti, per "
                     "esempio 24.",
                     "cartelle-cli: error in --size: The number size «1e12» is "
                     "too large. Enter a number of points, for example 24."},
        // A sentence with a piece of its own, the reference found.
        LanguageCase{
            "RefusedLogo",
            {"--cards", "3", "--logo", "{dir}/logo.svg", "--output", "{out}"},
            1,
            "cartelle-cli: errore: Il logo \"{dir}/logo.svg\" non viene "
            "stampato: contiene l'immagine \"/etc/passwd\", e un logo deve "
            "disegnare solo se stesso (le immagini vanno incorporate come "
            "data:).",
            "cartelle-cli: error: The logo \"{dir}/logo.svg\" is not printed: "
            "it contains the image \"/etc/passwd\", and a logo must draw only "
            "itself (images go embedded as data:)."},
        // The layout file's line, its fault said in the frame's language.
        LanguageCase{"BadLayoutFile",
                     {"--cards", "3", "--layout", "{dir}/grande.impaginazione",
                      "--output", "{out}"},
                     1,
                     "cartelle-cli: errore: Impaginazione "
                     "\"{dir}/grande.impaginazione\", riga 2: \"9\" non è una "
                     "scala da 0.1 a 4 (1 è la cartella classica).",
                     "cartelle-cli: error: Layout "
                     "\"{dir}/grande.impaginazione\", line 2: \"9\" is not a "
                     "scale from 0.1 to 4 (1 is the classic ticket)."},
        LanguageCase{
            "CheckWithABadSold",
            {"--check", "{reg}", "--drawn", "1", "--sold", "x"},
            2,
            "cartelle-cli: errore: --sold: le cartelle vendute \"x\" non sono "
            "un numero di cartella né un intervallo come 1-60. Vedere "
            "cartelle-cli --help.",
            "cartelle-cli: error: --sold: the tickets sold \"x\" are neither a "
            "ticket number nor a range like 1-60. See cartelle-cli --help."},
        LanguageCase{
            "CheckWithASoldOfNoTicket",
            {"--check", "{reg}", "--drawn", "1", "--sold", ", ,"},
            2,
            "cartelle-cli: errore: --sold \", ,\" non nomina nessuna "
            "cartella: scrivi le cartelle vendute, come 1-60, 73. Vedere "
            "cartelle-cli --help.",
            "cartelle-cli: error: --sold \", ,\" names no ticket: write the "
            "tickets sold, such as 1-60, 73. See cartelle-cli --help."},
        // The prize ids stay as the option takes them.
        LanguageCase{
            "ClaimOfAnUnknownPrize",
            {"--check", "{reg}", "--drawn", "1", "--claim", "5", "--prize",
             "bingo"},
            2,
            "cartelle-cli: errore: --prize \"bingo\" non è un premio della "
            "tombola: ambo, terno, quaterna, cinquina, tombola o tombolino. "
            "Vedere cartelle-cli --help.",
            "cartelle-cli: error: --prize \"bingo\" is not a prize of "
            "tombola: ambo, terno, quaterna, cinquina, tombola or tombolino. "
            "See cartelle-cli --help."}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
      return info.param.name;
    });

TEST(CliEndToEnd, HelpAndVersionGoToStandardOutput) {
  const ProgramResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--cards"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const ProgramResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("cartelle-cli", 0), 0u);

  // Text that cannot be written is a failure, said on standard error.
  for (const char* option : {"--help", "--version"}) {
    const ProgramResult full = RunProgram(
        "sh",
        {"-c", "exec \"$0\" \"$1\" > /dev/full", CARTELLE_CLI_PATH, option});
    ExpectOneErrorLine(full, 1, "standard output");
  }
}

TEST(CliEndToEnd, VerboseSaysWhatWasWritten) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--cards", "4", "--verbose", "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "cartelle-cli: 4 cartelle su 2 pagine scritte in " + pdf + "\n");
  // In English, with a warning before it.
  const ProgramResult english =
      RunProgram("env", {"-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES",
                         "LANG=en_GB.UTF-8", CARTELLE_CLI_PATH, "--cards", "1",
                         "--size", "0", "--verbose", "--output", pdf});
  ASSERT_EQ(english.status, 0) << english.err;
  EXPECT_EQ(english.err,
            "cartelle-cli: warning: with --size \"0\" the numbers cannot be "
            "seen; the print is the one the window would make.\n"
            "cartelle-cli: 1 ticket on 1 page written to " +
                pdf + "\n");
}

// ---- Hostile surroundings: special files, planted links, displays, signals.

// A run of the built program with its own environment and signal
// dispositions, left to run while the test watches its files.
class Spawned {
 public:
  Spawned(const std::vector<std::string>& args,
          const std::vector<std::string>& environment,
          const std::vector<int>& ignored_signals = {}) {
    const std::string out = capture_.path() + "/out";
    const std::string err = capture_.path() + "/err";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(in, STDIN_FILENO);
      dup2(out_fd, STDOUT_FILENO);
      dup2(err_fd, STDERR_FILENO);
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                               "XDG_RUNTIME_DIR"}) {
        unsetenv(name);
      }
      for (const std::string& entry : environment) {
        const size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(),
               entry.substr(equals + 1).c_str(), 1);
      }
      for (int signal : ignored_signals) ::signal(signal, SIG_IGN);
      std::vector<char*> argv{const_cast<char*>(CARTELLE_CLI_PATH)};
      for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
      }
      argv.push_back(nullptr);
      execv(CARTELLE_CLI_PATH, argv.data());
      _exit(127);
    }
  }

  ~Spawned() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Running() {
    if (exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !exited_;
  }

  void Signal(int signal) { kill(pid_, signal); }

  // How many files the program holds open in `folder`: one once its job
  // has begun. They may have no name there yet.
  int FilesOpenIn(const TempDir& folder) const {
    const std::string fds = "/proc/" + std::to_string(pid_) + "/fd";
    std::error_code error;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
      const std::string target =
          std::filesystem::read_symlink(entry.path(), error).string();
      if (target.rfind(folder.path() + "/", 0) == 0) ++count;
    }
    return count;
  }

  // The exit status, waiting two minutes at most; -2 when the program hung
  // and had to be killed.
  int Wait() {
    if (!WaitUntil([this] { return !Running(); }, std::chrono::minutes(2))) {
      return -2;
    }
    return status_;
  }

  std::string Out() const { return ReadFile(capture_.path() + "/out"); }
  std::string Err() const { return ReadFile(capture_.path() + "/err"); }

  // Polls `done` until it holds or `limit` has passed: the wait for a marker
  // the program leaves, never a measure of its speed.
  template <typename Done>
  static bool WaitUntil(
      Done done, std::chrono::milliseconds limit = std::chrono::minutes(1)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  TempDir capture_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

bool EndsAsAPdf(const std::string& content) {
  return content.rfind("%PDF-", 0) == 0 &&
         content.find("%%EOF", content.size() - 8) != std::string::npos;
}

// What lies at a path, to show that a refused run changed nothing there.
struct Node {
  mode_t mode = 0;
  ino_t inode = 0;
  dev_t device = 0;
  bool operator==(const Node&) const = default;
};

Node NodeAt(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return {};
  return {info.st_mode, info.st_ino, info.st_rdev};
}

struct SpecialPathCase {
  std::string name;
  // Makes the special file at the path; returns "" or why it cannot.
  std::function<std::string(const std::string&)> make;
  std::string reason;
};

void PrintTo(const SpecialPathCase& c, std::ostream* os) { *os << c.name; }

class CliSpecialPath : public ::testing::TestWithParam<SpecialPathCase> {};

TEST_P(CliSpecialPath, IsRefusedBeforeTheRunAndLeftAsItWas) {
  TempDir dir;
  const std::string path = dir.path() + "/cartelle.pdf";
  if (const std::string why = GetParam().make(path); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const Node before = NodeAt(path);
  const std::vector<std::string> entries = dir.Entries();

  const ProgramResult run = RunCli({"--cards", "3", "--output", path});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
  EXPECT_EQ(NodeAt(path), before);
  EXPECT_EQ(dir.Entries(), entries);
}

std::string MakeNode(const std::string& path, mode_t mode, dev_t device) {
  if (mknod(path.c_str(), mode, device) == 0) return "";
  return "mknod " + path + " failed: " + std::strerror(errno);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSpecialPath,
    ::testing::Values(
        SpecialPathCase{"Fifo",
                        [](const std::string& path) {
                          return MakeNode(path, S_IFIFO | 0666, 0);
                        },
                        "FIFO"},
        SpecialPathCase{"DeviceNode",
                        [](const std::string& path) {
                          // The null device, as /dev/null is.
                          return MakeNode(path, S_IFCHR | 0666, makedev(1, 3));
                        },
                        "dispositivo"},
        SpecialPathCase{"Socket",
                        [](const std::string& path) {
                          return MakeNode(path, S_IFSOCK | 0666, 0);
                        },
                        "socket"},
        SpecialPathCase{"Folder",
                        [](const std::string& path) {
                          return mkdir(path.c_str(), 0755) == 0
                                     ? ""
                                     : "mkdir failed";
                        },
                        "è una cartella"},
        // Read-only for everyone, root included, though root may write it.
        SpecialPathCase{"ReadOnlyFile",
                        [](const std::string& path) {
                          WriteFile(path, "da non toccare\n");
                          return chmod(path.c_str(), 0444) == 0
                                     ? ""
                                     : "chmod failed";
                        },
                        "in sola lettura"},
        // Standard output as a name: here a link, through /proc, to the
        // test's capture file, which the run must not replace.
        SpecialPathCase{"DevStdout",
                        [](const std::string& path) {
                          return symlink("/dev/stdout", path.c_str()) == 0
                                     ? ""
                                     : "symlink failed";
                        },
                        "file speciale"}),
    [](const ::testing::TestParamInfo<SpecialPathCase>& info) {
      return info.param.name;
    });

TEST(CliEndToEnd, DashStreamsThePdfToStandardOutput) {
  TempDir dir;
  const ProgramResult run = RunCli({"--cards", "4", "--output", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(EndsAsAPdf(run.out));
  const std::string pdf = dir.path() + "/letto.pdf";
  WriteFile(pdf, run.out);
  ExpectCardPages(ReadPdfText(pdf), {3, 1}, 170, "");
}

// A PDF is no text for a terminal: there "-" is refused. script(1), of the
// essential bsdutils, gives the run a terminal as its standard output.
TEST(CliEndToEnd, DashRefusesATerminal) {
  const ProgramResult run = RunProgram(
      "script",
      {"-qec", std::string(CARTELLE_CLI_PATH) + " --cards 1 --output -",
       "/dev/null"});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("standard output è un terminale"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("%PDF"), std::string::npos);
}

// Links planted where the kernel's protected_symlinks rule would not follow
// them, and links it would follow, as root runs the tests. `nobody` owns the
// links marked so; the folders: sticky (mode 1777), secret (700, holding
// important.conf), plain (755).
struct PlantedLink {
  std::string at;      // in the test's folder
  std::string target;  // the link's text; "" plants a regular file
  bool nobodys;        // owned by nobody, else by the runner
};

struct LinkCase {
  std::string name;
  std::vector<PlantedLink> links;
  std::string output;  // in the test's folder
  bool followed;       // important.conf becomes the PDF
  std::string reason;  // when refused
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class CliPlantedLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(CliPlantedLink, IsFollowedOnlyWhereTheKernelRuleWould) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) {
    GTEST_SKIP() << "Needs root and the user nobody to own a planted link.";
  }
  TempDir dir;
  const std::string root = dir.path();
  ASSERT_EQ(mkdir((root + "/sticky").c_str(), 0), 0);
  ASSERT_EQ(chmod((root + "/sticky").c_str(), 01777), 0);
  ASSERT_EQ(mkdir((root + "/secret").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((root + "/plain").c_str(), 0755), 0);
  const std::string important = root + "/secret/important.conf";
  const std::string old_content = "chiave = valore\n";
  WriteFile(important, old_content);
  const std::string planted_content = "di nobody\n";
  for (const PlantedLink& link : GetParam().links) {
    const std::string at = root + "/" + link.at;
    if (link.target.empty()) {
      WriteFile(at, planted_content);
    } else {
      ASSERT_EQ(symlink(link.target.c_str(), at.c_str()), 0) << at;
    }
    if (link.nobodys) {
      ASSERT_EQ(lchown(at.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
  }

  const ProgramResult run =
      RunCli({"--cards", "3", "--output", root + "/" + GetParam().output});
  if (GetParam().followed) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(EndsAsAPdf(ReadFile(important)));
  } else {
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(important), old_content);
  }
  // What was planted stays as it was, and no file is made anywhere else.
  std::set<std::string> planted = {important};
  for (const PlantedLink& link : GetParam().links) {
    const std::string at = root + "/" + link.at;
    planted.insert(at);
    std::error_code error;
    if (link.target.empty()) {
      EXPECT_EQ(ReadFile(at), planted_content);
    } else {
      EXPECT_EQ(std::filesystem::read_symlink(at, error), link.target);
    }
  }
  for (const char* folder : {"/secret", "/sticky", "/plain"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(root + folder)) {
      EXPECT_TRUE(planted.count(entry.path().string()))
          << "left behind: " << entry.path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliPlantedLink,
    ::testing::Values(
        LinkCase{"AnotherUsersLinkInAStickyFolder",
                 {{"sticky/cartelle.pdf", "../secret/important.conf", true}},
                 "sticky/cartelle.pdf",
                 false,
                 "collegamento simbolico di un altro utente"},
        LinkCase{"OwnLinkInAStickyFolder",
                 {{"sticky/cartelle.pdf", "../secret/important.conf", false}},
                 "sticky/cartelle.pdf",
                 true,
                 ""},
        LinkCase{"AnotherUsersLinkOutsideAStickyFolder",
                 {{"plain/cartelle.pdf", "../secret/important.conf", true}},
                 "plain/cartelle.pdf",
                 true,
                 ""},
        // The rule holds at every hop of a chain.
        LinkCase{"ChainThroughAnotherUsersLink",
                 {{"plain/cartelle.pdf", "../sticky/hop", false},
                  {"sticky/hop", "../secret/important.conf", true}},
                 "plain/cartelle.pdf",
                 false,
                 "collegamento simbolico di un altro utente"},
        // And for a link that stands for a folder on the way.
        LinkCase{"AnotherUsersLinkToAFolder",
                 {{"sticky/dentro", "../secret", true}},
                 "sticky/dentro/important.conf",
                 false,
                 "collegamento simbolico di un altro utente"},
        // Nor is another user's file there replaced.
        LinkCase{"AnotherUsersFileInAStickyFolder",
                 {{"sticky/cartelle.pdf", "", true}},
                 "sticky/cartelle.pdf",
                 false,
                 "file di un altro utente"},
        // A link to nothing would make a file outside the folder named.
        LinkCase{"DanglingLink",
                 {{"sticky/cartelle.pdf", "../secret/nuovo.pdf", false}},
                 "sticky/cartelle.pdf",
                 false,
                 "non porta a nessun file"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
      return info.param.name;
    });

// A listening socket that never answers, as a hung X server would be.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    for (display_ = 50; display_ < 100; ++display_) {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(6000 + display_));
      if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
          0) {
        listen(fd_, 16);
        return;
      }
    }
    display_ = -1;
  }
  ~SilentServer() { close(fd_); }
  int display() const { return display_; }  // -1 when no port was free

 private:
  int fd_;
  int display_;
};

TEST(CliEndToEnd, NeverConnectsToADisplay) {
  const SilentServer silent;
  std::vector<std::vector<std::string>> environments = {
      {"DISPLAY=:99"},
      {"WAYLAND_DISPLAY=wayland-99", "QT_QPA_PLATFORM=wayland"},
      {"DISPLAY=:99", "QT_QPA_PLATFORM=xcb"},
      {"DISPLAY=:99", "QT_QPA_GENERIC_PLUGINS=evdevmouse",
       "QT_QPA_PLATFORMTHEME=gtk3"},
  };
  if (silent.display() >= 0) {
    environments.push_back(
        {"DISPLAY=127.0.0.1:" + std::to_string(silent.display()),
         "QT_QPA_PLATFORM=xcb"});
  }
  for (const std::vector<std::string>& environment : environments) {
    SCOPED_TRACE(environment.back());
    TempDir dir;
    const std::string pdf = dir.path() + "/cartelle.pdf";
    Spawned run({"--cards", "3", "--output", pdf}, environment);
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    EXPECT_EQ(run.Err(), "");
    EXPECT_TRUE(EndsAsAPdf(ReadFile(pdf)));
  }
}

// Qt makes the runtime folder it is given when it is missing, and warns in
// English when it is not private: the run passes on only a private one.
TEST(CliEndToEnd, TakesOnlyAPrivateRuntimeFolder) {
  TempDir dir;
  const std::string missing = dir.path() + "/missing/runtime";
  const std::string open_folder = dir.path() + "/open";
  ASSERT_EQ(mkdir(open_folder.c_str(), 0755), 0);
  for (const std::string& runtime :
       {missing, open_folder, std::string("/tmp")}) {
    SCOPED_TRACE(runtime);
    const std::string pdf = dir.path() + "/cartelle.pdf";
    Spawned run({"--cards", "3", "--output", pdf},
                {"XDG_RUNTIME_DIR=" + runtime});
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    EXPECT_EQ(run.Err(), "");
    EXPECT_TRUE(EndsAsAPdf(ReadFile(pdf)));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing"));
}

// An interrupted run leaves the old file as it was, and its status tells
// which signal stopped it, as a shell reports a process the signal killed.
TEST(CliEndToEnd, InterruptedRunLeavesTheOutputAloneAndNamesTheSignal) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [signal, status] : cases) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    const std::string pdf = dir.path() + "/cartelle.pdf";
    const std::string old_content = "%PDF-1.4 un file di prima\n";
    WriteFile(pdf, old_content);
    // Far more cards than are made before the signal comes.
    Spawned run({"--cards", "1000000", "--output", pdf}, {});
    ASSERT_TRUE(Spawned::WaitUntil([&] { return run.FilesOpenIn(dir) > 0; }));
    run.Signal(signal);
    EXPECT_EQ(run.Wait(), status) << run.Err();
    EXPECT_NE(run.Err().find("interrotto"), std::string::npos) << run.Err();
    EXPECT_EQ(ReadFile(pdf), old_content);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"});
  }
}

// nohup and trap '' leave a signal ignored; the run must not take it back.
TEST(CliEndToEnd, InheritedIgnoredSignalsStayIgnored) {
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    const std::string pdf = dir.path() + "/cartelle.pdf";
    // Long enough to be still running when the signal comes.
    Spawned run({"--cards", "10000", "--output", pdf}, {}, {signal});
    ASSERT_TRUE(Spawned::WaitUntil([&] { return run.FilesOpenIn(dir) > 0; }));
    run.Signal(signal);
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    EXPECT_EQ(run.Err(), "");
    EXPECT_TRUE(EndsAsAPdf(ReadFile(pdf)));
  }
}

// libfaketime from the faketime package, which scripts/setup.sh installs.
std::string FakeTimeLibrary() {
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib")) {
    const std::filesystem::path library =
        entry.path() / "faketime/libfaketime.so.1";
    std::error_code error;
    if (std::filesystem::exists(library, error)) return library.string();
  }
  return "";
}

// Under a clock that stands still just below a whole second the generator
// discards values for a long time, and one card takes many seconds: the
// first Ctrl-C waits for it, a second signal ends the process at once.
TEST(CliEndToEnd, SecondInterruptEndsTheRunAtOnce) {
  const std::string faketime = FakeTimeLibrary();
  if (faketime.empty()) GTEST_SKIP() << "libfaketime is not installed.";
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const std::string old_content = "%PDF-1.4 un file di prima\n";
  WriteFile(pdf, old_content);
  Spawned run(
      {"--cards", "3", "--output", pdf},
      {"LD_PRELOAD=" + faketime, "FAKETIME=2026-12-24 00:00:00.9999999"});
  ASSERT_TRUE(Spawned::WaitUntil([&] { return run.FilesOpenIn(dir) > 0; }));
  run.Signal(SIGINT);
  ASSERT_TRUE(Spawned::WaitUntil(
      [&] { return run.Err().find("interruzione") != std::string::npos; }));
  ASSERT_TRUE(run.Running()) << "the first card ended too soon: " << run.Err();
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(), 143) << run.Err();
  EXPECT_NE(run.Err().find("interrotto subito"), std::string::npos)
      << run.Err();
  EXPECT_EQ(ReadFile(pdf), old_content);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"});
}

// Until they take their places the new files have no names, so that even a
// run killed outright leaves nothing behind.
TEST(CliEndToEnd, KilledRunLeavesTheOldFilesAndNothingElse) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const std::string register_path = dir.path() + "/registro.csv";
  WriteFile(pdf, "%PDF-1.4 di prima\n");
  WriteFile(register_path, "registro di prima\r\n");
  Spawned run(
      {"--series", "20000", "--output", pdf, "--register", register_path}, {});
  ASSERT_TRUE(Spawned::WaitUntil([&] { return run.FilesOpenIn(dir) == 2; }));
  run.Signal(SIGKILL);
  EXPECT_EQ(run.Wait(), -1);
  EXPECT_EQ(ReadFile(pdf), "%PDF-1.4 di prima\n");
  EXPECT_EQ(ReadFile(register_path), "registro di prima\r\n");
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"cartelle.pdf", "registro.csv"}));
}

TEST(CliEndToEnd, LongestNameIsWrittenThoughItsTemporaryNameIsLonger) {
  TempDir dir;
  const std::string name = std::string(NAME_MAX - 4, 'n') + ".pdf";
  const ProgramResult run =
      RunCli({"--cards", "3", "--output", dir.path() + "/" + name});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
}

// A small file system that fills up half way: the write that fails stops
// the run, and the old file stays.
TEST(CliEndToEnd, FullDiskStopsTheRunAndKeepsTheOldFile) {
  TempDir dir;
  if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "Cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{dir.path()};
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const std::string old_content = "%PDF-1.4 un file di prima\n";
  WriteFile(pdf, old_content);
  const ProgramResult run = RunCli({"--cards", "3000", "--output", pdf});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("disco pieno"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(ReadFile(pdf), old_content);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cartelle.pdf"});
}

// Under a file size limit (ulimit -f) the write that reaches it fails with
// its own reason, on a file and on standard output alike, instead of the
// process being killed by SIGXFSZ; the old file stays.
TEST(CliEndToEnd, FileSizeLimitStopsTheRunWithItsReason) {
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const std::string old_content = "%PDF-1.4 un file di prima\n";
  WriteFile(pdf, old_content);
  const std::string streamed = dir.path() + "/flusso.pdf";
  // 1024 blocks of 512 bytes, a third of the cards' 1.5 MB, and far above
  // what fontconfig may write to bring its cache up to date as it starts.
  const std::string limit = "ulimit -f 1024; exec \"$0\" --cards 3000 ";
  const ProgramResult to_file = RunProgram(
      "sh", {"-c", limit + "--output \"$1\"", CARTELLE_CLI_PATH, pdf});
  const ProgramResult to_stream = RunProgram(
      "sh", {"-c", limit + "--output - >\"$1\"", CARTELLE_CLI_PATH, streamed});
  for (const ProgramResult* run : {&to_file, &to_stream}) {
    EXPECT_EQ(run->status, 1) << run->err;
    EXPECT_NE(run->err.find(": supera il limite di dimensione dei file.\n"),
              std::string::npos)
        << run->err;
    EXPECT_EQ(run->err.find('\n'), run->err.size() - 1) << run->err;
  }
  EXPECT_EQ(ReadFile(pdf), old_content);
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"cartelle.pdf", "flusso.pdf"}));
}

// Values the window takes though its numbers then do not show, or show off
// the card: the run is the window's, with one warning.
TEST(CliEndToEnd, WarnsOfNumbersThatCannotBeSeen) {
  const std::vector<std::vector<std::string>> cases = {
      {"--size", "0"},     {"--size", "abc"},    {"--size", "-5"},
      {"--offset", "900"}, {"--offset", "-300"}, {"--size", "200"},
      {"--offset", "abc"}};
  for (const std::vector<std::string>& values : cases) {
    SCOPED_TRACE(values[0] + " " + values[1]);
    TempDir dir;
    const std::string pdf = dir.path() + "/cartelle.pdf";
    std::vector<std::string> args = {"--cards", "3", "--output", pdf};
    args.insert(args.end(), values.begin(), values.end());
    const ProgramResult run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("cartelle-cli: attenzione: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(values[0]), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ReadPdfText(pdf).size(), 1u);
  }
}

// A face that is not installed is named with the face that takes its place,
// the one the PDF then carries; an installed face, or the stand-in of the
// same widths that fontconfig binds to it (Liberation Serif for the default
// Times New Roman), is not worth a word.
TEST(CliEndToEnd, NamesTheFaceThatStandsInForAMissingFont) {
  const std::string prefix =
      "cartelle-cli: attenzione: il font \"Nessun Font Così\" non è "
      "installato: i numeri sono stampati in \"";
  TempDir dir;
  const std::string pdf = dir.path() + "/cartelle.pdf";
  const ProgramResult run =
      RunCli({"--cards", "1", "--font", "Nessun Font Così", "--output", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
  ASSERT_EQ(run.err.substr(run.err.size() - 3), "\".\n") << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  std::string used =
      run.err.substr(prefix.size(), run.err.size() - 3 - prefix.size());
  std::erase(used, ' ');  // "DejaVu Sans" is DejaVuSans in the PDF
  EXPECT_EQ(pdf_test::ReadPdfFonts(pdf), std::vector<std::string>{used})
      << run.err;

  for (const char* face : {"Times New Roman", "Liberation Serif", "dejavu sans",
                           "Sans", "serif", "Monospace"}) {
    SCOPED_TRACE(face);
    const ProgramResult quiet =
        RunCli({"--cards", "1", "--font", face, "--output", pdf});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
  }
}

// A header that runs into the serial is printed over it on every card: said
// once, and only where a serial is printed.
TEST(CliEndToEnd, WarnsOfAHeaderThatReachesTheSerial) {
  const std::string long_header =
      "Grande tombolata di beneficenza della parrocchia di San Michele";
  struct Case {
    std::vector<std::string> args;
    bool warns;
  };
  const std::vector<Case> cases = {
      {{"--series", "1", "--first", "2000000000", "--numbered", "--header",
        long_header},
       true},
      {{"--cards", "3", "--numbered", "--header",
        long_header + " Arcangelo e dei Santi"},
       true},
      {{"--cards", "3", "--header", long_header + " Arcangelo e dei Santi"},
       false},
      {{"--cards", "3", "--numbered", "--header", long_header}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDir dir;
    const std::string pdf = dir.path() + "/cartelle.pdf";
    std::vector<std::string> args = {"--output", pdf};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    if (c.warns) {
      EXPECT_EQ(run.err.rfind("cartelle-cli: attenzione: con --header ", 0), 0u)
          << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    } else {
      EXPECT_EQ(run.err, "");
    }
    EXPECT_GE(ReadPdfText(pdf).size(), 1u);
  }
}

}  // namespace
}  // namespace cartelle::testing
