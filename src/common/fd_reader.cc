// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/fd_reader.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/message.h"
#include "common/run_error.h"
#include "common/system_reason.h"

namespace cartelle {

// Bulk reads and single-character reads share one loop: underflow asks xsgetn for one byte, so
// both treat signals, errors and end of file alike.
FdReader::FdReader(int fd, std::string shown)
    : fd_(fd), shown_(std::move(shown)) {}

FdReader::~FdReader() {
  if (fd_ >= 0) close(fd_);
}

std::streamsize FdReader::xsgetn(char* data, std::streamsize size) {
  std::streamsize got = 0;
  while (got < size) {
    const ssize_t n = read(fd_, data + got, static_cast<size_t>(size - got));
    // A signal that arrives before any data is no failure, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      throw RunError(
          Message("{}lettura non riuscita ({}).", shown_, SystemReason(errno)));
    }
    // End of file gives a short count, not an error.
    if (n == 0) break;
    got += n;
  }
  return got;
}

FdReader::int_type FdReader::underflow() {
  const std::streamsize got = xsgetn(&byte_, 1);
  if (got == 0) return traits_type::eof();
  // The get area spans just this byte, so consuming it brings the next character here again.
  setg(&byte_, &byte_, &byte_ + 1);
  return traits_type::to_int_type(byte_);
}

}  // namespace cartelle
