// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Peak memory of a print run, run on purpose (see the README):
//   stream_memory pdf COUNT FILE   streams COUNT cards into FILE
//   stream_memory record COUNT     keeps COUNT cards in a RecordedJob
// and prints the peak resident size and the heap in use at the end.
#include <malloc.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "cards/system_sources.h"
#include "printing/print_run.h"
#include "printing/qt/pdf_file_job.h"
#include "printing/recorded_job.h"

namespace cartelle {
namespace {

void Run(PrintComponent& out, const char* count) {
  CardGrid grid;
  LocalClock clock;
  CardGenerator generator(ProcessRandom(), clock);
  FieldTexts values;
  values.card_count = count;
  values.header = "Tombola di Natale";
  values.cut_lines = 1;
  FixedFieldSource fields(values);
  PrintRun(fields, grid, generator, out);
}

// Small blocks from the arenas plus the large ones malloc maps on their own.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void Report(const char* what, size_t heap_before) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const size_t heap = HeapInUse();
  std::printf(
      "%s: peak resident %.1f MB, heap in use %.1f MB (%.1f MB more "
      "than before the run)\n",
      what, usage.ru_maxrss / 1024.0, heap / 1048576.0,
      (static_cast<double>(heap) - heap_before) / 1048576.0);
}

}  // namespace
}  // namespace cartelle

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const size_t heap_before = cartelle::HeapInUse();
  if (argc == 4 && std::strcmp(argv[1], "pdf") == 0) {
    cartelle::PdfFileJob job(argv[3]);
    cartelle::Run(job, argv[2]);
    cartelle::Report("PdfFileJob", heap_before);
  } else if (argc == 3 && std::strcmp(argv[1], "record") == 0) {
    cartelle::RecordedJob job;
    cartelle::Run(job, argv[2]);
    std::printf("%zu calls, %zu pages\n", job.calls().size(), job.page_count());
    cartelle::Report("RecordedJob", heap_before);
  } else {
    std::fprintf(stderr, "uso: %s pdf NUMERO FILE | record NUMERO\n", argv[0]);
    return 2;
  }
  return 0;
}
