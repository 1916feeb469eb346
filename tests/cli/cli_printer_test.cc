// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// cartelle-cli printing through a real CUPS queue whose driver (cups-pdf)
// writes each job as a PDF file, which is then read back. scripts/test starts
// the scheduler and adds the queue; where it could not, the test says so and
// is skipped.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "cli_test_support.h"
#include "support/pdf_reader.h"
#include "support/printed_cards.h"

namespace cartelle::testing {
namespace {

using pdf_test::CardsOnPage;
using pdf_test::ExpectCardLayout;
using pdf_test::PdfPage;
using pdf_test::PdfWord;
using pdf_test::PrintedCard;
using pdf_test::ReadPdfText;

namespace fs = std::filesystem;

std::set<fs::path> PdfFilesIn(const fs::path& dir) {
  std::set<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.path().extension() == ".pdf") files.insert(entry.path());
  }
  return files;
}

// cups-pdf writes a file while its job runs; one that pdfinfo reads whole is
// done.
bool IsCompletePdf(const fs::path& file) {
  return RunProgram("pdfinfo", {file.string()}).status == 0;
}

// The header of the first card in a complete PDF file, "" when there is none.
std::string FirstHeader(const std::vector<PdfPage>& pages) {
  if (pages.empty()) return "";
  const std::vector<PrintedCard> cards = CardsOnPage(pages[0]);
  return cards.empty() ? "" : cards[0].Header();
}

// Other test runs may print through the same queue at the same time, so each
// test marks its jobs with headers of its own and touches only those files.
class CliPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunProgram("lpstat", {"-r"}).out.find("scheduler is running") != 0) {
      GTEST_SKIP() << "No CUPS scheduler runs here: scripts/test starts one "
                      "when it can be root or use sudo.";
    }
    if (RunProgram("lpstat", {"-p", CARTELLE_TEST_PRINTER}).status != 0) {
      GTEST_SKIP() << "CUPS has no queue " CARTELLE_TEST_PRINTER
                      ": scripts/test adds it when it can be root or use sudo.";
    }
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    out_dir_ = fs::path(CARTELLE_TEST_PRINTER_DIR) / user->pw_name;
    before_ = PdfFilesIn(out_dir_);
  }

  void TearDown() override {
    for (const fs::path& file : mine_) fs::remove(file);
  }

  // `text` made unique to this process, in letters: digits in a header
  // would read back as card numbers. There is no "f" among them, since the
  // printer's driver chain sets "fi" and "fl" as ligatures, which then read
  // back as other characters.
  static std::string Marked(const std::string& text) {
    constexpr char kLetters[] = "abcdeghjkm";
    std::string mark;
    for (char digit : std::to_string(getpid())) mark += kLetters[digit - '0'];
    return text + " " + mark;
  }

  ProgramResult Print(const std::vector<std::string>& options) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--printer", CARTELLE_TEST_PRINTER});
    return RunProgram(CARTELLE_CLI_PATH, args);
  }

  // The complete files the queue has written since the test began, with
  // their pages; those with a header of `headers` are remembered as this
  // test's own.
  std::vector<std::pair<fs::path, std::vector<PdfPage>>> NewFiles(
      const std::set<std::string>& headers) {
    std::vector<std::pair<fs::path, std::vector<PdfPage>>> files;
    for (const fs::path& file : PdfFilesIn(out_dir_)) {
      if (before_.count(file) || !IsCompletePdf(file)) continue;
      std::vector<PdfPage> pages;
      try {
        pages = ReadPdfText(file.string());
      } catch (const std::runtime_error&) {
        continue;  // another test run has just removed its own file
      }
      if (headers.count(FirstHeader(pages))) mine_.insert(file);
      files.emplace_back(file, std::move(pages));
    }
    return files;
  }

  // Waits, a minute at most, for the file of the job whose first card has
  // `header`, and gives its pages.
  // The job whose first card's header band reads `header`, or begins with
  // it when `whole` is false.
  std::vector<PdfPage> AwaitPrinted(const std::string& header,
                                    bool whole = true) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto& [file, pages] : NewFiles({header})) {
        const std::string first = FirstHeader(pages);
        if (whole ? first == header : first.rfind(header, 0) == 0) {
          mine_.insert(file);
          return pages;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ADD_FAILURE() << "no PDF with the header \"" << header
                  << "\" from the queue in " << out_dir_
                  << " within 60 seconds";
    return {};
  }

  fs::path out_dir_;
  std::set<fs::path> before_;
  std::set<fs::path> mine_;
};

TEST_F(CliPrinter, PrintsARunThroughTheQueue) {
  const std::string header = Marked("Stampa di prova – è più bella");
  const ProgramResult run = Print({"--cards", "4", "--header", header});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  // The driver chain sets the text anew, which moves the tops of the words a
  // little; their x and the texts stay as drawn.
  const std::vector<PdfPage> pages = AwaitPrinted(header);
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<PrintedCard> first = CardsOnPage(pages[0]);
  const std::vector<PrintedCard> second = CardsOnPage(pages[1]);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 1u);
  for (const auto* cards : {&first, &second}) {
    for (const PrintedCard& card : *cards) {
      ExpectCardLayout(card, -1);
      EXPECT_EQ(card.Header(), header);
    }
  }
}

