// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/night_feed.h"

#include <algorithm>

#include "game/rule_set.h"

namespace cartelle {
namespace {

// A prize a thousand cards share in a night of a million is told by its
// first serials and a count of the others: the page names no more.
constexpr size_t kFeedSerials = 30;

// `text` on one line: a line end would start another key.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

std::string NightFeedBatch(const Night& night, const NightFeedExtras& extras) {
  std::string batch = "estratti";
  for (const int number : night.game().drawn()) {
    batch += ' ' + std::to_string(number);
  }
  batch += "\nnome " + OneLine(extras.last_name);
  const std::optional<Prize> in_play = night.PrizeInPlay();
  // The prize with what a card needs for it (rows, numbers in each) and its
  // words, so that the page needs no table of each game's prizes.
  batch += "\npalio ";
  if (in_play) {
    const PrizeNeed need = PrizeNeedOf(*in_play);
    batch += std::string(PrizeName(*in_play)) + ' ' +
             std::to_string(need.rows) + ' ' + std::to_string(need.numbers) +
             ' ' + PrizeWithArticle(*in_play) + '|' + PrizeTitle(*in_play);
  }
  batch += "\npremi";
  // With a pot, each prize's amount in cents, for the page to say it.
  const bool pot = night.pot() != PotRules{};
  const std::vector<PrizeAmount> amounts =
      pot ? night.Amounts() : std::vector<PrizeAmount>();
  for (const PrizeWin& win : night.prizes()) {
    batch += ' ' + std::string(PrizeName(win.prize)) + ':' +
             std::to_string(win.draw) + ':' + std::to_string(win.number) + ':';
    const size_t shown = std::min(win.serials.size(), kFeedSerials);
    for (size_t i = 0; i < shown; ++i) {
      if (i > 0) batch += ',';
      batch += std::to_string(win.serials[i]);
    }
    if (shown < win.serials.size() || pot) {
      batch += ':' + std::to_string(win.serials.size() - shown);
    }
    if (pot) batch += ':' + std::to_string(AmountOf(amounts, win.prize));
  }
  batch += "\nintestazione " + OneLine(extras.header);
  batch += "\nannuncio " + OneLine(extras.banner);
  batch += "\nregistro ";
  if (night.cards() != nullptr)
    batch += OneLine(night.register_identity().path);
  batch += "\nvendute " + night.rules().sold.Text();
  batch += "\nregole " + std::string(night.rules().set().name);
  return batch + "\nfine\n";
}

}  // namespace cartelle
