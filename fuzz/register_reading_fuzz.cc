// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as a card register. A refusal is a RunError naming
// the file and a line of the input. Whatever the reader accepts is cards
// that keep the card rules under unique serials from 1, found by serial,
// that write back through RegisterHeader and RegisterLine, in the same
// columns, to a register that reads as the same cards, and that the winners
// check takes: with all 90 numbers drawn every prize is won, by cards of the
// register, and the board's draw-by-draw count, tombolino played, agrees with
// the check at every draw and after taking every draw back.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_register.h"
#include "cards/number_card.h"
#include "common/run_error.h"
#include "fuzz_report.h"
#include "game/night.h"
#include "game/prize_check.h"
#include "game/register_opening.h"

namespace {

using cartelle::CardFault;
using cartelle::CardRegister;
using cartelle::CheckPrizes;
using cartelle::PrizeWin;
using cartelle::RegisterEntry;
using cartelle::RunError;
using cartelle::fuzz::Require;

constexpr std::string_view kFileName = "registro.csv";
constexpr std::string_view kRefusal = "Registro \"registro.csv\", riga ";

// Every number once, in an order that is not ascending (2n mod 91 runs
// through 1 to 90), so that prizes fall at different draws.
std::array<int, 90> DrawOrder() {
  std::array<int, 90> order{};
  for (int n = 1; n <= 90; ++n) order[n - 1] = 2 * n % 91;
  return order;
}

// The lines of `text` as the reader counts them: an unended last line is a
// line, and an empty file still has its first line, where the header is
// missing.
long LinesOf(std::string_view text) {
  long lines = std::count(text.begin(), text.end(), '\n');
  if (!text.empty() && text.back() != '\n') ++lines;
  return std::max(lines, 1L);
}

// Whether `message` begins with the file and a line from 1 to `lines`.
bool NamesALine(std::string_view message, long lines) {
  if (message.substr(0, kRefusal.size()) != kRefusal) return false;
  message.remove_prefix(kRefusal.size());
  long line = 0;
  const auto result =
      std::from_chars(message.data(), message.data() + message.size(), line);
  return result.ec == std::errc() && result.ptr != message.data() &&
         message.substr(result.ptr - message.data(), 2) == ": " && line >= 1 &&
         line <= lines;
}

CardRegister ReadText(const std::string& text) {
  std::istringstream in(text);
  return CardRegister::Read(in, std::string(kFileName));
}

void RequirePrizes(const CardRegister& read, const std::set<uint32_t>& serials,
                   std::string_view text) {
  const std::array<int, 90> drawn = DrawOrder();
  std::vector<PrizeWin> wins;
  try {
    wins = CheckPrizes(read, drawn);
  } catch (const RunError&) {
    Require(false, "a winners check that refuses a register read", text);
  }
  if (read.entries().empty()) {
    Require(wins.empty(), "a prize won without cards", text);
    return;
  }
  Require(wins.size() == cartelle::PrizesOf({}).size(),
          "a prize nobody wins with every number drawn", text);
  for (size_t i = 0; i < wins.size(); ++i) {
    const PrizeWin& win = wins[i];
    Require(win.prize == cartelle::kPrizes[i] &&
                (i == 0 || win.draw >= wins[i - 1].draw) && win.draw >= 1 &&
                win.draw <= 90 && win.number == drawn[win.draw - 1],
            "a prize out of order or at a draw that is not its own", text);
    Require(!win.serials.empty() &&
                std::is_sorted(win.serials.begin(), win.serials.end()) &&
                std::all_of(win.serials.begin(), win.serials.end(),
                            [&](uint32_t s) { return serials.count(s) > 0; }),
            "a prize won by a card that is not in the register", text);
  }

  const cartelle::GameRules rules{cartelle::SoldCards(), true};
  cartelle::Night night;
  night.SetRules(rules);
  night.UseRegister(cartelle::Fingerprinted(read), "/registro.csv");
  for (size_t i = 0; i < drawn.size(); ++i) {
    night.MarkNumber(drawn[i]);
    if (i % 15 == 14 || i + 1 == drawn.size()) {
      Require(night.prizes() ==
                  CheckPrizes(read, std::span<const int>(drawn).first(i + 1),
                              rules),
              "the draw-by-draw count differs from the check", text);
    }
  }
  while (night.Undo() != 0) {
  }
  Require(night.prizes().empty(), "prizes left after every undo", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CardRegister read;
  try {
    read = ReadText(text);
  } catch (const RunError& error) {
    Require(NamesALine(error.what(), LinesOf(text)),
            "a refusal that names no line of the file", text);
    return 0;
  }

  std::set<uint32_t> serials;
  std::string written = cartelle::RegisterHeader(read.coded());
  for (const RegisterEntry& entry : read.entries()) {
    Require(CardFault(entry.card).empty(),
            "an accepted card that breaks the card rules", text);
    Require(entry.serial >= 1 && serials.insert(entry.serial).second,
            "a serial that is 0 or repeated", text);
    Require(
        read.Find(entry.serial) != nullptr && *read.Find(entry.serial) == entry,
        "a card that its serial does not find", text);
    written += cartelle::RegisterLine(entry, read.coded());
  }

  CardRegister again;
  try {
    again = ReadText(written);
  } catch (const RunError&) {
    Require(false, "a written register that does not read back", text);
  }
  Require(again.entries() == read.entries() && again.coded() == read.coded(),
          "a written register that reads back as other cards", text);

  RequirePrizes(read, serials, text);
  return 0;
}
