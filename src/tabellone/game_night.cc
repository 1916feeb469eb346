// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/game_night.h"

#include <limits.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "cards/system_sources.h"
#include "common/run_error.h"
#include "desktop/program_language.h"
#include "game/night_start.h"
#include "game/saved_game.h"
#include "tabellone/smorfia_file.h"

namespace cartelle {
namespace {

// Serials named in an announcement before "e altre N".
constexpr int kAnnouncedSerials = 8;

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

std::string ToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// `path` from the working folder, byte for byte: Qt's file names are
// UTF-8, and would change a name that is not.
std::string AbsolutePath(const std::string& path) {
  if (path.starts_with('/')) return path;
  char here[PATH_MAX];
  // When the working folder cannot be named, the path is handed on still relative.
  if (getcwd(here, sizeof here) == nullptr) return path;
  return std::string(here) + "/" + path;
}

}  // namespace

// Names at most `max_serials` cards and counts the rest: 3, 8 and 74 with a limit of 2 give
// "Cartelle 3, 8 e altre 1". The singular depends on how many serials there are, not on how many
// are shown.
QString SerialsText(const std::vector<uint32_t>& serials, int max_serials) {
  QString text = serials.size() == 1 ? GameNight::tr("Cartella ")
                                     : GameNight::tr("Cartelle ");
  const int shown =
      std::min<int>(max_serials, static_cast<int>(serials.size()));
  for (int i = 0; i < shown; ++i) {
    if (i > 0) text += QStringLiteral(", ");
    text += QString::number(serials[i]);
  }
  const int more = static_cast<int>(serials.size()) - shown;
  if (more > 0) text += GameNight::tr(" e altre %1").arg(more);
  return text;
}

// Only keeps what it is given; no game is read or written until Start. Listeners should be
// connected in between, because Start already emits problems and the first state.
GameNight::GameNight(NightSurroundings surroundings, QObject* parent)
    : QObject(parent),
      random_(surroundings.random != nullptr ? *surroundings.random
                                             : DrawRandom()),
      saved_game_path_(std::move(surroundings.saved_game_path)),
      unsaved_reason_(std::move(surroundings.unsaved_reason)) {}

GameNight::~GameNight() = default;

// Takes over the night that StartNight hands back, with its board settings and the path to save
// to, which replaces the one given to the constructor. The calls are loaded once night_ is in
// place, because they depend on its rules, and the state is saved before the signals that make
// listeners read it. Returns whether a saved game was resumed.
bool GameNight::Start(const std::string& register_path) {
  NightStart start = StartNight(
      saved_game_path_, unsaved_reason_,
      register_path.empty() ? std::string() : AbsolutePath(register_path));
  night_ = std::move(start.night);
  board_settings_ = start.board;
  saved_game_path_ = std::move(start.saved_game_path);
  register_change_ = FromUtf8(night_.register_change());
  for (const std::string& problem : start.problems) {
    emit Problem(FromUtf8(problem));
  }
  LoadCalls();
  Save();
  emit RegisterChanged();
  emit GameReset();
  emit Changed();
  return start.resumed;
}

int GameNight::Draw() {
  const int number = night_.Draw(random_);
  // 0 means that no number came out: nothing is saved or signalled.
  if (number != 0) AfterDraw(number);
  return number;
}

Night::Mark GameNight::Mark(int number) {
  const Night::Mark marked = night_.MarkNumber(number);
  if (marked == Night::Mark::kMarked) AfterDraw(number);
  return marked;
}

// The common end of Draw and Mark. The game is saved before any listener hears of the number, and
// the announcement is settled before NumberDrawn. A draw that wins nothing, or automatic
// announcing switched off, gives an empty text, which takes down the previous announcement.
void GameNight::AfterDraw(int number) {
  Save();
  SetAnnouncement(auto_announce_ ? PrizesOfLastDraw() : QString());
  emit NumberDrawn(number);
  emit Changed();
}

int GameNight::Undo() {
  const int number = night_.Undo();
  if (number == 0) return 0;
  Save();
  // The announcement may name a prize won by the number just taken back.
  SetAnnouncement(QString());
  emit NumberUndone(number);
  emit Changed();
  return number;
}

void GameNight::NewGame() {
  night_.NewGame();
  Save();
  SetAnnouncement(QString());
  emit GameReset();
  emit Changed();
}

bool GameNight::OpenRegister(const QString& path) {
  // On failure UseRegister has already emitted the problem, so nothing is saved and no change is
  // signalled.
  if (!UseRegister(ToPath(QFileInfo(path).absoluteFilePath()))) return false;
  Save();
  emit RegisterChanged();
  emit Changed();
  return true;
}

bool GameNight::UseRegister(const std::string& path) {
  const std::string problem = OpenNightRegister(night_, path);
  // register_change_ mirrors the night's own text, so it is copied after each attempt, failed or
  // not.
  register_change_ = FromUtf8(night_.register_change());
  if (problem.empty()) return true;
  emit Problem(FromUtf8(problem));
  return false;
}

void GameNight::AcceptChangedRegister() {
  // Without a pending change this does nothing; going on would reset the listeners' game for no
  // reason.
  if (night_.register_change().empty()) return;
  night_.AcceptChangedRegister();
  register_change_.clear();
  Save();
  SetAnnouncement(QString());
  emit RegisterChanged();
  emit GameReset();
  emit Changed();
}

void GameNight::Announce(const QString& text) { SetAnnouncement(text); }

void GameNight::SetAutoAnnounce(bool on) { auto_announce_ = on; }

void GameNight::SetBoardSettings(const BoardSettings& settings) {
  // Equal settings stop here, which spares a write of the saved game and a round of updates.
  if (settings == board_settings_) return;
  board_settings_ = settings;
  Save();
  emit Changed();
}

void GameNight::SetOnlineUrl(const QString& url) {
  // Unlike the board settings, the address is not part of what Save writes, so only the signal
  // follows.
  if (url == online_url_) return;
  online_url_ = url;
  emit Changed();
}

void GameNight::SetHeader(const QString& header) {
  if (header == header_) return;
  header_ = header;
  emit Changed();
}

void GameNight::SetAnnouncement(const QString& text) {
  // Announcing the same text twice signals once.
  if (text == announcement_) return;
  announcement_ = text;
  emit AnnouncementChanged(announcement_);
}

QString GameNight::PrizesOfLastDraw() const {
  QStringList parts;
  for (const PrizeWin& win : prizes()) {
    // A win belongs to the last draw when its draw equals the count of numbers out: after 17
    // draws, only wins with draw 17 are named.
    if (win.draw != game().count()) continue;
    QString part = QStringLiteral("%1! %2").arg(
        QString::fromUtf8(PrizeTitle(win.prize, WindowLanguage())).toUpper(),
        SerialsText(win.serials, kAnnouncedSerials));
    const QString payout = Payout(win);
    if (!payout.isEmpty()) part += QStringLiteral(" — ") + payout;
    parts << part;
  }
  return parts.join(QStringLiteral("   "));
}

void GameNight::SetRules(GameRules rules) {
  if (rules == night_.rules()) return;
  // Compared before SetRules, which replaces the night's rules and empties `rules` by the move.
  const bool other_game = rules.game != night_.rules().game;
  night_.SetRules(std::move(rules));
  // Each game has its calls: the smorfia's names, or bingo's.
  if (other_game) LoadCalls();
  Save();
  emit Changed();
}

void GameNight::SetPot(PotRules pot) {
  if (pot == night_.pot()) return;
  night_.SetPot(std::move(pot));
  Save();
  emit Changed();
}

QString GameNight::Payout(const PrizeWin& win) const {
  // A default PotRules means no pot, and the empty text keeps the dash out of the announcement.
  if (night_.pot() == PotRules{}) return {};
  const Cents amount = AmountOf(night_.Amounts(), win.prize);
  return QString::fromStdString(PayoutText(win, amount));
}

std::optional<Prize> GameNight::PrizeInPlay() const {
  return night_.PrizeInPlay();
}

std::optional<Prize> GameNight::PrizeOfLastDraw() const {
  return night_.PrizeOfLastDraw();
}

ClaimVerdict GameNight::Judge(uint32_t serial,
                              std::optional<Prize> prize) const {
  return night_.Judge(serial, prize, WindowLanguage());
}

void GameNight::SetSmorfiaShown(bool on) {
  if (on == smorfia_shown_) return;
  smorfia_shown_ = on;
  emit Changed();
}

// Calls are used only when they are in the windows' language; otherwise CallOf gives no name and
// LoadCalls loads none.
bool GameNight::HasCalls() const {
  return night_.rules().set().calls_language == WindowLanguage();
}

QString GameNight::CallOf(int number) const {
  if (!smorfia_shown_ || !HasCalls()) return QString();
  return FromUtf8(calls_.Name(number));
}

QString GameNight::LastName() const {
  return game().last() == 0 ? QString() : CallOf(game().last());
}

void GameNight::LoadCalls() {
  // Emptied first, so that the names of the previous game do not linger when the new one has no
  // calls in this language.
  calls_ = Smorfia();
  if (!HasCalls()) return;
  SmorfiaLoad calls = LoadSmorfia(night_.rules().set());
  // Whatever was loaded is taken even when a fault is reported with it.
  calls_ = std::move(calls.smorfia);
  if (!calls.fault.empty()) emit Problem(FromUtf8(calls.fault));
}

void GameNight::Save() {
  // An empty path means the game is not being saved.
  if (saved_game_path_.empty()) return;
  try {
    SavedGame game = night_.Saved();
    // The board settings are held here and not in the night, so they are added to its saved state
    // before writing.
    game.board = board_settings_;
    WriteSavedGame(saved_game_path_, game);
    // A write that succeeds rearms the warning, so a later failure is reported again.
    save_failed_ = false;
  } catch (const RunError& error) {
    // Said once, not at every draw; the window keeps showing it.
    if (!save_failed_) {
      save_failed_ = true;
      emit Problem(GameNight::tr("La partita non si può salvare: %1\nSi "
                                 "continua a giocare, ma un riavvio non la "
                                 "riprenderebbe.")
                       .arg(FromUtf8(error.what())));
    }
  }
}

}  // namespace cartelle
