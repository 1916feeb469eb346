// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/card_verdict.h"

#include <algorithm>
#include <vector>

#include "cards/card_code.h"
#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

// A sentence names at most this many other cards: with a big register a
// prize may go to hundreds at once, which the prize list shows in full.
constexpr size_t kNamedSerials = 5;

// The row prize for `hits` numbers in one row, with its article.
const char* RowPrizeWithArticle(int hits) {
  return PrizeWithArticle(static_cast<Prize>(std::clamp(hits, 2, 5) - 2));
}

bool IsFeminine(Prize prize) {
  return prize == Prize::kQuaterna || prize == Prize::kCinquina ||
         prize == Prize::kTombola;
}

// "nella riga 2", "nelle righe 1 e 3", "nelle righe 1, 2 e 3".
std::string RowsPhrase(const std::vector<int>& rows) {
  if (rows.size() == 1) return "nella riga " + std::to_string(rows[0]);
  std::string phrase = "nelle righe ";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) phrase += i + 1 == rows.size() ? " e " : ", ";
    phrase += std::to_string(rows[i]);
  }
  return phrase;
}

// The most numbers drawn in one row of `card`, and the rows (from 1) that
// hold that many.
struct BestRows {
  int hits = 0;
  std::vector<int> rows;
  int total = 0;  // drawn numbers on the whole card
};

BestRows FindBestRows(const NumberCard& card, std::span<const int> drawn) {
  BestRows best;
  for (int row = 0; row < NumberCard::kRows; ++row) {
    const int hits = RowHits(card, row, drawn);
    best.total += hits;
    if (hits > best.hits) {
      best.hits = hits;
      best.rows.clear();
    }
    if (hits == best.hits) best.rows.push_back(row + 1);
  }
  return best;
}

// The serials of `serials` other than `self`, as a phrase: "alla cartella
// 80", "alle cartelle 80, 91 e 95", "alle cartelle 80, ..., 99 e ad altre
// 12", with the prepositions given.
struct Prepositions {
  const char* one;     // "alla cartella "
  const char* many;    // "alle cartelle "
  const char* others;  // "ad altre "
};

std::string SerialsPhrase(const std::vector<uint32_t>& serials, uint32_t self,
                          const Prepositions& words) {
  std::vector<uint32_t> named;
  size_t count = 0;
  for (const uint32_t serial : serials) {
    if (serial == self) continue;
    ++count;
    if (named.size() < kNamedSerials) named.push_back(serial);
  }
  if (count == 1) return words.one + std::to_string(named[0]);
  std::string phrase = words.many;
  for (size_t i = 0; i < named.size(); ++i) {
    if (i > 0)
      phrase += i + 1 == named.size() && count == named.size() ? " e " : ", ";
    phrase += std::to_string(named[i]);
  }
  if (count > named.size()) {
    phrase += std::string(" e ") + words.others +
              std::to_string(count - named.size());
  }
  return phrase;
}

const PrizeWin* WinOf(std::span<const PrizeWin> prizes, Prize prize) {
  for (const PrizeWin& win : prizes) {
    if (win.prize == prize) return &win;
  }
  return nullptr;
}

bool AmongWinners(const PrizeWin* win, uint32_t serial) {
  return win != nullptr &&
         std::binary_search(win->serials.begin(), win->serials.end(), serial);
}

// The row (from 1) of `card` that holds its `hits`-th drawn number at
// `draw`: the row that reached the row prize then. A number lies in one row,
// so one row does.
int RowReachedAt(const NumberCard& card, int hits, int draw,
                 const std::array<int, 91>& draw_of) {
  for (int row = 0; row < NumberCard::kRows; ++row) {
    int before = 0;
    bool holds = false;
    for (const int number : card.RowNumbers(row)) {
      if (number == 0) continue;
      before += draw_of[number] < draw;
      holds = holds || draw_of[number] == draw;
    }
    if (holds && before + 1 == hits) return row + 1;
  }
  return 0;
}

}  // namespace

ClaimVerdict JudgeClaim(uint32_t serial, const NumberCard* card,
                        std::optional<Prize> prize, const GameRules& rules,
                        std::span<const int> drawn,
                        std::span<const PrizeWin> prizes) {
  const std::vector<uint8_t> in_play(drawn.size() + 2,
                                     rules.sold.Contains(serial) ? 1 : 0);
  return JudgeClaim(serial, card, prize, rules.tombolino, drawn, prizes,
                    in_play);
}

