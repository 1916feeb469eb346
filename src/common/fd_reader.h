// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <ios>
#include <streambuf>
#include <string>

namespace cartelle {

// A file's bytes as a stream, read straight from its descriptor in the
// blocks the reader asks for (istream::read), without a buffer of its own.
// It owns the descriptor and closes it. A failed read throws RunError,
// which an istream with exceptions(badbit) passes on as it is.
class FdReader : public std::streambuf {
 public:
  // `shown` begins the message of a failed read ("Registro "x.csv": ").
  FdReader(int fd, std::string shown);
  ~FdReader() override;
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  int fd() const { return fd_; }

 protected:
  std::streamsize xsgetn(char* data, std::streamsize size) override;
  int_type underflow() override;

 private:
  int fd_;
  std::string shown_;
  char byte_ = 0;
};

}  // namespace cartelle
