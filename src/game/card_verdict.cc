// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/card_verdict.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cards/card_code.h"
#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

// A sentence names at most this many other cards: with a big register a
// prize may go to hundreds at once, which the prize list shows in full.
constexpr size_t kNamedSerials = 5;

// The serials of others, as a phrase: "alla cartella 80", "alle cartelle
// 80, 91 e 95", "alle cartelle 80, ..., 99 e ad altre 12".
struct Prepositions {
  const char* one;     // "alla cartella "
  const char* many;    // "alle cartelle "
  const char* others;  // "ad altre "
  const char* after;   // after the count of the others: "" or " others"
};

// A verdict's words in one language: the Italian ones, and the English
// catalogue's.
struct VerdictWords {
  const char* card;                   // "La cartella "
  const char* no_such_card;           // "Nel registro non c'è la cartella "
  const char* not_sold;               // " non è tra le cartelle vendute"
  const char* not_played;             // " non si gioca in questa partita"
  const char* lacks;                  // " non ha "
  const char* won_before_out;         // ", prima di essere tolta dal gioco"
  const char* has_won;                // " ha vinto "
  const char* wins;                   // " vince "
  const char* row;                    // ": riga "
  const char* rows;                   // ": righe "
  const char* together;               // ", insieme "
  Prepositions with;                  // "alla cartella 80"
  const char* does_not_win;           // " non vince "
  const char* it_won;                 // ": ha vinto "
  const char* has;                    // " ha "
  const char* only_in_play;           // ", ma è in gioco solo "
  const char* but;                    // ", ma "
  Prepositions by;                    // "dalla cartella 74"
  const char* in_row;                 // "nella riga "
  const char* in_rows;                // "nelle righe "
  const char* and_;                   // " e "
  const char* it_has;                 // "ha "
  const char* of_fifteen;             // " numeri estratti su 15"
  const char* no_row_has;             // "nessuna riga ha "
  const char* numbers_drawn;          // " numeri estratti"
  std::array<const char*, 6> counts;  // "zero", "un", "due", ...
  const char* no_code;                // " non ha il codice "
  const char* not_tonight;  // ": non è una cartella di questa serata"
};

constexpr VerdictWords kItalian = {
    "La cartella ",
    "Nel registro non c'è la cartella ",
    " non è tra le cartelle vendute",
    " non si gioca in questa partita",
    " non ha ",
    ", prima di essere tolta dal gioco",
    " ha vinto ",
    " vince ",
    ": riga ",
    ": righe ",
    ", insieme ",
    {"alla cartella ", "alle cartelle ", "ad altre ", ""},
    " non vince ",
    ": ha vinto ",
    " ha ",
    ", ma è in gioco solo ",
    ", ma ",
    {"dalla cartella ", "dalle cartelle ", "da altre ", ""},
    "nella riga ",
    "nelle righe ",
    " e ",
    "ha ",
    " numeri estratti su 15",
    "nessuna riga ha ",
    " numeri estratti",
    {"zero", "un", "due", "tre", "quattro", "cinque"},
    " non ha il codice ",
    ": non è una cartella di questa serata",
};

constexpr VerdictWords kEnglishWords = {
    "Ticket ",
    "There is no ticket in the register numbered ",
    " is not among the tickets sold",
    " is not played in this game",
    " does not have ",
    ", before it was taken out of the game",
    " won ",
    " wins ",
    ": row ",
    ": rows ",
    ", together ",
    {"with ticket ", "with tickets ", "", " others"},
    " does not win ",
    ": it won ",
    " has ",
    ", but is in play only ",
    ", but ",
    {"by ticket ", "by tickets ", "by ", " others"},
    "in row ",
    "in rows ",
    " and ",
    "it has ",
    " of its 15 numbers drawn",
    "no row has ",
    " numbers drawn",
    {"zero", "one", "two", "three", "four", "five"},
    " does not have the code ",
    ": it is not a ticket of tonight's game",
};

const VerdictWords& WordsOf(Language language) {
  return language == Language::kEnglish ? kEnglishWords : kItalian;
}

