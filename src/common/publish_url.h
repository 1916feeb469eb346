// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cartelle {

// Where a fan-out engine takes the night's events: nginx with the nchan
// module, for a night with more players than one process serves. Only
// plain http://HOST[:PORT]/PATH, the engine being on the same machine or
// network as the server. The board keeps it with the game and hands it to
// the server, which both read it so.
struct PublishUrl {
  std::string host;
  std::string port = "80";
  std::string path = "/";
};
std::optional<PublishUrl> ReadPublishUrl(std::string_view text);

// Whether `text` is an address that players open the page at, when it is
// not the server's own (behind nginx, "https://tombola.example.org/"): the
// board shows it and its QR code, and nothing here fetches it. http:// or
// https:// with a host (a name or an address, "[::1]" for IPv6) and an
// optional port, then any path; at most kPlayersUrlBytes, with no
// credentials (a user or password before "@", which a QR code would hand
// to every phone) and no spaces or control characters.
inline constexpr size_t kPlayersUrlBytes = 256;
bool IsPlayersUrl(std::string_view text);

}  // namespace cartelle
