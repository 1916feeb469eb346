// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/card_verdict.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cards/card_code.h"
#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

// A sentence names at most this many other cards: with a big register a
// prize may go to hundreds at once, which the prize list shows in full.
constexpr size_t kNamedSerials = 5;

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

// The drawn numbers in each row of `card`.
std::array<int, 3> HitsByRow(const NumberCard& card,
                             std::span<const int> drawn) {
  std::array<int, 3> hits{};
  for (int row = 0; row < NumberCard::kRows; ++row) {
    hits[row] = RowHits(card, row, drawn);
  }
  return hits;
}

bool Has(const std::array<int, 3>& hits, PrizeNeed need) {
  int rows = 0;
  for (const int in_row : hits) rows += in_row >= need.numbers;
  return rows >= need.rows;
}

// "due", "tre", "quattro", "cinque": how many numbers a row prize needs.
const char* CountWord(int numbers) {
  static constexpr const char* kWords[] = {"zero", "un",      "due",
                                           "tre",  "quattro", "cinque"};
  return kWords[std::clamp(numbers, 0, 5)];
}

// What a card that lacks `claimed` has, as the sentence says it: the best
// prize of the game short of it, in which rows, or how far it is.
std::string WhatItHas(const NumberCard& card, std::span<const int> drawn,
                      const RuleSet& rules, Prize claimed) {
  const std::array<int, 3> hits = HitsByRow(card, drawn);
  const PrizeNeed need = PrizeNeedOf(claimed);
  if (need.rows == NumberCard::kRows) {
    return "ha " + std::to_string(hits[0] + hits[1] + hits[2]) +
           " numeri estratti su 15";
  }
  std::optional<Prize> best;
  for (const Prize prize : rules.prizes) {
    if (Has(hits, PrizeNeedOf(prize))) best = prize;
  }
  if (!best) {
    return std::string("nessuna riga ha ") +
           CountWord(PrizeNeedOf(rules.prizes.front()).numbers) +
           " numeri estratti";
  }
  // The rows of the prize it has: for a row prize, those that hold the most.
  const int most = std::max({hits[0], hits[1], hits[2]});
  const int numbers =
      PrizeNeedOf(*best).rows == 1 ? most : PrizeNeedOf(*best).numbers;
  std::vector<int> rows;
  for (int row = 0; row < NumberCard::kRows; ++row) {
    if (hits[row] >= numbers) rows.push_back(row + 1);
  }
  return std::string("ha ") + PrizeWithArticle(*best) + " " + RowsPhrase(rows);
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

}  // namespace

ClaimVerdict JudgeClaim(uint32_t serial, const NumberCard* card,
                        std::optional<Prize> prize, const GameRules& rules,
                        std::span<const int> drawn,
                        std::span<const PrizeWin> prizes) {
  const std::vector<uint8_t> in_play(drawn.size() + 2,
                                     rules.sold.Contains(serial) ? 1 : 0);
  return JudgeClaim(serial, card, prize, rules, drawn, prizes, in_play);
}

ClaimVerdict JudgeClaim(uint32_t serial, const NumberCard* card,
                        std::optional<Prize> prize, const GameRules& rules,
                        std::span<const int> drawn,
                        std::span<const PrizeWin> prizes,
                        std::span<const uint8_t> in_play) {
  const RuleSet& set = rules.set();
  const std::string name = "La cartella " + std::to_string(serial);
  ClaimVerdict verdict;
  verdict.prize = prize.value_or(set.prizes.front());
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
  const std::array<int, kPrizeKinds> reach = ReachDraws(*card, draw_of);
  const PrizeWin* last = WinOf(prizes, set.prizes.back());
  const bool later_played = rules.tombolino && set.later.has_value();
  if (!prize) {
    for (const Prize p : set.prizes) {
      if (reach[static_cast<int>(p)] != kNotDrawn) verdict.prize = p;
    }
    if (verdict.prize == set.prizes.back() && later_played &&
        reach[static_cast<int>(verdict.prize)] != kNotDrawn &&
        !AmongWinners(last, serial)) {
      verdict.prize = *set.later;
    }
  }
  const Prize claimed = verdict.prize;
  const char* claimed_name = PrizeWithArticle(claimed);
  if (!PlaysPrize(set, claimed) || (claimed == set.later && !later_played)) {
    verdict.kind = VerdictKind::kNotInPlay;
    const std::string title = PrizeWithArticle(claimed);
    verdict.sentence =
        static_cast<char>(std::toupper(static_cast<unsigned char>(title[0]))) +
        title.substr(1) + " non si gioca in questa partita";
    return verdict;
  }
  const int reached_at = reach[static_cast<int>(claimed)];
  if (reached_at == kNotDrawn) {
    verdict.kind = VerdictKind::kNotReached;
    verdict.sentence = name + " non ha " + claimed_name + ": " +
                       WhatItHas(*card, drawn, set, claimed);
    return verdict;
  }
  const PrizeWin* win = WinOf(prizes, claimed);
  if (AmongWinners(win, serial)) {
    verdict.kind = VerdictKind::kWins;
    if (!now) {
      verdict.sentence = name + " ha vinto " + claimed_name + " " +
                         AtDraw(set, win->draw) +
                         ", prima di essere tolta dal gioco";
      return verdict;
    }
    verdict.sentence = name + " vince " + claimed_name;
    // The rows that won it, but for a full card: the first need.rows rows
    // to reach its numbers.
    const PrizeNeed need = PrizeNeedOf(claimed);
    if (need.rows < NumberCard::kRows) {
      const std::array<RowReach, 3> order =
          RowsByReach(*card, need.numbers, draw_of);
      std::vector<int> rows;
      for (int i = 0; i < need.rows; ++i) rows.push_back(order[i].row + 1);
      std::sort(rows.begin(), rows.end());
      verdict.sentence += rows.size() == 1 ? ": riga " : ": righe ";
      for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) verdict.sentence += i + 1 == rows.size() ? " e " : ", ";
        verdict.sentence += std::to_string(rows[i]);
      }
      verdict.sentence += ",";
    }
    verdict.sentence += ' ';
    verdict.sentence += AtDraw(set, win->draw);
    if (win->serials.size() > 1) {
      verdict.sentence +=
          ", insieme " +
          SerialsPhrase(win->serials, serial,
                        {"alla cartella ", "alle cartelle ", "ad altre "});
    }
    return verdict;
  }
  if (claimed == set.later && AmongWinners(last, serial)) {
    verdict.kind = VerdictKind::kNotReached;
    verdict.sentence = name + " non vince " + claimed_name + ": ha vinto " +
                       PrizeWithArticle(last->prize) + " " +
                       AtDraw(set, last->draw);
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
    verdict.sentence = name + " ha " + claimed_name + ", ma è in gioco solo " +
                       FromDraw(set, count + 1);
    return verdict;
  }
  // A competing card that reached the prize is among its winners unless
  // others reached it first, so the prize is won.
  if (win == nullptr || win->draw >= counts_from) {
    throw RunError("I premi non corrispondono agli estratti.");
  }
  verdict.kind = VerdictKind::kLate;
  verdict.sentence =
      name + " ha " + claimed_name + " " + FromDraw(set, counts_from) +
      ", ma " + claimed_name + " " + PrizeAlreadyWon(claimed) + " " +
      AtDraw(set, win->draw) + " " +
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
