#include "cli_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace cartelle::testing {
namespace {

constexpr double kUnitsPerPoint = 254.0 / 72.0;

std::string DecodeEntities(std::string text) {
  static const std::pair<std::string, std::string> kEntities[] = {
      {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
      {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    for (size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + plain.size())) {
      text.replace(at, entity.size(), plain);
    }
  }
  return text;
}

}  // namespace

ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         std::chrono::milliseconds interrupt_after) {
  TempDir capture;
  const std::string out_path = capture.path() + "/out";
  const std::string err_path = capture.path() + "/err";

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
      unsetenv(name);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  if (interrupt_after.count() > 0) {
    std::this_thread::sleep_for(interrupt_after);
    kill(pid, SIGINT);
  }
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  ProgramResult result;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

std::vector<PdfPage> ReadPdfWords(const std::string& path) {
  const ProgramResult text = RunProgram("pdftotext", {"-bbox", path, "-"});
  if (text.status != 0) {
    throw std::runtime_error("pdftotext failed on " + path + ": " + text.err);
  }
  static const std::regex kPage(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  static const std::regex kWord(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">(.*)</word>)re");
  std::vector<PdfPage> pages;
  std::istringstream lines(text.out);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, match, kPage)) {
      pages.push_back({std::stod(match[1]) * kUnitsPerPoint,
                       std::stod(match[2]) * kUnitsPerPoint,
                       {}});
    } else if (std::regex_search(line, match, kWord) && !pages.empty()) {
      pages.back().words.push_back({std::stod(match[1]) * kUnitsPerPoint,
                                    std::stod(match[2]) * kUnitsPerPoint,
                                    std::stod(match[3]) * kUnitsPerPoint,
                                    std::stod(match[4]) * kUnitsPerPoint,
                                    DecodeEntities(match[5])});
    }
  }
  return pages;
}

GrayPage RenderPdfPage(const std::string& path, int page) {
  TempDir dir;
  const std::string prefix = dir.path() + "/page";
  const std::string number = std::to_string(page);
  const ProgramResult render =
      RunProgram("pdftoppm", {"-gray", "-r", "254", "-f", number, "-l", number,
                              "-singlefile", path, prefix});
  if (render.status != 0) {
    throw std::runtime_error("pdftoppm failed on " + path + ": " + render.err);
  }
  // A binary PGM: "P5", width, height, maximum value, one whitespace, pixels.
  std::istringstream pgm(ReadFile(prefix + ".pgm"));
  std::string magic;
  int max_value = 0;
  GrayPage image;
  pgm >> magic >> image.width >> image.height >> max_value;
  pgm.get();
  if (magic != "P5" || max_value != 255) {
    throw std::runtime_error("unexpected image from pdftoppm");
  }
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  pgm.read(reinterpret_cast<char*>(image.pixels.data()),
           static_cast<std::streamsize>(image.pixels.size()));
  return image;
}

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "cartelle-test-XXXXXX")
          .string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace cartelle::testing

#include <gtest/gtest.h>

#include <set>

namespace cartelle::testing {
namespace {

constexpr double kTolerance = 2.0;  // page units, 0.2 mm

bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
    return ch >= '0' && ch <= '9';
  });
}

}  // namespace

std::string PrintedCard::Header() const {
  std::string joined;
  for (const PdfWord& word : header_words) {
    if (!joined.empty()) joined += ' ';
    joined += word.text;
  }
  return joined;
}

std::vector<PrintedCard> CardsOnPage(const PdfPage& page) {
  std::vector<PrintedCard> strips(3);
  for (int strip = 0; strip < 3; ++strip) strips[strip].strip = strip;
  for (const PdfWord& word : page.words) {
    const int strip = std::clamp(static_cast<int>(word.y_min / 990.0), 0, 2);
    (IsNumber(word.text) ? strips[strip].numbers : strips[strip].header_words)
        .push_back(word);
  }
  std::vector<PrintedCard> cards;
  for (const PrintedCard& card : strips) {
    if (!card.numbers.empty() || !card.header_words.empty())
      cards.push_back(card);
  }
  return cards;
}

double DrawnCentre(const PdfWord& number) {
  const double digit = (number.x_max - number.x_min) / number.text.size();
  return (number.x_min - digit / 2.0 + number.x_max) / 2.0;
}

void ExpectCardLayout(const PrintedCard& card, double first_row_top) {
  SCOPED_TRACE("card in strip " + std::to_string(card.strip));
  ASSERT_EQ(card.numbers.size(), 15u);

  std::set<int> seen;
  for (const PdfWord& word : card.numbers) {
    const int value = std::stoi(word.text);
    EXPECT_TRUE(value >= 1 && value <= 90) << value;
    EXPECT_TRUE(seen.insert(value).second) << value << " printed twice";
    const int column = std::min(value / 10, 8);
    EXPECT_NEAR(DrawnCentre(word), 235.0 + 200.0 * column, kTolerance)
        << value << " off its column";
  }

  std::vector<PdfWord> by_top = card.numbers;
  std::sort(
      by_top.begin(), by_top.end(),
      [](const PdfWord& a, const PdfWord& b) { return a.y_min < b.y_min; });
  for (int row = 0; row < 3; ++row) {
    const double top = by_top[row * 5].y_min;
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(by_top[row * 5 + i].y_min, top, kTolerance)
          << "row " << row << " does not hold five numbers";
    }
    EXPECT_NEAR(top, by_top[0].y_min + 235.0 * row, kTolerance)
        << "row " << row;
  }
  if (first_row_top >= 0) {
    EXPECT_NEAR(by_top[0].y_min, first_row_top, kTolerance);
  }
}

}  // namespace cartelle::testing
