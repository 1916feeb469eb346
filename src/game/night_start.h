// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <vector>

#include "game/night.h"

namespace cartelle {

// What the board's start found: the night to play, and what to tell the
// operator about it.
struct NightStart {
  Night night;
  bool resumed = false;  // a saved game was found and taken up
  BoardSettings board;   // how the board ran the game taken up
  // Where the night is saved from now on; "" when it must not be (its
  // folder is refused, or `unsaved_reason` was given).
  std::string saved_game_path;
  // What went wrong, one message each (lines may follow the first),
  // in the order found.
  std::vector<std::string> problems;
};

// Starts the board's night: resumes the game saved at `saved_game_path`
// (SavedGamePath() when empty), set aside when it cannot be read; then
// opens `register_path` (absolute; "" for none) for it; and without one, or
// when that cannot be read, the register the game was played with. A game
// whose register changed since waits for its own (Night::register_change).
// With `unsaved_reason` (why the game's lock could not be had), nothing is
// read or saved. Throws nothing: what goes wrong is in `problems`.
NightStart StartNight(std::string saved_game_path,
                      const std::string& unsaved_reason,
                      const std::string& register_path);

// Opens the register at `path` (absolute) for `night`: "" when the night
// plays with it from now on, else the message for the operator (a file that
// cannot be read, a register that is not the game's).
std::string OpenNightRegister(Night& night, const std::string& path);

}  // namespace cartelle
