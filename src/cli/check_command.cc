// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cli/check_command.h"

#include <string>
#include <vector>

#include "cards/card_register.h"
#include "common/run_error.h"
#include "game/drawn_numbers.h"
#include "game/prize_check.h"

namespace cartelle {
namespace {

// Ninety numbers take under 300 bytes; more than this from standard input
// is not a list of drawn numbers (a file sent by mistake, a device).
constexpr size_t kMaxDrawnInput = 64 * 1024;

// The drawn numbers as text, or "" with `error` set.
std::string DrawnText(const CheckOptions& check, std::istream& in,
                      std::string& error) {
  if (check.drawn != kStandardStream) return check.drawn;
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxDrawnInput) {
      error =
          "--drawn -: lo standard input ha più di 64 KiB, troppi per dei "
          "numeri estratti.";
      return "";
    }
  }
  return text;
}

}  // namespace

int RunCheck(const CheckOptions& check, std::istream& in, std::ostream& out,
             std::ostream& err) {
  std::string error;
  const std::string text = DrawnText(check, in, error);
  DrawnNumbers drawn;
  if (error.empty()) {
    drawn = ParseDrawnNumbers(text);
    if (!drawn.error.empty()) error = "--drawn: " + drawn.error;
  }
  if (!error.empty()) {
    err << UsageErrorLine(error) << '\n';
    return 2;
  }

  std::string csv = "premio,estrazione,numero,cartelle\r\n";
  try {
    const CardRegister cards = CardRegister::Load(check.register_path);
    for (const PrizeWin& win : CheckPrizes(cards, drawn.numbers)) {
      csv += std::string(PrizeName(win.prize)) + ',' +
             std::to_string(win.draw) + ',' + std::to_string(win.number) + ',';
      for (size_t i = 0; i < win.serials.size(); ++i) {
        if (i > 0) csv += ' ';
        csv += std::to_string(win.serials[i]);
      }
      csv += "\r\n";
    }
    out << csv << std::flush;
    if (!out) {
      throw RunError(
          "impossibile scrivere il risultato sullo standard output.");
    }
  } catch (const RunError& error) {
    err << RunErrorLine(error) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace cartelle
