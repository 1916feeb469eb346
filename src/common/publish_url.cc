// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/publish_url.h"

#include <algorithm>
#include <cctype>

#include "common/whole_number.h"

namespace cartelle {

std::optional<PublishUrl> ReadPublishUrl(std::string_view text) {
  constexpr std::string_view kScheme = "http://";
  if (text.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  text.remove_prefix(kScheme.size());
  const size_t slash = std::min(text.find('/'), text.size());
  std::string_view authority = text.substr(0, slash);
  PublishUrl url;
  url.path = slash < text.size() ? std::string(text.substr(slash)) : "/";
  for (const char c : url.path) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
  }
  if (!authority.empty() && authority.front() == '[') {
    const size_t end = authority.find(']');
    if (end == std::string_view::npos) return std::nullopt;
    url.host = std::string(authority.substr(1, end - 1));
    authority.remove_prefix(end + 1);
    if (!authority.empty()) {
      if (authority.front() != ':') return std::nullopt;
      url.port = std::string(authority.substr(1));
    }
  } else {
    const size_t colon = authority.find(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      url.port = std::string(authority.substr(colon + 1));
    }
  }
  if (url.host.empty() || !WholeNumber(url.port, 1, 65535)) return std::nullopt;
  for (const char c : url.host) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
          c == ':')) {
      return std::nullopt;
    }
  }
  return url;
}

bool IsPlayersUrl(std::string_view text) {
  if (text.size() > kPlayersUrlBytes) return false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  const size_t scheme = text.find("://");
  if (scheme == std::string_view::npos) return false;
  std::string lower(text.substr(0, scheme));
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  if (lower != "http" && lower != "https") return false;
  text.remove_prefix(scheme + 3);
  std::string_view authority = text.substr(0, text.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const size_t end = authority.find(']');
    if (end == std::string_view::npos || end == 1) return false;
    for (const char c : authority.substr(1, end - 1)) {
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' ||
            c == '.')) {
        return false;
      }
    }
    host = authority.substr(0, end + 1);
    if (end + 1 < authority.size()) {
      if (authority[end + 1] != ':') return false;
      port = authority.substr(end + 2);
      if (port.empty()) return false;
    }
  } else {
    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) return false;
    }
    // A name's letters (of any script, in UTF-8), digits, dots and dashes.
    for (const char c : host) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' ||
            c == '-' || static_cast<unsigned char>(c) >= 0x80)) {
        return false;
      }
    }
  }
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  return port.empty() || WholeNumber(port, 1, 65535).has_value();
}

}  // namespace cartelle
