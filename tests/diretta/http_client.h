// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A plain HTTP client for the live server's tests, on loopback only: each
// connection comes from a loopback source address of the test's choosing
// (127.0.0.1, 127.0.0.2, ...), since the server counts connections and
// look-ups per address. Every wait has a deadline.
namespace cartelle::diretta_test {

// A connected socket from `source` to 127.0.0.1:`port`, or -1.
int Connect(const std::string& source, uint16_t port, bool blocking = true);

// Sends `request` whole and reads until the server closes or `timeout`
// passes: what came back.
std::string Exchange(int fd, const std::string& request,
                     std::chrono::milliseconds timeout);

// A GET of `target` with `headers` (each line with its CRLF) and
// "Connection: close", answered whole.
std::string Get(const std::string& source, uint16_t port,
                const std::string& target, const std::string& headers = "",
                const std::string& method = "GET");

// The status code of a response, 0 when there is none.
int StatusOf(const std::string& response);

// The body of a response (after the blank line), "" when none.
std::string BodyOf(const std::string& response);

}  // namespace cartelle::diretta_test
