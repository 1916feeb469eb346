// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/pot.h"

#include <algorithm>
#include <cctype>

#include "common/message.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

// Reads and writes the pot's amounts and shares, and works out what each prize and each winner
// takes. Money is in whole cents and percentages in hundredths of a percent, so the arithmetic is
// on integers and each division rounds down. ParseShares turns the typed shares into a list;
// PotTotal gives the money that PrizeAmounts divides among the prizes in play, and SplitAmount
// divides a prize among its winners. What rounding leaves over is put back on one prize or named
// as a remainder, so no cent is lost unseen.
constexpr Cents kMaxAmount = 100'000'000;  // a million euro
constexpr int64_t kWhole = 10'000;         // 100 %, in hundredths

std::string TwoDecimals(Cents amount, char separator) {
  const Cents whole = amount / 100;
  const Cents cents = amount % 100;
  // The cents are padded to two digits: 1205 gives "12.05", not "12.5".
  return std::to_string(whole) + separator + (cents < 10 ? "0" : "") +
         std::to_string(cents);
}

std::string_view Trimmed(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char, which a UTF-8 byte can be.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text[0]))) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// "12", "12,5", "12.50" as hundredths; at most `limit`.
std::optional<int64_t> ReadHundredths(std::string_view text, int64_t limit) {
  text = Trimmed(text);
  int64_t whole = 0;
  size_t at = 0;
  while (at < text.size() &&
         std::isdigit(static_cast<unsigned char>(text[at]))) {
    whole = whole * 10 + (text[at] - '0');
    // Checked at each digit, so a long run of digits stops here before `whole` can overflow.
    if (whole * 100 > limit) return std::nullopt;
    ++at;
  }
  // At least one digit must come first: empty text, ",5" and "-5" are refused.
  if (at == 0) return std::nullopt;
  int64_t fraction = 0;
  if (at < text.size() && (text[at] == ',' || text[at] == '.')) {
    ++at;
    int digits = 0;
    while (at < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[at]))) {
      if (++digits > 2) return std::nullopt;
      fraction = fraction * 10 + (text[at] - '0');
      ++at;
    }
    if (digits == 0) return std::nullopt;
    // A single decimal digit counts tenths: "12,5" reads 5, made 50, for 1250 in all.
    if (digits == 1) fraction *= 10;
  }
  // Whatever follows the number, a second separator or a unit, refuses the whole text.
  if (at != text.size()) return std::nullopt;
  const int64_t value = whole * 100 + fraction;
  // The check in the loop saw only the whole part: with a limit of 10000, "100" passes it and
  // "100,01" is caught here.
  if (value > limit) return std::nullopt;
  return value;
}

}  // namespace

std::string EuroText(Cents amount) { return TwoDecimals(amount, ',') + " €"; }

std::string EuroText(Cents amount, Language language) {
  return language == Language::kEnglish ? "€" + CentsText(amount)
                                        : EuroText(amount);
}

std::string CentsText(Cents amount) { return TwoDecimals(amount, '.'); }

std::optional<Cents> ReadAmount(std::string_view text) {
  return ReadHundredths(text, kMaxAmount);
}

// Decimals are written with a point and shares are parted by a comma and a blank, so ParseShares
// cannot take a separator for a decimal comma.
std::string SharesText(std::span<const PrizeShare> shares) {
  std::string text;
  for (const PrizeShare& share : shares) {
    if (!text.empty()) text += ", ";
    text += std::string(PrizeName(share.prize)) + '=';
    const int64_t value = share.value;
    if (share.fixed) {
      text += CentsText(value);
    } else {
      text += std::to_string(value / 100);
      if (value % 100 != 0) {
        // Adding 100 keeps the leading zero: 1205 leaves 5, then "105", then "05", for "12.05%".
        // 1250 leaves "50", cut to "5", for "12.5%".
        std::string decimals = std::to_string(value % 100 + 100).substr(1);
        if (decimals.back() == '0') decimals.pop_back();
        text += '.' + decimals;
      }
      text += '%';
    }
  }
  return text;
}

