// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/night.h"

#include <algorithm>
#include <utility>

#include "common/message.h"
#include "common/run_error.h"

namespace cartelle {
namespace {

// Runs a game against a register of cards: it records draws, finds who wins each prize and keeps
// what is needed to save and resume. A draw goes to game_ first, then to CountDraw, which asks the
// tracker for winners and adds them to prizes_. Rules and late cards are stored with the draw
// after which they began, so who competes can be worked out for past draws as well as the next.
// Without a tracker draws are still recorded but no prize is counted; taking a register replays
// them.
const PrizeWin* WinOf(std::span<const PrizeWin> prizes, Prize prize) {
  for (const PrizeWin& win : prizes) {
    if (win.prize == prize) return &win;
  }
  return nullptr;
}

}  // namespace

// The saved form gives the draw at which each earlier set of rules ended, while rules_ holds the
// draw after which each began. Earlier rules ending at 5 and 12 become entries after 0 and 5, with
// the present rules after 12.
Night::Night(const SavedGame& saved)
    : game_(saved.drawn),
      late_(saved.late_cards),
      identity_(saved.register_identity),
      prizes_(saved.prizes),
      pot_(saved.pot) {
  rules_.clear();
  int after = 0;
  for (const EarlierRules& earlier : saved.earlier_rules) {
    rules_.push_back({after, earlier.rules});
    after = earlier.until;
  }
  rules_.push_back({after, saved.rules});
}

SavedGame Night::Saved() const {
  SavedGame saved;
  saved.register_identity = identity_;
  saved.rules = rules();
  // The reverse of the constructor: a set of rules lasts until the next entry begins, and the last
  // entry is left out because it is saved as the present rules.
  for (size_t i = 0; i + 1 < rules_.size(); ++i) {
    saved.earlier_rules.push_back({rules_[i + 1].after, rules_[i].rules});
  }
  saved.late_cards = late_;
  saved.drawn.assign(game_.drawn().begin(), game_.drawn().end());
  saved.prizes = prizes_;
  saved.pot = pot_;
  return saved;
}

int Night::Draw(RandomSource& random) {
  if (game_.finished()) return 0;
  game_.Draw(random);
  CountDraw(game_.count(), ChangedAfter(game_.count() - 1));
  return game_.last();
}

Night::Mark Night::MarkNumber(int number) {
  if (!game_.Mark(number)) {
    // With all 90 drawn, every number is drawn already.
    return number < 1 || number > Game::kNumbers ? Mark::kNotANumber
                                                 : Mark::kAlreadyDrawn;
  }
  CountDraw(game_.count(), ChangedAfter(game_.count() - 1));
  return Mark::kMarked;
}

int Night::Undo() {
  const int draw = game_.count();
  const int number = game_.Undo();
  if (number == 0) return 0;
  if (tracker_) tracker_->Undo(number);
  // A prize falls with the draw that won it and becomes open again, since CountDraw treats a prize
  // without a recorded win as still to be won.
  std::erase_if(prizes_, [&](const PrizeWin& win) { return win.draw >= draw; });
  // A change made after the draw taken back counts from its draw again:
  // the cards in play then are those in play now.
  const int count = draw - 1;
  for (RulesFrom& change : rules_) change.after = std::min(change.after, count);
  // An entry that now starts at the same draw as its successor governs no draw. Entries after 0, 4
  // and 5 become 0, 4 and 4 when the fifth draw goes, and the middle one is removed.
  while (rules_.size() > 1 && rules_[rules_.size() - 2].after == count) {
    rules_.erase(rules_.end() - 2);
  }
  for (LateCards& late : late_) late.after = std::min(late.after, count);
  // Groups that joined at different draws may now share one. They are merged, so that one entry
  // stands for one joining point.
  if (late_.size() > 1 && late_[late_.size() - 2].after == late_.back().after) {
    std::string both = late_[late_.size() - 2].serials.Text() + ", " +
                       late_.back().serials.Text();
    late_.pop_back();
    late_.back().serials = ParseSoldCards(both).sold;
  }
  // Cards that joined before the first draw play from the start.
  std::erase_if(late_, [](const LateCards& late) { return late.after == 0; });
  return number;
}

void Night::NewGame() {
  game_.NewGame();
  prizes_.clear();
  // The rules in force carry over to the new game from its first draw; the earlier ones go with
  // the draws they governed.
  rules_ = {RulesFrom{0, rules()}};
  late_.clear();
  if (tracker_) tracker_->Clear();
}

void Night::SetRules(GameRules rules) {
  if (rules == this->rules()) return;
  const int count = game_.count();
  // Prizes of two games in one would not add up to either.
  if (rules.game != this->rules().game && count > 0) {
    throw RunError(
        Message("Il gioco si cambia solo prima della prima estrazione: si "
                "comincia una partita nuova."));
  }
  // Two changes between the same two draws leave one entry, as the first never governed a draw.
  if (rules_.back().after == count) {
    rules_.back().rules = std::move(rules);
    // Back to the rules of before, at the same draw: no change at all.
    if (rules_.size() > 1 && rules_[rules_.size() - 2].rules == this->rules()) {
      rules_.pop_back();
    }
  } else {
    rules_.push_back({count, std::move(rules)});
  }
  if (tracker_) tracker_->SetCompeting(CompetingAt(count + 1));
}

const GameRules& Night::RulesAt(int draw) const {
  // The last rules that began before `draw`.
  for (size_t i = rules_.size(); i-- > 0;) {
    // The comparison is strict: rules set after draw 5 first hold at draw 6.
    if (rules_[i].after < draw) return rules_[i].rules;
  }
  return rules_.front().rules;
}

bool Night::Competes(uint32_t serial, int draw) const {
  if (!RulesAt(draw).sold.Contains(serial)) return false;
  for (const LateCards& late : late_) {
    // A card that joined after draw 5 is out at draws 1 to 5 and competes from draw 6.
    if (late.after >= draw && late.serials.Contains(serial)) return false;
  }
  return true;
}

bool Night::ChangedAfter(int draw) const {
  // The opening rules are stored after 0, and they are a start, not a change.
  if (draw <= 0) return false;
  for (const RulesFrom& change : rules_) {
    if (change.after == draw) return true;
  }
  for (const LateCards& late : late_) {
    if (late.after == draw) return true;
  }
  return false;
}

// One byte per card, in the order of the register's entries. Needs a tracker.
std::vector<uint8_t> Night::CompetingAt(int draw) const {
  const std::vector<RegisterEntry>& entries = tracker_->cards().entries();
  std::vector<uint8_t> competing(entries.size());
  for (size_t card = 0; card < entries.size(); ++card) {
    competing[card] = Competes(entries[card].serial, draw) ? 1 : 0;
  }
  return competing;
}

// The draw must already be in game_, which supplies its number. Prizes with a recorded win are
// closed, so replaying old draws neither replaces nor repeats them.
void Night::CountDraw(int draw, bool every_card) {
  if (!tracker_) return;
  const GameRules& rules = RulesAt(draw);
  const RuleSet& set = rules.set();
  PrizeTracker::Open open;
  open.rules = &set;
  for (const Prize prize : PrizesOf(rules)) {
    open.prizes[static_cast<int>(prize)] = WinOf(prizes_, prize) == nullptr;
  }
  // The later prize (the tombolino) is a second go at the last prize: only
  // after it was won, and never to its own winners.
  if (set.later) {
    const PrizeWin* last = WinOf(prizes_, set.prizes.back());
    bool& later = open.prizes[static_cast<int>(*set.later)];
    // The draw comparison matters in a replay, where the last prize may already be recorded from a
    // later draw: won at 61, it opens the later prize from 62, not while draw 40 is recounted.
    later = later && last != nullptr && last->draw < draw;
    if (last != nullptr) open.later_excluded = last->serials;
  }
  const int number = game_.drawn()[draw - 1];
  std::array<std::vector<uint32_t>, kPrizeKinds> winners =
      tracker_->Draw(number, open, every_card);
  for (int prize = 0; prize < kPrizeKinds; ++prize) {
    if (winners[prize].empty()) continue;
    prizes_.push_back(
        {static_cast<Prize>(prize), draw, number, std::move(winners[prize])});
  }
  std::stable_sort(
      prizes_.begin(), prizes_.end(),
      [](const PrizeWin& a, const PrizeWin& b) { return a.prize < b.prize; });
}

// Brings a fresh tracker up to the present draw by replaying the game with the cards that competed
// at each point. The competing cards are set again only where something changed, and at the end
// for the draw to come.
void Night::Recount() {
  tracker_->Clear();
  for (int draw = 1; draw <= game_.count(); ++draw) {
    const bool changed = draw == 1 || ChangedAfter(draw - 1);
    if (changed) tracker_->SetCompeting(CompetingAt(draw));
    CountDraw(draw, changed && draw > 1);
  }
  tracker_->SetCompeting(CompetingAt(game_.count() + 1));
}

void Night::Take(OpenedRegister opened, const std::string& path) {
  identity_.path = path;
  identity_.sha256 = std::move(opened.sha256);
  // Counted before the cards are moved into the tracker. UseRegister later takes this count as the
  // place where added cards begin.
  identity_.cards = opened.cards.entries().size();
  tracker_.emplace(std::move(opened.cards));
  waiting_.reset();
  waiting_path_.clear();
  change_.clear();
  Recount();
}

Night::RegisterOpening Night::UseRegister(OpenedRegister opened,
                                          const std::string& path) {
  const int count = game_.count();
  // With no register known and none waiting there is nothing to compare against, so the first one
  // is taken as the game's own.
  const RegisterFit fit = identity_.path.empty() && !waiting_
                              ? RegisterFit::kSame
                              : FitOf(opened, identity_);
  // One differing register may wait at a time; a further one is turned away and the first keeps
  // waiting.
  if (fit == RegisterFit::kOther && waiting_ && count > 0) {
    return {Opening::kRefused,
            Message("{}: non è il registro della partita",
                    RegisterChange(identity_, opened, path))};
  }
  if (fit == RegisterFit::kOther && count > 0) {
    // The prizes announced were won on the game's cards: they stay, and
    // other cards may not rewrite them.
    change_ = RegisterChange(identity_, opened, path);
    // Held until AcceptChangedRegister takes it or the game's own register is opened again.
    // Dropping the tracker stops the counting meanwhile.
    waiting_ = std::move(opened);
    waiting_path_ = path;
    tracker_.reset();
    return {Opening::kWaiting, change_};
  }
  if (fit == RegisterFit::kOther) prizes_.clear();
  const bool grown = fit == RegisterFit::kGrown;
  if (grown && count > 0) {
    const std::vector<RegisterEntry>& entries = opened.cards.entries();
    std::vector<uint32_t> serials;
    // New cards follow the known ones: from 100 cards to 120, entries 100 to 119 are the late
    // ones.
    for (size_t card = identity_.cards; card < entries.size(); ++card) {
      serials.push_back(entries[card].serial);
    }
    // If the register already grew since the last draw, those cards are gathered into the same
    // group, so two additions after draw 5 make one entry.
    if (!late_.empty() && late_.back().after == count) {
      for (const RegisterEntry& entry : entries) {
        if (late_.back().serials.Contains(entry.serial)) {
          serials.push_back(entry.serial);
        }
      }
      late_.pop_back();
    }
    late_.push_back({count, SoldCards::Of(std::move(serials))});
  }
  Take(std::move(opened), path);
  return {grown ? Opening::kGrown : Opening::kOpened, {}};
}

void Night::AcceptChangedRegister() {
  if (!waiting_) return;
  OpenedRegister opened = std::move(*waiting_);
  // A copy, because Take clears waiting_path_ while still holding a reference to its argument.
  const std::string path = waiting_path_;
  game_.NewGame();
  prizes_.clear();
  rules_ = {RulesFrom{0, rules()}};
  late_.clear();
  Take(std::move(opened), path);
}

int64_t Night::CardsInPlay() const {
  if (!tracker_) return 0;
  int64_t count = 0;
  for (const RegisterEntry& entry : tracker_->cards().entries()) {
    // Asks about the next draw, so cards that have just joined are counted.
    count += Competes(entry.serial, game_.count() + 1);
  }
  return count;
}

Cents Night::PotNow() const { return PotTotal(pot_, CardsInPlay()); }

std::vector<PrizeAmount> Night::Amounts() const {
  return PrizeAmounts(pot_, rules(), PotNow());
}

std::optional<Prize> Night::PrizeInPlay() const {
  if (!tracker_) return std::nullopt;
  // The qualifier is needed: the member of the same name hides the free function.
  return cartelle::PrizeInPlay(prizes_, rules(), game_.count());
}

std::optional<Prize> Night::PrizeOfLastDraw() const {
  if (!tracker_) return std::nullopt;
  return cartelle::PrizeInPlay(prizes_, rules(), game_.count() - 1);
}

ClaimVerdict Night::Judge(uint32_t serial, std::optional<Prize> prize,
                          Language language) const {
  const RegisterEntry* entry = tracker_->cards().Find(serial);
  // Indexed by draw, with 0 unused and one place past the last draw: 34 draws need 36 places, and
  // place 35 tells whether the card competes now.
  std::vector<uint8_t> in_play(game_.count() + 2);
  for (int draw = 1; draw <= game_.count() + 1; ++draw) {
    in_play[draw] = Competes(serial, draw) ? 1 : 0;
  }
  ClaimVerdict verdict =
      JudgeClaim(serial, entry != nullptr ? &entry->card : nullptr, prize,
                 rules(), game_.drawn(), prizes_, in_play, language);
  // With a pot, a winner is told what it takes.
  if (verdict.wins() && pot_ != PotRules{}) {
    const Cents amount = AmountOf(Amounts(), verdict.prize);
    const PrizeWin* win = WinOf(prizes_, verdict.prize);
    if (amount > 0 && win != nullptr) {
      verdict.sentence += TakesPhrase(*win, amount, serial, language);
    }
  }
  return verdict;
}

}  // namespace cartelle
