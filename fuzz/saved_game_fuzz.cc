// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as a saved game. Whatever the reader accepts is a
// game the board can resume (draws 1 to 90, none twice; each prize at a draw
// that exists, with its number, in prize order, the tombolino only where it
// is played; earlier rules and batches at draws that exist, in order; a
// register path without NUL, a digest of 64 hex digits or
// none, sold cards that read back from their text) and writes back to a text
// that reads as the same game and is written the same again. Anything else
// is a RunError naming a line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_error.h"
#include "fuzz_report.h"
#include "game/saved_game.h"

namespace {

using cartelle::ParseSavedGame;
using cartelle::RunError;
using cartelle::SavedGame;
using cartelle::SavedGameJson;
using cartelle::fuzz::Require;

bool Resumable(const SavedGame& game) {
  const cartelle::RegisterIdentity& played = game.register_identity;
  if (played.path.find('\0') != std::string::npos) return false;
  if (!played.sha256.empty() &&
      (played.sha256.size() != 64 ||
       played.sha256.find_first_not_of("0123456789abcdef") !=
           std::string::npos)) {
    return false;
  }
  // The sold cards read back from their own text.
  const cartelle::SoldCardsReading sold =
      cartelle::ParseSoldCards(game.rules.sold.Text());
  if (!sold.error.empty() || sold.sold != game.rules.sold) return false;
  // Each earlier rule and each batch at a draw that exists, in order; the
  // tombolino won only in a game that played it at some time.
  const int draws = static_cast<int>(game.drawn.size());
  bool tombolino = game.rules.tombolino;
  for (size_t i = 0; i < game.earlier_rules.size(); ++i) {
    const int until = game.earlier_rules[i].until;
    if (until < 1 || until > draws ||
        (i > 0 && until <= game.earlier_rules[i - 1].until)) {
      return false;
    }
    tombolino = tombolino || game.earlier_rules[i].rules.tombolino;
  }
  for (size_t i = 0; i < game.late_cards.size(); ++i) {
    const int after = game.late_cards[i].after;
    if (after < 1 || after > draws || game.late_cards[i].serials.all() ||
        (i > 0 && after <= game.late_cards[i - 1].after)) {
      return false;
    }
  }
  std::array<bool, 91> seen{};
  for (const int n : game.drawn) {
    if (n < 1 || n > 90 || seen[n]) return false;
    seen[n] = true;
  }
  for (size_t i = 0; i < game.prizes.size(); ++i) {
    const auto& win = game.prizes[i];
    if (i > 0 && win.prize <= game.prizes[i - 1].prize) return false;
    if (win.draw < 1 || win.draw > static_cast<int>(game.drawn.size())) {
      return false;
    }
    if (game.drawn[win.draw - 1] != win.number || win.serials.empty()) {
      return false;
    }
    if (win.prize == cartelle::Prize::kTombolino && !tombolino) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SavedGame game;
  try {
    game = ParseSavedGame(text);
  } catch (const RunError& error) {
    Require(std::string_view(error.what()).substr(0, 5) == "riga ",
            "a refusal that names no line", text);
    return 0;
  }
  Require(Resumable(game), "an accepted game the board cannot resume", text);
  const std::string written = SavedGameJson(game);
  SavedGame again;
  try {
    again = ParseSavedGame(written);
  } catch (const RunError&) {
    Require(false, "a written game that does not read back", text);
  }
  Require(again == game, "a written game that reads back as another", text);
  Require(SavedGameJson(again) == written, "a game written two ways", text);
  return 0;
}