ClaimVerdict JudgeClaim(uint32_t serial, const NumberCard* card,
                        std::optional<Prize> prize, bool tombolino,
                        std::span<const int> drawn,
                        std::span<const PrizeWin> prizes,
                        std::span<const uint8_t> in_play) {
  const std::string name = "La cartella " + std::to_string(serial);
  ClaimVerdict verdict;
  verdict.prize = prize.value_or(Prize::kAmbo);
  if (card == nullptr) {
    verdict.kind = VerdictKind::kNotInRegister;
    verdict.sentence =
        "Nel registro non c'è la cartella " + std::to_string(serial);
    return verdict;
  }
  const int count = static_cast<int>(drawn.size());
  const bool now = in_play[count + 1] != 0;
  if (std::find(in_play.begin() + 1, in_play.end(), 1) == in_play.end()) {
    verdict.kind = VerdictKind::kNotSold;
    verdict.sentence = name + " non è tra le cartelle vendute";
    return verdict;
  }
  const std::array<int, 91> draw_of = DrawOfEachNumber(drawn);
  const std::array<int, 5> reach = ReachDraws(*card, draw_of);
  const PrizeWin* tombola = WinOf(prizes, Prize::kTombola);
  if (!prize) {
    for (int p = 0; p < 5; ++p) {
      if (reach[p] != kNotDrawn) verdict.prize = static_cast<Prize>(p);
    }
    if (verdict.prize == Prize::kTombola && tombolino &&
        !AmongWinners(tombola, serial)) {
      verdict.prize = Prize::kTombolino;
    }
  }
  const Prize claimed = verdict.prize;
  const char* claimed_name = PrizeWithArticle(claimed);
  if (claimed == Prize::kTombolino && !tombolino) {
    verdict.kind = VerdictKind::kNotInPlay;
    verdict.sentence = "Il tombolino non si gioca in questa partita";
    return verdict;
  }
  const int reached_at = reach[std::min(static_cast<int>(claimed), 4)];
  if (reached_at == kNotDrawn) {
    verdict.kind = VerdictKind::kNotReached;
    const BestRows best = FindBestRows(*card, drawn);
    std::string has;
    if (claimed >= Prize::kTombola) {
      has = "ha " + std::to_string(best.total) + " numeri estratti su 15";
    } else if (best.hits < 2) {
      has = "nessuna riga ha due numeri estratti";
    } else {
      has = std::string("ha ") + RowPrizeWithArticle(best.hits) + " " +
            RowsPhrase(best.rows);
    }
    verdict.sentence = name + " non ha " + claimed_name + ": " + has;
    return verdict;
  }
  const PrizeWin* win = WinOf(prizes, claimed);
  if (AmongWinners(win, serial)) {
    verdict.kind = VerdictKind::kWins;
    if (!now) {
      verdict.sentence = name + " ha vinto " + claimed_name +
                         " all'estrazione " + std::to_string(win->draw) +
                         ", prima di essere tolta dal gioco";
      return verdict;
    }
    verdict.sentence = name + " vince " + claimed_name;
    if (claimed < Prize::kTombola) {
      verdict.sentence +=
          ": riga " +
          std::to_string(
              RowReachedAt(*card, NumbersFor(claimed), reached_at, draw_of)) +
          ",";
    }
    verdict.sentence += " all'estrazione " + std::to_string(win->draw);
    if (win->serials.size() > 1) {
      verdict.sentence +=
          ", insieme " +
          SerialsPhrase(win->serials, serial,
                        {"alla cartella ", "alle cartelle ", "ad altre "});
    }
    return verdict;
  }
  if (claimed == Prize::kTombolino && AmongWinners(tombola, serial)) {
    verdict.kind = VerdictKind::kNotReached;
    verdict.sentence = name +
                       " non vince il tombolino: ha vinto la tombola "
                       "all'estrazione " +
                       std::to_string(tombola->draw);
    return verdict;
  }
  // The prize counts from the first draw at which the card competed with
  // it on.
  int counts_from = kNotDrawn;
  for (int draw = reached_at; draw <= count; ++draw) {
    if (in_play[draw] != 0) {
      counts_from = draw;
      break;
    }
  }
  if (counts_from == kNotDrawn) {
    if (!now) {
      verdict.kind = VerdictKind::kNotSold;
      verdict.sentence = name + " non è tra le cartelle vendute";
      return verdict;
    }
    verdict.kind = VerdictKind::kNotYetInPlay;
    verdict.sentence = name + " ha " + claimed_name +
                       ", ma è in gioco solo dall'estrazione " +
                       std::to_string(count + 1);
    return verdict;
  }
  // A competing card that reached the prize is among its winners unless
  // others reached it first, so the prize is won.
  if (win == nullptr || win->draw >= counts_from) {
    throw RunError("I premi non corrispondono agli estratti.");
  }
  verdict.kind = VerdictKind::kLate;
  verdict.sentence =
      name + " ha " + claimed_name + " dall'estrazione " +
      std::to_string(counts_from) + ", ma " + claimed_name + " è già " +
      (IsFeminine(claimed) ? "stata vinta" : "stato vinto") +
      " all'estrazione " + std::to_string(win->draw) + " " +
      SerialsPhrase(win->serials, 0,
                    {"dalla cartella ", "dalle cartelle ", "da altre "});
  return verdict;
}

std::optional<ClaimVerdict> ForgedCard(uint32_t serial,
                                       const RegisterEntry* entry,
                                       std::string_view written) {
  if (entry == nullptr || entry->code == kNoCardCode) return std::nullopt;
  const std::optional<uint64_t> code = ReadCardCode(written);
  if (code == entry->code) return std::nullopt;
  ClaimVerdict verdict;
  verdict.kind = VerdictKind::kForged;
  verdict.sentence = "La cartella " + std::to_string(serial) +
                     " non ha il codice " +
                     (code ? CardCodeText(*code) : ShownValue(written, 20)) +
                     ": non è una cartella di questa serata";
  return verdict;
}

}  // namespace cartelle
