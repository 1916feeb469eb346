// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/game_night.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "cards/system_sources.h"
#include "common/run_error.h"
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

}  // namespace

QString SerialsText(const std::vector<uint32_t>& serials, int max_serials) {
  QString text = serials.size() == 1 ? QStringLiteral("Cartella ")
                                     : QStringLiteral("Cartelle ");
  const int shown =
      std::min<int>(max_serials, static_cast<int>(serials.size()));
  for (int i = 0; i < shown; ++i) {
    if (i > 0) text += QStringLiteral(", ");
    text += QString::number(serials[i]);
  }
  const int more = static_cast<int>(serials.size()) - shown;
  if (more > 0) text += QStringLiteral(" e altre %1").arg(more);
  return text;
}

GameNight::GameNight(TabellonePlatform platform, QObject* parent)
    : QObject(parent),
      random_(platform.random != nullptr ? *platform.random : DrawRandom()),
      saved_game_path_(std::move(platform.saved_game_path)),
      unsaved_reason_(std::move(platform.unsaved_reason)) {}

GameNight::~GameNight() = default;

bool GameNight::Start(const QString& register_path) {
  if (!unsaved_reason_.empty()) {
    emit Problem(FromUtf8(unsaved_reason_) +
                 QStringLiteral(" La partita non sarà salvata."));
    saved_game_path_.clear();
  } else if (saved_game_path_.empty()) {
    try {
      saved_game_path_ = SavedGamePath();
    } catch (const RunError& error) {
      emit Problem(FromUtf8(error.what()) +
                   QStringLiteral(" La partita non sarà salvata."));
    }
  }
  bool resumed = false;
  if (!saved_game_path_.empty()) {
    try {
      SavedGameLoad load = LoadSavedGame(saved_game_path_);
      if (!load.set_aside.empty()) {
        emit Problem(QStringLiteral("La partita salvata non si legge (%1). Il "
                                    "file è stato messo da parte come «%2»; "
                                    "inizia una nuova partita.")
                         .arg(FromUtf8(load.fault), FromUtf8(load.set_aside)));
      }
      if (load.found) {
        game_ = Game(load.game.drawn);
        register_path_ = load.game.register_path;
        register_sha256_ = load.game.register_sha256;
        register_cards_ = load.game.register_cards;
        rules_ = load.game.rules;
        kept_prizes_ = load.game.prizes;
        resumed = true;
      }
    } catch (const RunError& error) {
      emit Problem(FromUtf8(error.what()) +
                   QStringLiteral(" La partita non sarà salvata."));
      saved_game_path_.clear();
    }
  }
  SmorfiaLoad smorfia = LoadSmorfia();
  smorfia_ = std::move(smorfia.smorfia);
  if (!smorfia.fault.empty()) emit Problem(FromUtf8(smorfia.fault));
  if (!register_path.isEmpty()) OpenRegister(register_path);
  // Without a register named, or when the one named cannot be read, the
  // game goes on with the register it was played with.
  if (resumed && !register_path_.empty() && !tracker_) {
    try {
      OpenedRegister opened = cartelle::OpenRegister(register_path_);
      SavedGame played;
      played.register_sha256 = register_sha256_;
      played.register_cards = register_cards_;
      const std::string change = RegisterChange(played, opened, register_path_);
      if (change.empty()) {
        UseRegister(std::move(opened), register_path_);
      } else {
        // The prizes announced were won on the old cards: they stay.
        changed_register_ = std::move(opened);
        register_change_ = FromUtf8(change);
        emit Problem(register_change_ +
                     QStringLiteral(".\nI premi salvati restano come sono e "
                                    "nessuna cartella si verifica finché non "
                                    "apri il registro giusto; oppure continua "
                                    "con quello nuovo, che inizia una nuova "
                                    "partita."));
      }
    } catch (const RunError& error) {
      emit Problem(QStringLiteral("%1\nGli estratti della partita restano; "
                                  "per i premi apri il registro giusto con "
                                  "«Apri registro...».")
                       .arg(FromUtf8(error.what())));
    }
  }
  Save();
  emit RegisterChanged();
  emit GameReset();
  emit Changed();
  return resumed;
}

int GameNight::Draw() {
  if (game_.finished()) return 0;
  const int number = game_.Draw(random_);
  AfterDraw(number);
  return number;
}

bool GameNight::Mark(int number) {
  if (!game_.Mark(number)) return false;
  AfterDraw(number);
  return true;
}

void GameNight::AfterDraw(int number) {
  if (tracker_) tracker_->Draw(number);
  Save();
  SetAnnouncement(auto_announce_ ? PrizesOfLastDraw() : QString());
  emit NumberDrawn(number);
  for (const PrizeWin& win : prizes()) {
    if (win.draw == game_.count()) emit PrizeReached(win);
  }
  emit Changed();
}

int GameNight::Undo() {
  const int number = game_.Undo();
  if (number == 0) return 0;
  if (tracker_) tracker_->Undo();
  // A kept prize goes with the draw that won it.
  std::erase_if(kept_prizes_, [this](const PrizeWin& win) {
    return win.draw > game_.count();
  });
  Save();
  SetAnnouncement(QString());
  emit NumberUndone(number);
  emit Changed();
  return number;
}

