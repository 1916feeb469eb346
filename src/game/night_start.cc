// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/night_start.h"

#include <utility>

#include "common/message.h"
#include "common/run_error.h"
#include "game/register_opening.h"
#include "game/saved_game.h"

namespace cartelle {
namespace {

// The register that a waiting game's message names, and what to do.
std::string WaitingMessage(const std::string& reason) {
  return Message(
      "{}.\nI premi vinti restano come sono e nessuna cartella si verifica "
      "finché non apri il registro della partita; oppure continua con quello "
      "nuovo, che inizia una nuova partita.",
      reason);
}

// A problem after which the night goes on without its saved game.
std::string Unsaved(const std::string& problem) {
  return Message("{} La partita non sarà salvata.", problem);
}

}  // namespace

std::string OpenNightRegister(Night& night, const std::string& path) {
  OpenedRegister opened;
  try {
    opened = OpenRegister(path);
  } catch (const RunError& error) {
    // The board goes on with what it had; the operator reads why.
    return error.what();
  }
  const Night::RegisterOpening opening =
      night.UseRegister(std::move(opened), path);
  switch (opening.kind) {
    case Night::Opening::kOpened:
    case Night::Opening::kGrown:
      return {};
    case Night::Opening::kWaiting:
      return WaitingMessage(opening.reason);
    case Night::Opening::kRefused:
      break;
  }
  return opening.reason + ".";
}

NightStart StartNight(std::string saved_game_path,
                      const std::string& unsaved_reason,
                      const std::string& register_path) {
  NightStart start;
  if (!unsaved_reason.empty()) {
    start.problems.push_back(Unsaved(unsaved_reason));
    saved_game_path.clear();
  } else if (saved_game_path.empty()) {
    try {
      saved_game_path = SavedGamePath();
    } catch (const RunError& error) {
      start.problems.push_back(Unsaved(error.what()));
    }
  }
  if (!saved_game_path.empty()) {
    try {
      const SavedGameLoad load = LoadSavedGame(saved_game_path);
      if (!load.set_aside.empty()) {
        start.problems.push_back(
            Message("La partita salvata non si legge ({}). Il file è stato "
                    "messo da parte come «{}»; inizia una nuova partita.",
                    load.fault, load.set_aside));
      }
      if (load.found) {
        start.night = Night(load.game);
        start.board = load.game.board;
        start.resumed = true;
      }
    } catch (const RunError& error) {
      // A folder refused: the game may be neither read nor written there.
      start.problems.push_back(Unsaved(error.what()));
      saved_game_path.clear();
    }
  }
  start.saved_game_path = std::move(saved_game_path);
  if (!register_path.empty()) {
    const std::string problem = OpenNightRegister(start.night, register_path);
    if (!problem.empty()) start.problems.push_back(problem);
  }
  // Without a register named, or when the one named cannot be read, the
  // game goes on with the register it was played with.
  Night& night = start.night;
  const std::string played = night.register_identity().path;
  if (start.resumed && !played.empty() && night.cards() == nullptr &&
      night.register_change().empty()) {
    OpenedRegister opened;
    try {
      opened = OpenRegister(played);
    } catch (const RunError& error) {
      start.problems.push_back(
          Message("{}\nGli estratti della partita restano; per i premi apri "
                  "il registro giusto con «Apri registro...».",
                  error.what()));
      return start;
    }
    const Night::RegisterOpening opening =
        night.UseRegister(std::move(opened), played);
    if (opening.kind == Night::Opening::kWaiting) {
      start.problems.push_back(WaitingMessage(opening.reason));
    }
  }
  return start;
}

}  // namespace cartelle
