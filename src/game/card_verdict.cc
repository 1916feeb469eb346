// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/card_verdict.h"

#include <vector>

#include "game/prize_check.h"

namespace cartelle {
namespace {

// The row prize for `hits` numbers in one row, with its article.
const char* RowPrizeWithArticle(int hits) {
  switch (hits) {
    case 2:
      return "l'ambo";
    case 3:
      return "il terno";
    case 4:
      return "la quaterna";
    default:
      return "la cinquina";
  }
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

}  // namespace

std::string CardVerdict(uint32_t serial, const NumberCard* card,
                        std::span<const int> drawn) {
  const std::string name = std::to_string(serial);
  if (card == nullptr) return "Nel registro non c'è la cartella " + name;
  int best = 0;
  int total = 0;
  std::vector<int> best_rows;
  for (int row = 0; row < NumberCard::kRows; ++row) {
    const int hits = RowHits(*card, row, drawn);
    total += hits;
    if (hits > best) {
      best = hits;
      best_rows.clear();
    }
    if (hits == best) best_rows.push_back(row + 1);
  }
  if (total == NumbersFor(Prize::kTombola)) {
    return "La cartella " + name + " ha fatto tombola";
  }
  if (best < NumbersFor(Prize::kAmbo)) {
    return "La cartella " + name + " non ha ancora l'ambo";
  }
  return "La cartella " + name + " ha " + RowPrizeWithArticle(best) + " " +
         RowsPhrase(best_rows);
}

}  // namespace cartelle