// The queue is asked for the layout's paper, and prints on it.
TEST_F(CliPrinter, ALayoutSendsItsPaperToTheQueue) {
  const std::string header = Marked("Cartelle su carta piccola");
  const ProgramResult run =
      Print({"--cards", "3", "--header", header, "--layout", "a5"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<PdfPage> pages = AwaitPrinted(header);
  ASSERT_EQ(pages.size(), 2u);
  for (const PdfPage& page : pages) {
    EXPECT_NEAR(page.width, 1480, 10);
    EXPECT_NEAR(page.height, 2100, 10);
  }
}

TEST_F(CliPrinter, FailedRunSendsNothing) {
  const std::string failed_header = Marked("fallita");
  const std::string later_header = Marked("dopo");
  // The third card's rows overflow 32 bits, after two cards are drawn.
  const ProgramResult failed = Print(
      {"--cards", "4", "--header", failed_header, "--offset", "2147481647"});
  ASSERT_EQ(failed.status, 1) << failed.err;

  // The queue prints in order: once a later job is out, an earlier one
  // would be too.
  ASSERT_EQ(Print({"--cards", "1", "--header", later_header}).status, 0);
  ASSERT_FALSE(AwaitPrinted(later_header).empty());
  for (const auto& [file, pages] : NewFiles({failed_header, later_header})) {
    EXPECT_NE(FirstHeader(pages), failed_header)
        << "the failed run reached the printer";
  }
}

// A queue's state is told before the run: one that refuses jobs fails it at
// once, one that is paused takes the job and the command says it waits there.
TEST_F(CliPrinter, PausedQueueHoldsTheJobAndSaysSo) {
  const std::string queue = "cartelle-prova-" + std::to_string(getpid());
  if (RunProgram("lpadmin", {"-p", queue, "-E", "-v", "cups-pdf:/cartelle",
                             "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
          .status != 0) {
    GTEST_SKIP() << "lpadmin cannot add a queue here (needs root).";
  }
  struct RemoveQueue {
    std::string queue;
    ~RemoveQueue() {
      RunProgram("cancel", {"-a", "-x", queue});
      RunProgram("lpadmin", {"-x", queue});
    }
  } remove{queue};

  ASSERT_EQ(RunProgram("cupsdisable", {queue}).status, 0);
  const ProgramResult paused =
      RunProgram(CARTELLE_CLI_PATH, {"--cards", "1", "--printer", queue});
  EXPECT_EQ(paused.status, 0) << paused.err;
  EXPECT_NE(paused.err.find("in pausa"), std::string::npos) << paused.err;
  EXPECT_NE(paused.err.find("aspetta nella sua coda"), std::string::npos);
  EXPECT_NE(RunProgram("lpstat", {"-o", queue}).out.find(queue),
            std::string::npos)
      << "the job waits in the queue";

  ASSERT_EQ(RunProgram("cupsreject", {queue}).status, 0);
  const ProgramResult refused =
      RunProgram(CARTELLE_CLI_PATH, {"--cards", "1000000", "--printer", queue});
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("non accetta lavori"), std::string::npos)
      << refused.err;
}

// A print server that cannot be reached is named as such, before the run,
// not taken for an unknown queue.
// A printer job and a register end together: the register appears once the
// job is queued, and each printed card holds the numbers of its line.
TEST_F(CliPrinter, SerieWithARegisterPrintWhatTheRegisterSays) {
  const std::string header = Marked("Serie per la stampante");
  TempDir dir;
  const std::string csv = dir.path() + "/registro.csv";
  const ProgramResult run =
      Print({"--series", "1", "--header", header, "--register", csv});
  ASSERT_EQ(run.status, 0) << run.err;

  // The serial's words stand in the header band beside the header; its
  // numbers read as numbers. The check code follows them.
  const std::vector<PdfPage> pages =
      AwaitPrinted(header + " Serie - N. \u00b7 ", false);
  ASSERT_EQ(pages.size(), 2u);
  std::istringstream lines(ReadFile(csv));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "cartella,serie,codice,riga1,riga2,riga3\r");
  for (const PdfPage& page : pages) {
    for (const PrintedCard& card : CardsOnPage(page)) {
      ASSERT_TRUE(std::getline(lines, line));
      const std::string header_band = card.Header();
      EXPECT_EQ(header_band.substr(header_band.rfind(' ') + 1),
                line.substr(line.find(',', line.find(',') + 1) + 1, 9))
          << "the code printed is not the register's";
      std::multiset<int> printed;
      for (const PdfWord& number : card.numbers) {
        if (number.top - 990.0 * card.strip > 110.0) {
          printed.insert(std::stoi(number.text));
        }
      }
      std::multiset<int> registered;
      // The rows follow the serial, the serie and the code.
      std::istringstream fields(line.substr(
          line.find(',', line.find(',', line.find(',') + 1) + 1) + 1));
      for (std::string field; std::getline(fields, field, ',');) {
        std::istringstream numbers(field);
        for (int n; numbers >> n;) registered.insert(n);
      }
      EXPECT_EQ(printed, registered) << line;
    }
  }
  EXPECT_FALSE(std::getline(lines, line)) << "a line for no printed card";
}

TEST(CliPrintServer, UnreachableServerIsReportedAsSuch) {
  // A local port that was free a moment ago, so nothing listens there.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length),
            0);
  close(probe);
  const std::string server =
      "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  for (const char* printer : {"default", CARTELLE_TEST_PRINTER}) {
    SCOPED_TRACE(printer);
    const ProgramResult run =
        RunProgram("env", {"CUPS_SERVER=" + server, CARTELLE_CLI_PATH,
                           "--cards", "1000000", "--printer", printer});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(
        run.err.find("Impossibile raggiungere il server di stampa " + server),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
}  // namespace cartelle::testing
