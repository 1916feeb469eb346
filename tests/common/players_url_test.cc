// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <gtest/gtest.h>

#include <string>

#include "common/publish_url.h"

namespace cartelle {
namespace {

// The page's public address: http or https with a host, nothing that hands
// credentials to every phone, nothing a QR code would carry oddly.
TEST(PlayersUrlTest, IsAnHttpAddressWithAHostAndNoCredentials) {
  const struct {
    std::string text;
    bool taken;
  } cases[] = {
      {"https://tombola.example.org/", true},
      {"https://tombola.example.org", true},
      {"HTTPS://Tombola.Example.org/serata?sala=2#tabellone", true},
      {"http://192.168.1.20:8080/", true},
      {"https://[2001:db8::1]:8443/", true},
      {"https://[2001:db8::1]/", true},
      {"https://tombola.città.it/", true},
      {"https://" + std::string(kPlayersUrlBytes - 11, 'a') + ".it", true},
      {"https://" + std::string(kPlayersUrlBytes - 10, 'a') + ".it", false},
      {"", false},
      {"tombola.example.org", false},
      {"ftp://tombola.example.org/", false},
      {"javascript://tombola.example.org/", false},
      {"https://", false},
      {"https:///serata", false},
      {"https://:8443/", false},
      {"https://anna:segreto@tombola.example.org/", false},
      {"https://anna@tombola.example.org/", false},
      {"https://tombola.example.org/una serata", false},
      {" https://tombola.example.org/", false},
      {"https://tombola.example.org/\tx", false},
      {"https://tombola.example.org/\x7f", false},
      {"https://tombola.example.org:0/", false},
      {"https://tombola.example.org:65536/", false},
      {"https://tombola.example.org:/", false},
      {"https://tombola_example.org/", false},
      {"https://[2001:db8::1/", false},
      {"https://[]/", false},
      {"https://[2001:db8::1]x/", false},
      {"https://.example.org/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlayersUrl(c.text), c.taken) << c.text;
  }
}

}  // namespace
}  // namespace cartelle
