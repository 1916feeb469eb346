// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_generator.h"
#include "cards/card_register.h"
#include "game/card_verdict.h"
#include "game/game.h"
#include "game/night.h"
#include "game/prize_check.h"
#include "game/smorfia.h"

namespace cartelle {

// What the night takes from its surroundings; tests give their own.
struct NightSurroundings {
  RandomSource* random = nullptr;  // null: DrawRandom()
  std::string saved_game_path;     // empty: SavedGamePath()
  // Why the game must not be saved (its lock could not be had), UTF-8; empty
  // when it may.
  std::string unsaved_reason = {};
};

// The night (Night) as the windows see it: its changes as signals, its
// sentences as QString, the saved game rewritten after every change, the
// smorfia and the banner. The operator's window and the hall's window call
// its methods and follow its signals; neither keeps a copy of any of it.
// Every change is saved before it is signalled, so that what the hall sees
// is what a restart resumes.
class GameNight : public QObject {
  Q_OBJECT

 public:
  explicit GameNight(NightSurroundings surroundings = {},
                     QObject* parent = nullptr);
  ~GameNight() override;

  // Starts the night (StartNight): resumes the saved game with its
  // register, then opens `register_path` instead when it is not empty. What
  // goes wrong is signalled as Problem. True when a saved game was resumed.
  // `register_path` is the file's name as the system has it, bytes that
  // need not be UTF-8, absolute or from the working folder.
  bool Start(const std::string& register_path = {});

  // Draws with the program's fair draw; returns the number, 0 when all 90
  // are drawn. A faulty random source throws RunError.
  int Draw();
  // A number drawn from a real bag; anything but kMarked changes nothing.
  Night::Mark Mark(int number);
  // Takes back the last draw; its number, 0 when nothing is drawn.
  int Undo();
  void NewGame();
  // Opens the register at `path` for the game (Night::UseRegister: a batch
  // added to the game's own joins from the next draw); false, with Problem
  // signalled and the game's register unchanged, when it cannot be read or
  // is not the game's.
  bool OpenRegister(const QString& path);

  // When the game's own register has changed since the game began (it was
  // made again), or another was opened once numbers were drawn: why, as one
  // sentence ("Il registro
  // ... è cambiato dopo l'inizio della partita: ..."); "" otherwise. Until
  // the right register is opened, or the operator goes on with the new one,
  // the saved prizes stay as they are and no claim is judged.
  const QString& register_change() const { return register_change_; }
  // Goes on with the changed register: a new game with its cards.
  void AcceptChangedRegister();

  // What the night plays from the next draw on: which cards were sold, and
  // the tombolino. The prizes won stay.
  void SetRules(GameRules rules);
  const GameRules& rules() const { return night_.rules(); }
  // The pot from now on: its price and shares.
  void SetPot(PotRules pot);
  // What `win` pays as the prize list and the hall say it ("33,33 €
  // ciascuna, 0,01 € di resto alla cartella 12"); "" without a pot.
  QString Payout(const PrizeWin& win) const;
  // The prize the hall plays for now, and the one the last number played
  // for (what a claim at once is for); nullopt without a register, or once
  // every prize is won.
  std::optional<Prize> PrizeInPlay() const;
  std::optional<Prize> PrizeOfLastDraw() const;
  // The verdict on the claim of the card with `serial` for `prize` (nullopt:
  // its highest), by the rules; the register must be open.
  ClaimVerdict Judge(uint32_t serial, std::optional<Prize> prize) const;

  // The calls of the game in play (the smorfia's names, bingo's calls),
  // shown under the last number and said by the voice while on.
  void SetSmorfiaShown(bool on);
  bool smorfia_shown() const { return smorfia_shown_; }
  // Whether the game in play has calls in the windows' language: the
  // smorfia in Italian, bingo's calls in English. In the other language
  // each number is called by itself, as a caller of that language would.
  bool HasCalls() const;
  // The call of `number` (1 to 90) while the calls are on and the game has
  // them in the windows' language: "la paura" for 90 at tombola in Italian,
  // "Top of the shop" at bingo in English; "" otherwise.
  QString CallOf(int number) const;
  // CallOf the last number; "" before the first.
  QString LastName() const;

  // The banner the hall shows, "" for none. It lasts until the next change
  // of the draws. With auto-announce on, each draw that reaches a prize
  // announces it by itself.
  void Announce(const QString& text);
  const QString& announcement() const { return announcement_; }
  void SetAutoAnnounce(bool on);
  bool auto_announce() const { return auto_announce_; }

  // How the caller runs the board tonight (the live night's address,
  // automatic calling), saved with the game.
  void SetBoardSettings(const BoardSettings& settings);
  const BoardSettings& board_settings() const { return board_settings_; }
  // The live night's page for the players while it runs
  // ("http://192.168.1.20:8090/", or the address set for them behind nginx,
  // "https://tombola.example.org/"), for the hall to show; "" while it does
  // not.
  void SetOnlineUrl(const QString& url);
  const QString& online_url() const { return online_url_; }

  // The night's header, as printed on its cards, for the hall to show; ""
  // for none.
  void SetHeader(const QString& header);
  const QString& header() const { return header_; }

  const Night& night() const { return night_; }
  const Game& game() const { return night_.game(); }
  // Null while no register is open, or while the game's cannot be read.
  const CardRegister* card_register() const { return night_.cards(); }
  // The game's register's path (UTF-8), kept while its file cannot be read;
  // empty when the game has none.
  const std::string& register_path() const {
    return night_.register_identity().path;
  }
  const std::vector<PrizeWin>& prizes() const { return night_.prizes(); }
  // The prizes first reached by the last draw, as "AMBO! Cartella 12"; ""
  // when it reached none.
  QString PrizesOfLastDraw() const;
  // False while the game cannot be saved, or saving is off: a restart would
  // not resume it.
  bool saved() const { return !saved_game_path_.empty() && !save_failed_; }

 signals:
  // After the game has been saved; Changed follows each of them.
  void NumberDrawn(int number);
  void NumberUndone(int number);
  void GameReset();
  void RegisterChanged();
  void AnnouncementChanged(const QString& text);
  // Any change of what the windows show.
  void Changed();
  // Something the operator must read: a file that could not be read or
  // written.
  void Problem(const QString& message);

 private:
  void Save();
  // Opens the register at `path` (UTF-8) for the night; false, with Problem
  // signalled, when it cannot be read or is not the game's.
  bool UseRegister(const std::string& path);
  void SetAnnouncement(const QString& text);
  void AfterDraw(int number);
  // Reads the calls of the game in play, when it has them in the windows'
  // language; a fault is a Problem.
  void LoadCalls();

  RandomSource& random_;
  std::string saved_game_path_;  // empty when saving is off
  std::string unsaved_reason_;
  bool save_failed_ = false;

  Night night_;
  QString register_change_;
  Smorfia calls_;  // empty while the game has none in the language
  bool smorfia_shown_ = false;
  QString announcement_;
  bool auto_announce_ = false;
  QString header_;
  BoardSettings board_settings_;
  QString online_url_;
};

// "Cartella 3" or "Cartelle 3, 15"; a long list is cut after `max_serials`,
// saying how many more there are.
QString SerialsText(const std::vector<uint32_t>& serials, int max_serials);

}  // namespace cartelle