// Blank text gives no shares and no error, which PrizeAmounts takes as the default shares.
// `shares` is filled only after the last check, so a reading with an error carries none.
SharesReading ParseShares(std::string_view text, const RuleSet& rules) {
  SharesReading reading;
  // Shares are checked against this list whether or not the tombolino is played; PrizeAmounts
  // passes over a share whose prize is not in play.
  const std::span<const Prize> prizes = rules.prizes_with_later;
  if (Trimmed(text).empty()) return reading;
  int64_t percent = 0;
  std::vector<bool> seen(prizes.size());
  std::vector<PrizeShare> found(prizes.size());
  size_t start = 0;
  // The last piece sets `start` one past the size, which ends the loop. After a trailing comma
  // `start` equals the size, and the empty piece is skipped.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    // A comma between two digits is a decimal one: "ambo=12,5%".
    while (end != std::string_view::npos && end > start &&
           end + 1 < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[end - 1])) &&
           std::isdigit(static_cast<unsigned char>(text[end + 1]))) {
      end = text.find(',', end + 1);
    }
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (piece.empty()) continue;
    const size_t equals = piece.find('=');
    const std::string_view name =
        Trimmed(piece.substr(0, std::min(equals, piece.size())));
    const std::optional<Prize> prize = PrizeNamed(name);
    const auto at =
        prize ? std::find(prizes.begin(), prizes.end(), *prize) : prizes.end();
    if (at == prizes.end()) {
      reading.error = Message("\"{}\" non è un premio di questa partita",
                              ShownValue(name, 40));
      return reading;
    }
    const size_t index = static_cast<size_t>(at - prizes.begin());
    if (seen[index]) {
      reading.error = Message("{} ha già la sua quota",
                              PrizeWithArticle(*prize, MessageLanguage()));
      return reading;
    }
    seen[index] = true;
    // A name without "=" gets an empty value, which fails as a number below and is reported with
    // the whole piece.
    std::string_view value = equals == std::string_view::npos
                                 ? ""
                                 : Trimmed(piece.substr(equals + 1));
    PrizeShare share{*prize, true, 0};
    std::optional<int64_t> number;
    if (!value.empty() && value.back() == '%') {
      value.remove_suffix(1);
      share.fixed = false;
      number = ReadHundredths(value, kWhole);
    } else {
      number = ReadAmount(value);
    }
    if (!number) {
      reading.error = Message(
          "la quota {} non è una percentuale (10%) né un importo (50,00)",
          QuotedValue(piece, 40));
      return reading;
    }
    share.value = *number;
    if (!share.fixed) percent += share.value;
    found[index] = share;
  }
  // Only percentages are summed; fixed amounts cannot be weighed here, as the pot's total is not
  // known. Less than 100% is accepted.
  if (percent > kWhole) {
    reading.error = Message("le percentuali fanno più del 100%");
    return reading;
  }
  // The shares come out in the game's prize order, whatever order they were typed in.
  for (size_t i = 0; i < prizes.size(); ++i) {
    if (seen[i]) reading.shares.push_back(found[i]);
  }
  return reading;
}

Cents PotTotal(const PotRules& pot, int64_t cards_sold) {
  // A strip begun counts whole: 12 cards make 2 units, 13 make 3.
  const int64_t units = pot.per_strip ? (cards_sold + 5) / 6 : cards_sold;
  return pot.price * units;
}

std::vector<PrizeShare> DefaultShares(const GameRules& rules) {
  const std::span<const Prize> prizes = PrizesOf(rules);
  const RuleSet& set = rules.set();
  const std::span<const int> percent =
      rules.tombolino ? set.shares_with_later : set.shares;
  std::vector<PrizeShare> shares;
  for (size_t i = 0; i < prizes.size(); ++i) {
    // The rule set holds whole percents, in step with `prizes`; times 100 they become hundredths.
    shares.push_back({prizes[i], false, percent[i] * 100});
  }
  return shares;
}

