// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/pot.h"
#include "game/prize_check.h"
#include "game/register_identity.h"

namespace cartelle {

// The caller's board keeps its game in one JSON file, rewritten after every
// draw and every undo, so that a crash or a power cut loses at most the draw
// in progress:
//   {
//     "registro": "/home/anna/cartelle.csv",
//     "registro_sha256": "9f86d081884c7d65...",
//     "registro_cartelle": 300,
//     "vendute": "1-60, 73",
//     "tombolino": false,
//     "regole": "bingo90",
//     "regole_prima": [
//       {"fino_a": 12, "vendute": "1-60", "tombolino": false}
//     ],
//     "registro_aggiunte": [{"dopo": 10, "cartelle": "241-300"}],
//     "estratti": [42, 7, 88],
//     "premi": [
//       {"premio": "ambo", "estrazione": 7, "numero": 42, "cartelle": [3, 15]}
//     ]
//   }
// "registro" is the register's absolute path, or "" when none is open;
// a path that is not UTF-8 is written there with U+FFFD for each byte that
// is not, and whole in "registro_byte", just after it: printable ASCII as
// itself but for '%', '"' and '\\', every other byte as %XX (uppercase hex),
// "/srv/registro-%FF%FE.csv"; a file that has "registro_byte" names the
// register by it, and "registro" is then only its readable form;
// "registro_sha256" and "registro_cartelle" the SHA-256 (64 lowercase hex
// digits) and the card count of that register as it was when the game last
// took it, so that a register changed since is noticed ("" and 0 when
// unknown); "vendute" the cards sold now, as SoldCards::Text writes them
// ("" for every card); "tombolino" whether the tombolino is played now;
// "regole" the game's rules, "tombola" or "bingo90", the same all night and
// written only for bingo90 (a file without it, as every file written before
// it existed, is a game of tombola);
// "montepremi" the pot, written when it has a price or shares: {"prezzo":
// 150, "a_serie": false, "quote": "ambo=10%, tombola=50.00"}, the price in
// cents of a card (of a strip of six with "a_serie") and the shares as
// ParseShares reads them ("" for the game's defaults);
// "regole_prima" the rules the game played by before, oldest first, each
// with the last draw it was in play for ("fino_a", ascending);
// "registro_aggiunte" the cards added to the register during the game, in
// play from the draw after "dopo"; "estratti" the numbers in the order
// drawn; "premi" the prizes won, in prize order, with the draw (1-based) and
// number that won each and the serials of the cards that won it then.
// Rules a game played by before those it plays by now: up to draw `until`.
struct EarlierRules {
  int until = 0;
  GameRules rules;

  bool operator==(const EarlierRules&) const = default;
};

// How the caller runs the board tonight, kept with the game so that a
// restart goes on the same way: the live night's address ("diretta":
// "192.168.1.20:8090", written while it is on), the fan-out engine it
// publishes to as well ("pubblica": "http://127.0.0.1:8091/pubblica", as
// ReadPublishUrl reads it, written when set, whether the live night is on or
// not), the seconds between automatic draws ("estrazione_automatica": 8,
// 3 to 60, written while on) and the page's address for the players when
// they reach it elsewhere than at the server, behind nginx
// ("indirizzo_giocatori": "https://tombola.example.org/", as IsPlayersUrl
// takes it, written when set).
struct BoardSettings {
  std::string online;         // "" while the live night is off
  std::string publish;        // "" to serve from the live night's own server
  int auto_call_seconds = 0;  // 0 while automatic calling is off
  std::string players_url;    // "" for the live night's own address

  bool operator==(const BoardSettings&) const = default;
};

struct SavedGame {
  BoardSettings board;
  PotRules pot;
  RegisterIdentity register_identity;
  GameRules rules;  // in play now, from the draw after the last `until`
  std::vector<EarlierRules> earlier_rules;  // `until` ascending
  std::vector<LateCards> late_cards;        // `after` ascending
  std::vector<int> drawn;
  std::vector<PrizeWin> prizes;

  bool operator==(const SavedGame&) const = default;
};

// The file's text, which always reads back as `game`, whatever bytes the
// register's path has.
std::string SavedGameJson(const SavedGame& game);

// Reads exactly the shape above: each key at most once, in any order,
// nothing else; "registro", "estratti" and "premi" always, the others
// when the file has them (a file written before they existed lacks them,
// and resumes with every card sold and no tombolino); whole numbers without
// sign, fraction or exponent; strings with every JSON escape, in valid
// UTF-8, and no NUL in the register's path ("registro_byte" included). The
// draws must be 1 to 90, none twice; each prize must name a draw that exists
// and its number, be one of the game's, and the tombolino only in a game that
// plays it. Anything else throws RunError with a reason that names the line.
// With `name`, the reason begins with it: "partita.json, riga 3: ...".
SavedGame ParseSavedGame(std::string_view text, std::string_view name = {});

// The saved game at `path` as a check reads it: found and opened as
// LoadSavedGame does, but nothing is ever set aside; a missing file, one
// that cannot be read and one that does not parse throw RunError naming it.
SavedGame ReadSavedGame(const std::string& path);

// $XDG_DATA_HOME/cartelle-tombola/partita.json, or
// ~/.local/share/cartelle-tombola/partita.json when XDG_DATA_HOME is unset,
// empty or not an absolute path.
std::string SavedGamePath();

// Writes `game` to `path` atomically: a temporary file in the same folder,
// flushed to disk, then renamed over the old one, so that `path` holds the
// old game or the new one and never part of either. Missing folders on the
// way are created, readable by the owner alone (0700), by SafeFile's link
// rule, as the file itself is written. The folder that holds the file must
// be the runner's and writable by nobody else. Throws RunError.
void WriteSavedGame(const std::string& path, const SavedGame& game);

// Opens the folder `folder` that holds a saved game, by SafeFile's link
// rule, as an O_PATH descriptor the caller closes, making it (0700) when
// `make` is set; -1 when it is missing. A folder that another user owns, or
// that others may write to, is refused (RunError): they could swap the game
// for a link to one of the runner's files, which the next draw would then
// overwrite. So is a folder above it that another user (not root) owns, or
// that everyone may write and is not sticky: they could swap the game's
// folder itself for a link to one of the runner's folders.
int OpenGameFolder(const std::string& folder, bool make);

// What was found at start.
struct SavedGameLoad {
  bool found = false;     // a game was read
  SavedGame game;         // when found
  std::string fault;      // why the file could not be read, when it was not
  std::string set_aside;  // where the unreadable file now is
};

// Reads the saved game at `path`, found by SafeFile's link rule. No file (or
// no folder) is no game. Only a regular file of at most 16 MiB is read, and
// without blocking: anything else at `path` (a folder, FIFO, device, socket,
// a link to /proc or to a device, a link the rule would not follow, an
// over-large file), and a file that does not parse, is never read, deleted
// nor overwritten: it is renamed beside itself to
// "<path>.illeggibile-YYYYMMDD-HHMMSS" (local time, with "-2", "-3", ...
// when that name is taken), so that a new game can be saved while the old
// one can still be looked at. Throws RunError when that rename fails and
// when the folder is another user's or writable by others; the caller must
// then not write to `path`, and plays on unsaved.
SavedGameLoad LoadSavedGame(const std::string& path);

}  // namespace cartelle