// "2", "1 e 3", "1, 2 e 3".
std::string RowList(const std::vector<int>& rows, const VerdictWords& words) {
  std::string list;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) list += i + 1 == rows.size() ? words.and_ : ", ";
    list += std::to_string(rows[i]);
  }
  return list;
}

// "nella riga 2", "nelle righe 1 e 3", "nelle righe 1, 2 e 3".
std::string RowsPhrase(const std::vector<int>& rows,
                       const VerdictWords& words) {
  return (rows.size() == 1 ? words.in_row : words.in_rows) +
         RowList(rows, words);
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

// What a card that lacks `claimed` has, as the sentence says it: the best
// prize of the game short of it, in which rows, or how far it is.
std::string WhatItHas(const NumberCard& card, std::span<const int> drawn,
                      const RuleSet& rules, Prize claimed, Language language) {
  const VerdictWords& words = WordsOf(language);
  const std::array<int, 3> hits = HitsByRow(card, drawn);
  const PrizeNeed need = PrizeNeedOf(claimed);
  if (need.rows == NumberCard::kRows) {
    return words.it_has + std::to_string(hits[0] + hits[1] + hits[2]) +
           words.of_fifteen;
  }
  std::optional<Prize> best;
  for (const Prize prize : rules.prizes) {
    if (Has(hits, PrizeNeedOf(prize))) best = prize;
  }
  if (!best) {
    const int numbers = PrizeNeedOf(rules.prizes.front()).numbers;
    return std::string(words.no_row_has) +
           words.counts[static_cast<size_t>(std::clamp(numbers, 0, 5))] +
           words.numbers_drawn;
  }
  // The rows of the prize it has: for a row prize, those that hold the most.
  const int most = std::max({hits[0], hits[1], hits[2]});
  const int numbers =
      PrizeNeedOf(*best).rows == 1 ? most : PrizeNeedOf(*best).numbers;
  std::vector<int> rows;
  for (int row = 0; row < NumberCard::kRows; ++row) {
    if (hits[row] >= numbers) rows.push_back(row + 1);
  }
  return std::string(words.it_has) + PrizeWithArticle(*best, language) + " " +
         RowsPhrase(rows, words);
}

// The serials of `serials` other than `self`, as a phrase, with the
// prepositions given.
std::string SerialsPhrase(const std::vector<uint32_t>& serials, uint32_t self,
                          const Prepositions& words, const char* and_) {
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
      phrase += i + 1 == named.size() && count == named.size() ? and_ : ", ";
    phrase += std::to_string(named[i]);
  }
  if (count > named.size()) {
    phrase += std::string(and_) + words.others +
              std::to_string(count - named.size()) + words.after;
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
                        std::span<const PrizeWin> prizes, Language language) {
  const std::vector<uint8_t> in_play(drawn.size() + 2,
                                     rules.sold.Contains(serial) ? 1 : 0);
  return JudgeClaim(serial, card, prize, rules, drawn, prizes, in_play,
                    language);
}

ClaimVerdict JudgeClaim(uint32_t serial, const NumberCard* card,
                        std::optional<Prize> prize, const GameRules& rules,
                        std::span<const int> drawn,
                        std::span<const PrizeWin> prizes,
                        std::span<const uint8_t> in_play, Language language) {
  const RuleSet& set = rules.set();
  const VerdictWords& words = WordsOf(language);
  const auto at = [&](int draw) { return AtDraw(set, draw, language); };
  const auto from = [&](int draw) { return FromDraw(set, draw, language); };
  const std::string name = words.card + std::to_string(serial);
  ClaimVerdict verdict;
  verdict.prize = prize.value_or(set.prizes.front());
  if (card == nullptr) {
    verdict.kind = VerdictKind::kNotInRegister;
    verdict.sentence = words.no_such_card + std::to_string(serial);
    return verdict;
  }
  const int count = static_cast<int>(drawn.size());
  const bool now = in_play[count + 1] != 0;
  if (std::find(in_play.begin() + 1, in_play.end(), 1) == in_play.end()) {
    verdict.kind = VerdictKind::kNotSold;
    verdict.sentence = name + words.not_sold;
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
  const char* claimed_name = PrizeWithArticle(claimed, language);
  if (!PlaysPrize(set, claimed) || (claimed == set.later && !later_played)) {
    verdict.kind = VerdictKind::kNotInPlay;
    const std::string title = claimed_name;
    verdict.sentence =
        static_cast<char>(std::toupper(static_cast<unsigned char>(title[0]))) +
        title.substr(1) + words.not_played;
    return verdict;
  }
  const int reached_at = reach[static_cast<int>(claimed)];
  if (reached_at == kNotDrawn) {
    verdict.kind = VerdictKind::kNotReached;
    verdict.sentence = name + words.lacks + claimed_name + ": " +
                       WhatItHas(*card, drawn, set, claimed, language);
    return verdict;
  }
  const PrizeWin* win = WinOf(prizes, claimed);
  if (AmongWinners(win, serial)) {
    verdict.kind = VerdictKind::kWins;
    if (!now) {
      verdict.sentence = name + words.has_won + claimed_name + " " +
                         at(win->draw) + words.won_before_out;
      return verdict;
    }
    verdict.sentence = name + words.wins + claimed_name;
    // The rows that won it, but for a full card: the first need.rows rows
    // to reach its numbers.
    const PrizeNeed need = PrizeNeedOf(claimed);
    if (need.rows < NumberCard::kRows) {
      const std::array<RowReach, 3> order =
          RowsByReach(*card, need.numbers, draw_of);
      std::vector<int> rows;
      for (int i = 0; i < need.rows; ++i) rows.push_back(order[i].row + 1);
      std::sort(rows.begin(), rows.end());
      verdict.sentence += rows.size() == 1 ? words.row : words.rows;
      verdict.sentence += RowList(rows, words) + ",";
    }
    verdict.sentence += ' ';
    verdict.sentence += at(win->draw);
    if (win->serials.size() > 1) {
      verdict.sentence +=
          words.together +
          SerialsPhrase(win->serials, serial, words.with, words.and_);
    }
    return verdict;
  }
  if (claimed == set.later && AmongWinners(last, serial)) {
    verdict.kind = VerdictKind::kNotReached;
    verdict.sentence = name + words.does_not_win + claimed_name + words.it_won +
                       PrizeWithArticle(last->prize, language) + " " +
                       at(last->draw);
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
      verdict.sentence = name + words.not_sold;
      return verdict;
    }
    verdict.kind = VerdictKind::kNotYetInPlay;
    verdict.sentence =
        name + words.has + claimed_name + words.only_in_play + from(count + 1);
    return verdict;
  }
  // A competing card that reached the prize is among its winners unless
  // others reached it first, so the prize is won.
  if (win == nullptr || win->draw >= counts_from) {
    throw RunError(Message("I premi non corrispondono agli estratti."));
  }
  verdict.kind = VerdictKind::kLate;
  verdict.sentence = name + words.has + claimed_name + " " + from(counts_from) +
                     words.but + claimed_name + " " +
                     PrizeAlreadyWon(claimed, language) + " " + at(win->draw) +
                     " " + SerialsPhrase(win->serials, 0, words.by, words.and_);
  return verdict;
}

std::optional<ClaimVerdict> ForgedCard(uint32_t serial,
                                       const RegisterEntry* entry,
                                       std::string_view written,
                                       Language language) {
  const VerdictWords& words = WordsOf(language);
  if (entry == nullptr || entry->code == kNoCardCode) return std::nullopt;
  const std::optional<uint64_t> code = ReadCardCode(written);
  if (code == entry->code) return std::nullopt;
  ClaimVerdict verdict;
  verdict.kind = VerdictKind::kForged;
  verdict.sentence = words.card + std::to_string(serial) + words.no_code +
                     (code ? CardCodeText(*code) : ShownValue(written, 20)) +
                     words.not_tonight;
  return verdict;
}

}  // namespace cartelle