std::vector<PrizeAmount> PrizeAmounts(const PotRules& pot,
                                      const GameRules& rules, Cents total) {
  const std::span<const Prize> prizes = PrizesOf(rules);
  const std::vector<PrizeShare> shares =
      pot.shares.empty() ? DefaultShares(rules) : pot.shares;
  std::vector<PrizeAmount> amounts;
  Cents shared = 0;
  int64_t percent = 0;
  size_t last_share = shares.size();
  for (const Prize prize : prizes) {
    const auto share =
        std::find_if(shares.begin(), shares.end(),
                     [&](const PrizeShare& s) { return s.prize == prize; });
    // Each prize in play gets an entry, in order; one without a share keeps 0.
    PrizeAmount& amount = amounts.emplace_back(PrizeAmount{prize, 0});
    if (share == shares.end()) continue;
    if (share->fixed) {
      amount.amount = share->value;
    } else {
      amount.amount = total * share->value / kWhole;
      shared += amount.amount;
      percent += share->value;
      last_share = amounts.size() - 1;
    }
  }
  // What rounding down kept back, to the cent, of the part the shares take.
  if (last_share < amounts.size()) {
    // The last percentage prize takes the difference. With 101 cents and two shares of 50%, each
    // gets 50; 101 * 10000 / 10000 - 100 leaves 1, so the second gets 51. If the shares total
    // under 100%, the rest of the pot stays unassigned.
    amounts[last_share].amount += total * percent / kWhole - shared;
  }
  return amounts;
}

// 1000 cents among 3 winners give 333 each and a remainder of 1. No winners gives an empty split
// instead of a division by zero.
Split SplitAmount(Cents amount, size_t winners) {
  if (winners == 0) return {};
  const Cents count = static_cast<Cents>(winners);
  return {amount / count, amount % count};
}

std::vector<Cents> WinnerAmounts(const PrizeWin& win, Cents amount) {
  const Split split = SplitAmount(amount, win.serials.size());
  std::vector<Cents> amounts;
  for (size_t i = 0; i < win.serials.size(); ++i) {
    amounts.push_back(WinnerAmount(split, i));
  }
  return amounts;
}

std::string PayoutText(const PrizeWin& win, Cents amount) {
  // The 0 for an empty win is never shown: with one winner or none, the text is the amount alone.
  return PayoutText(amount, win.serials.size(),
                    win.serials.empty() ? 0 : win.serials.front());
}

std::string PayoutText(Cents amount, size_t winners, uint32_t first) {
  // An amount as the messages' language writes it.
  const auto money = [](Cents cents) {
    return EuroText(cents, MessageLanguage());
  };
  if (winners <= 1) return money(amount);
  const Split split = SplitAmount(amount, winners);
  if (split.remainder == 0) return Message("{} ciascuna", money(split.each));
  return Message("{} ciascuna, {} di resto alla cartella {}", money(split.each),
                 money(split.remainder), std::to_string(first));
}

std::string TakesPhrase(const PrizeWin& win, Cents amount, uint32_t serial,
                        Language language) {
  const Split split = SplitAmount(amount, win.serials.size());
  // The remainder goes to the first serial of the win, the card PayoutText names too. The empty
  // check must precede front().
  const bool first = !win.serials.empty() && win.serials.front() == serial;
  if (language == Language::kEnglish) {
    // The sum already includes the remainder: of 1000 cents among 3, the first card reads €3.34
    // "with the €0.01 left over", the others €3.33.
    std::string phrase =
        ": €" + CentsText(split.each + (first ? split.remainder : 0));
    if (first && split.remainder != 0) {
      phrase += " with the €" + CentsText(split.remainder) + " left over";
    }
    return phrase;
  }
  std::string phrase =
      ": " + EuroText(split.each + (first ? split.remainder : 0));
  if (first && split.remainder != 0) {
    phrase += " con il resto di " + EuroText(split.remainder);
  }
  return phrase;
}

Cents AmountOf(std::span<const PrizeAmount> amounts, Prize prize) {
  for (const PrizeAmount& amount : amounts) {
    if (amount.prize == prize) return amount.amount;
  }
  // A prize that is not listed takes nothing.
  return 0;
}

}  // namespace cartelle
