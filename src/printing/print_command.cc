// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/print_command.h"

namespace cartelle {

void Replay(const PrintCommand& command, PrintComponent& target) {
  std::visit([&target](const auto& call) { call.ApplyTo(target); }, command);
}

command::Kind KindOf(const PrintCommand& command) {
  return std::visit([](const auto& call) { return call.kKind; }, command);
}

}  // namespace cartelle
