// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/publish_url.h"

#include <algorithm>
#include <cctype>

#include "common/whole_number.h"

namespace cartelle {

namespace {

// The parts of a URL's authority: "host", "host:port", "[v6]" or
// "[v6]:port", the brackets taken off. Nothing when a bracket is not closed
// or is followed by anything but ":port".
struct Authority {
  std::string_view host;
  std::string_view port;
  bool bracketed = false;
  bool has_port = false;  // a ':' before the port, which may be empty
};

std::optional<Authority> SplitAuthority(std::string_view authority) {
  Authority parts;
  if (!authority.empty() && authority.front() == '[') {
    // For "[::1]:8080" the bracket closes at index 4: the host is "::1" and ":8080" remains.
    const size_t end = authority.find(']');
    if (end == std::string_view::npos) return std::nullopt;
    parts.bracketed = true;
    parts.host = authority.substr(1, end - 1);
    authority.remove_prefix(end + 1);
    if (authority.empty()) return parts;
    if (authority.front() != ':') return std::nullopt;
    parts.has_port = true;
    parts.port = authority.substr(1);
    return parts;
  }
  // Without brackets the first colon ends the host, so a bare "::1" gives an empty host, which
  // both callers refuse.
  const size_t colon = authority.find(':');
  parts.host = authority.substr(0, colon);
  if (colon != std::string_view::npos) {
    parts.has_port = true;
    parts.port = authority.substr(colon + 1);
  }
  return parts;
}

bool HasControlOrSpace(std::string_view text) {
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
  // control characters.
  return std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
  });
}

}  // namespace

std::optional<PublishUrl> ReadPublishUrl(std::string_view text) {
  constexpr std::string_view kScheme = "http://";
  if (text.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  text.remove_prefix(kScheme.size());
  // With no slash, find gives npos and min turns it into the text's length, so the authority is
  // all that is left.
  const size_t slash = std::min(text.find('/'), text.size());
  PublishUrl url;
  // The path keeps its leading slash and whatever follows, a query included.
  url.path = slash < text.size() ? std::string(text.substr(slash)) : "/";
  if (HasControlOrSpace(url.path)) return std::nullopt;
  const std::optional<Authority> authority =
      SplitAuthority(text.substr(0, slash));
  if (!authority) return std::nullopt;
  url.host = std::string(authority->host);
  // Without a colon the port keeps the default set in PublishUrl.
  if (authority->has_port) url.port = std::string(authority->port);
  if (url.host.empty() || !WholeNumber(url.port, 1, 65535)) return std::nullopt;
  // Colons are let through for IPv6 hosts, which arrive here without their brackets.
  for (const char c : url.host) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
          c == ':')) {
      return std::nullopt;
    }
  }
  return url;
}

// Narrows the text step by step: length and characters, scheme, authority, host, then port. What
// follows the authority gets no check beyond the first one.
bool IsPlayersUrl(std::string_view text) {
  if (text.size() > kPlayersUrlBytes || HasControlOrSpace(text)) return false;
  const size_t scheme = text.find("://");
  if (scheme == std::string_view::npos) return false;
  std::string lower(text.substr(0, scheme));
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  if (lower != "http" && lower != "https") return false;
  text.remove_prefix(scheme + 3);
  // A query or fragment may follow the host directly: "example.org?x" gives "example.org".
  const std::string_view whole = text.substr(0, text.find_first_of("/?#"));
  // Looks only at the authority; an "@" later in the path is accepted.
  if (whole.find('@') != std::string_view::npos) return false;
  const std::optional<Authority> authority = SplitAuthority(whole);
  if (!authority || authority->host.empty() ||
      (authority->has_port && authority->port.empty())) {
    return false;
  }
  if (authority->bracketed) {
    for (const char c : authority->host) {
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' ||
            c == '.')) {
        return false;
      }
    }
  } else {
    // A name's letters (of any script, in UTF-8), digits, dots and dashes.
    for (const char c : authority->host) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' ||
            c == '-' || static_cast<unsigned char>(c) >= 0x80)) {
        return false;
      }
    }
    // Reading the first character relies on the empty host having been refused above.
    if (authority->host.front() == '.' || authority->host.front() == '-') {
      return false;
    }
  }
  return authority->port.empty() ||
         WholeNumber(authority->port, 1, 65535).has_value();
}

}  // namespace cartelle
