// cartelle-cli printing through a real CUPS queue whose driver (cups-pdf)
// writes each job as a PDF file, which is then read back. scripts/test starts
// the scheduler and adds the queue; where it could not, the test says so and
// is skipped.

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "cli_test_support.h"

namespace cartelle::testing {
namespace {

namespace fs = std::filesystem;

std::set<fs::path> PdfFilesIn(const fs::path& dir) {
  std::set<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.path().extension() == ".pdf") files.insert(entry.path());
  }
  return files;
}

// cups-pdf writes the file under a temporary name's place and finishes it
// last; a file that pdfinfo reads whole is done.
bool IsCompletePdf(const fs::path& file) {
  return RunProgram("pdfinfo", {file.string()}).status == 0;
}

TEST(CliPrinter, PrintsThroughACupsQueue) {
  if (RunProgram("lpstat", {"-r"}).out.find("scheduler is running") != 0) {
    GTEST_SKIP() << "No CUPS scheduler runs here: scripts/test starts one when "
                    "it can be root or use sudo.";
  }
  if (RunProgram("lpstat", {"-p", CARTELLE_TEST_PRINTER}).status != 0) {
    GTEST_SKIP() << "CUPS has no queue " CARTELLE_TEST_PRINTER
                    ": scripts/test adds it when it can be root or use sudo.";
  }
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const fs::path out_dir = fs::path(CARTELLE_TEST_PRINTER_DIR) / user->pw_name;
  const std::set<fs::path> before = PdfFilesIn(out_dir);

  const std::string header = "Stampa di prova – è più bella";
  const ProgramResult run = RunProgram(
      CARTELLE_CLI_PATH,
      {"--cards", "4", "--header", header, "--printer", CARTELLE_TEST_PRINTER});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  fs::path printed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (printed.empty() && std::chrono::steady_clock::now() < deadline) {
    for (const fs::path& file : PdfFilesIn(out_dir)) {
      if (!before.count(file) && IsCompletePdf(file)) printed = file;
    }
    if (printed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_FALSE(printed.empty()) << "no PDF from the queue in " << out_dir
                                << " within 60 seconds";

  // The driver chain sets the text anew, which moves the tops of the words a
  // little; their x and the text stay as drawn.
  const std::vector<PdfPage> pages = ReadPdfWords(printed.string());
  fs::remove(printed);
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

}  // namespace
}  // namespace cartelle::testing