void GameNight::NewGame() {
  game_.NewGame();
  kept_prizes_.clear();
  if (tracker_) tracker_->Restart({});
  Save();
  SetAnnouncement(QString());
  emit GameReset();
  emit Changed();
}

bool GameNight::OpenRegister(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  try {
    OpenedRegister opened = cartelle::OpenRegister(ToPath(absolute));
    if (changed_register_) {
      // Only the game's own cards end the wait.
      SavedGame played;
      played.register_sha256 = register_sha256_;
      played.register_cards = register_cards_;
      const std::string change =
          RegisterChange(played, opened, ToPath(absolute));
      if (!change.empty()) {
        emit Problem(FromUtf8(change) +
                     QStringLiteral(": non è il registro della partita."));
        return false;
      }
    }
    UseRegister(std::move(opened), ToPath(absolute));
  } catch (const RunError& error) {
    emit Problem(FromUtf8(error.what()));
    return false;
  }
  Save();
  emit RegisterChanged();
  emit Changed();
  return true;
}

void GameNight::UseRegister(OpenedRegister opened, const std::string& path) {
  PrizeTracker tracker(std::move(opened.cards), rules_);
  tracker.Restart(game_.drawn());
  tracker_.emplace(std::move(tracker));
  register_path_ = path;
  register_sha256_ = std::move(opened.sha256);
  register_cards_ = tracker_->cards().entries().size();
  changed_register_.reset();
  kept_prizes_.clear();
  register_change_.clear();
}

void GameNight::AcceptChangedRegister() {
  if (!changed_register_) return;
  game_.NewGame();
  OpenedRegister opened = std::move(*changed_register_);
  UseRegister(std::move(opened), register_path_);
  Save();
  SetAnnouncement(QString());
  emit RegisterChanged();
  emit GameReset();
  emit Changed();
}

void GameNight::Announce(const QString& text) { SetAnnouncement(text); }

void GameNight::SetAutoAnnounce(bool on) { auto_announce_ = on; }

void GameNight::SetHeader(const QString& header) {
  if (header == header_) return;
  header_ = header;
  emit Changed();
}

void GameNight::SetAnnouncement(const QString& text) {
  if (text == announcement_) return;
  announcement_ = text;
  emit AnnouncementChanged(announcement_);
}

QString GameNight::PrizesOfLastDraw() const {
  QStringList parts;
  for (const PrizeWin& win : prizes()) {
    if (win.draw != game_.count()) continue;
    parts << QStringLiteral("%1! %2").arg(
        QString::fromLatin1(PrizeName(win.prize)).toUpper(),
        SerialsText(win.serials, kAnnouncedSerials));
  }
  return parts.join(QStringLiteral("   "));
}

const std::vector<PrizeWin>& GameNight::prizes() const {
  static const std::vector<PrizeWin> kNone;
  if (tracker_) return tracker_->prizes();
  // A game whose register is changed or cannot be read keeps the prizes it
  // saved: they were announced, and no other cards may rewrite them.
  return register_path_.empty() ? kNone : kept_prizes_;
}

void GameNight::SetRules(GameRules rules) {
  if (rules == rules_) return;
  rules_ = std::move(rules);
  if (tracker_) tracker_->SetRules(rules_);
  Save();
  emit Changed();
}

std::optional<Prize> GameNight::PrizeInPlay() const {
  if (!tracker_) return std::nullopt;
  return tracker_->PrizeInPlay();
}

std::optional<Prize> GameNight::PrizeOfLastDraw() const {
  if (!tracker_) return std::nullopt;
  return tracker_->PrizeOfLastDraw();
}

ClaimVerdict GameNight::Judge(uint32_t serial,
                              std::optional<Prize> prize) const {
  return tracker_->Judge(serial, prize);
}

void GameNight::SetSmorfiaShown(bool on) {
  if (on == smorfia_shown_) return;
  smorfia_shown_ = on;
  emit Changed();
}

QString GameNight::LastName() const {
  if (!smorfia_shown_ || game_.last() == 0) return QString();
  return FromUtf8(smorfia_.Name(game_.last()));
}

void GameNight::Save() {
  if (saved_game_path_.empty()) return;
  SavedGame saved;
  saved.register_path = register_path_;
  saved.register_sha256 = register_sha256_;
  saved.register_cards = register_cards_;
  saved.rules = rules_;
  saved.drawn.assign(game_.drawn().begin(), game_.drawn().end());
  saved.prizes = prizes();
  const bool was_failed = save_failed_;
  try {
    WriteSavedGame(saved_game_path_, saved);
    save_failed_ = false;
  } catch (const RunError& error) {
    // Said once, not at every draw; the window keeps showing it.
    if (!save_failed_) {
      save_failed_ = true;
      emit Problem(QStringLiteral("La partita non si può salvare: %1\nSi "
                                  "continua a giocare, ma un riavvio non la "
                                  "riprenderebbe.")
                       .arg(FromUtf8(error.what())));
    }
  }
  if (was_failed != save_failed_) emit SaveStateChanged(!save_failed_);
}

}  // namespace cartelle
