// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/program_text.h"

#include <cerrno>
#include <cstdio>

#include "common/message.h"
#include "common/system_reason.h"

#ifndef CARTELLE_VERSION
// Used when the build defines no version of its own.
#define CARTELLE_VERSION "0"
#endif

namespace cartelle {

// Answers the options that only print text, and turns the outcome into an exit status.
// AnswerTextOption picks the text and hands it to WriteProgramText, which flushes before it judges
// success, since buffered output can fail as late as the flush.
std::string VersionText(std::string_view program) {
  return std::string(program) + " (Generatore Cartelle Tombola) " +
         CARTELLE_VERSION + "\n";
}

int WriteProgramText(std::string_view program, std::string_view text) {
  // Cleared because successful calls do not reset errno; an old value would be reported as the
  // reason.
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  int error = errno;
  const bool flushed = std::fflush(stdout) == 0;
  // The error left by the write comes first; the flush supplies one only when the write left none.
  if (error == 0) error = errno;
  if (flushed && written && !std::ferror(stdout)) return 0;
  // The reason tells a full disk from a file size limit or a reader gone.
  const std::string line =
      error != 0
          ? Message(
                "{}: errore: impossibile scrivere sullo standard output: "
                "{}.",
                program, SystemReason(error))
          : Message("{}: errore: impossibile scrivere sullo standard output.",
                    program);
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

std::optional<int> AnswerTextOption(int argc, const char* const argv[],
                                    std::string_view program,
                                    std::string_view usage) {
  // Starts at 1 because argv[0] is conventionally the program's name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      return WriteProgramText(program, usage);
    }
    if (argument == "--version") {
      return WriteProgramText(program, VersionText(program));
    }
  }
  return std::nullopt;
}

}  // namespace cartelle
