// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/sold_cards.h"

#include <algorithm>
#include <optional>

#include "common/message.h"
#include "common/shown_value.h"
#include "common/whole_number.h"

namespace cartelle {
namespace {

// The largest serial a register of this program holds: the batch command
// numbers cards up to it, so a larger one is a typing mistake.
constexpr uint64_t kMaxSerial = 2147483647u;

// Keeps a set of sold cards as ranges of serials and reads it from text such as "1-60, 73".
// ParseSoldCards and SoldCards::Of both sort their input and merge ranges that overlap or touch,
// which leaves ranges_ ascending with a gap between neighbours; Contains and MissingFrom rely on
// that order for their binary search. No ranges at all means every card, not none.
// ParseSoldSchedule splits a text with "@" marks by draw and hands ParseSoldCards a list that
// grows from draw to draw. Both readers report a fault in the result's error.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
         c == '\f';
}

bool IsSeparator(char c) { return c == ',' || IsBlank(c); }

// The serial written in digits at `at`, moving `at` past them; nullopt when
// there are no digits or the number does not fit a serial.
std::optional<uint64_t> Serial(std::string_view text, size_t& at) {
  return ReadWholeNumber(text, at, kMaxSerial);
}

}  // namespace

bool SoldCards::Contains(uint32_t serial) const {
  if (ranges_.empty()) return true;
  // The first range that ends at or after `serial`.
  const auto it = std::lower_bound(
      ranges_.begin(), ranges_.end(), serial,
      [](const Range& range, uint32_t value) { return range.last < value; });
  // With 1-60 and 73, serial 65 finds the range 73-73, which starts above it, so it is not sold;
  // serial 80 finds no range.
  return it != ranges_.end() && it->first <= serial;
}

std::string SoldCards::Text() const {
  std::string text;
  for (const Range& range : ranges_) {
    if (!text.empty()) text += ", ";
    text += std::to_string(range.first);
    // A range of one card is written as a bare number, so the text reads back through
    // ParseSoldCards to the same ranges.
    if (range.last != range.first) text += '-' + std::to_string(range.last);
  }
  return text;
}

std::string SoldCards::MissingFrom(std::span<const RegisterEntry> cards) const {
  // The register's serials that the ranges name, one range at a time: a
  // range is whole when it holds as many of them as it is long.
  std::vector<std::vector<uint32_t>> found(ranges_.size());
  for (const RegisterEntry& entry : cards) {
    const auto it = std::lower_bound(
        ranges_.begin(), ranges_.end(), entry.serial,
        [](const Range& range, uint32_t value) { return range.last < value; });
    if (it != ranges_.end() && it->first <= entry.serial) {
      // The ranges do not overlap, so a card belongs to one at most, and the register may come in
      // any order.
      found[static_cast<size_t>(it - ranges_.begin())].push_back(entry.serial);
    }
  }
  for (size_t i = 0; i < ranges_.size(); ++i) {
    const Range& range = ranges_[i];
    std::vector<uint32_t>& serials = found[i];
    // The length is counted in 64 bits because the full 32-bit range, 0 to 4294967295, would wrap
    // to a length of 0.
    if (serials.size() == uint64_t{range.last} - range.first + 1) continue;
    // Serials are unique in a register, so the first gap is the first serial
    // that differs from its place.
    std::sort(serials.begin(), serials.end());
    // For the range 5-8 with 5, 6 and 8 found, this climbs to 7, stops at 8 and names 7. When none
    // was found it names the range's first serial.
    uint32_t missing = range.first;
    for (const uint32_t serial : serials) {
      if (serial != missing) break;
      ++missing;
    }
    return Message("la cartella {} non è nel registro",
                   std::to_string(missing));
  }
  return {};
}

SoldCards SoldCards::Of(std::vector<uint32_t> serials) {
  std::sort(serials.begin(), serials.end());
  SoldCards cards;
  for (const uint32_t serial : serials) {
    // The serials are sorted, so only the last range can take the next one: 3, 4, 4, 7 becomes 3-4
    // and 7. The sum is in 64 bits so that adding 1 to the highest serial does not wrap to 0.
    if (!cards.ranges_.empty() &&
        uint64_t{serial} <= uint64_t{cards.ranges_.back().last} + 1) {
      cards.ranges_.back().last = std::max(cards.ranges_.back().last, serial);
    } else {
      cards.ranges_.push_back({serial, serial});
    }
  }
  return cards;
}

SoldCardsReading ParseSoldCards(std::string_view text) {
  SoldCardsReading result;
  std::vector<SoldCards::Range> ranges;
  size_t at = 0;
  while (at < text.size()) {
    // Blanks separate as commas do, and repeated or trailing commas are skipped; ParseSoldSchedule
    // ends its pieces with a comma and depends on this.
    if (IsSeparator(text[at])) {
      ++at;
      continue;
    }
    const size_t begin = at;
    // The token, for the message, runs to the next comma.
    const auto shown = [&] {
      size_t end = begin;
      while (end < text.size() && text[end] != ',') ++end;
      std::string_view token = text.substr(begin, end - begin);
      while (!token.empty() && IsBlank(token.back())) token.remove_suffix(1);
      return QuotedValue(token, 40);
    };
    // The cleared set would by itself mean every card, so a caller has to look at error before
    // using sold.
    const auto fail = [&](std::string error) {
      result.error = std::move(error);
      result.sold = SoldCards();
      return result;
    };
    const auto not_a_range = [&] {
      return fail(
          Message("le cartelle vendute {} non sono un numero di cartella né "
                  "un intervallo come 1-60.",
                  shown()));
    };
    const std::optional<uint64_t> first = Serial(text, at);
    // "12x" is refused here instead of being read as 12; a dash is let through for the range step
    // below.
    if (!first ||
        (at < text.size() && !IsSeparator(text[at]) && text[at] != '-')) {
      return not_a_range();
    }
    uint64_t last = *first;
    // A dash may stand after blanks: "1 - 60" is one range.
    size_t after = at;
    while (after < text.size() && IsBlank(text[after])) ++after;
    // Without a dash `at` stays where it was, so "1 60" is two cards. "1-2-3" fails inside, since
    // a second dash is no separator.
    if (after < text.size() && text[after] == '-') {
      at = after + 1;
      while (at < text.size() && IsBlank(text[at])) ++at;
      const std::optional<uint64_t> end = Serial(text, at);
      if (!end || (at < text.size() && !IsSeparator(text[at]))) {
        return not_a_range();
      }
      last = *end;
    }
    // Tested before the order of the two ends, so "5-0" is told that cards count from 1, not that
    // it is reversed.
    if (*first < 1 || last < 1) {
      return fail(Message(
          "le cartelle vendute {}: le cartelle si contano da 1.", shown()));
    }
    if (*first > kMaxSerial || last > kMaxSerial) {
      return fail(Message(
          "le cartelle vendute {}: il numero più alto di una cartella è "
          "2147483647.",
          shown()));
    }
    if (last < *first) {
      return fail(Message(
          "le cartelle vendute {}: l'intervallo è al contrario (si scrive dal "
          "più basso).",
          shown()));
    }
    ranges.push_back(
        {static_cast<uint32_t>(*first), static_cast<uint32_t>(last)});
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const SoldCards::Range& a, const SoldCards::Range& b) {
              return a.first < b.first;
            });
  for (const SoldCards::Range& range : ranges) {
    std::vector<SoldCards::Range>& merged = result.sold.ranges_;
    if (!merged.empty() &&
        uint64_t{range.first} <= uint64_t{merged.back().last} + 1) {
      // The larger end is kept because a range may lie inside the one before: 1-60 and 10-20 stay
      // 1-60, while 1-60 and 61-70 become 1-70.
      merged.back().last = std::max(merged.back().last, range.last);
    } else {
      merged.push_back(range);
    }
  }
  return result;
}

SoldScheduleReading ParseSoldSchedule(std::string_view text) {
  SoldScheduleReading result;
  // The pieces of each draw, as text for ParseSoldCards.
  std::vector<std::pair<int, std::string>> pieces;
  size_t begin = 0;
  // The bound includes the text's size so that an empty text still gives one empty piece for draw
  // 0, which reads as every card from the start.
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(begin, end - begin);
    begin = end + 1;
    int after = 0;
    const size_t mark = piece.find('@');
    // A mark counts only for its own piece between commas: in "1-10, 20@5" the cards 1-10 still
    // enter at draw 0.
    if (mark != std::string_view::npos) {
      size_t at = mark + 1;
      while (at < piece.size() && IsBlank(piece[at])) ++at;
      const std::optional<uint64_t> draw = ReadWholeNumber(piece, at, 1000);
      while (at < piece.size() && IsBlank(piece[at])) ++at;
      // The last test refuses anything left after the draw, a second "@" included.
      if (!draw || *draw > 89 || at != piece.size()) {
        std::string_view shown = piece;
        while (!shown.empty() && IsBlank(shown.front())) shown.remove_prefix(1);
        while (!shown.empty() && IsBlank(shown.back())) shown.remove_suffix(1);
        result.error = Message(
            "le cartelle vendute {}: dopo la @ va l'estrazione, da 0 a 89, "
            "dopo la quale entrano in gioco.",
            QuotedValue(shown, 40));
        return result;
      }
      after = static_cast<int>(*draw);
      piece = piece.substr(0, mark);
    }
    auto it = std::find_if(pieces.begin(), pieces.end(),
                           [&](const auto& p) { return p.first == after; });
    if (it == pieces.end()) it = pieces.insert(pieces.end(), {after, ""});
    // The comma keeps pieces of the same draw apart once joined: "1-10@5, 20@5" gathers "1-10,
    // 20," for draw 5.
    it->second += std::string(piece) + ",";
  }
  std::sort(pieces.begin(), pieces.end());
  std::string so_far;
  for (const auto& [after, piece] : pieces) {
    // Each list holds all the cards in play by then, not just the new ones: "1-60, 61-80@10" gives
    // 1-60 for draw 0 and 1-80 for draw 10. This needs the pieces in draw order, hence the sort.
    so_far += piece;
    SoldCardsReading reading = ParseSoldCards(so_far);
    if (!reading.error.empty()) {
      result.error = std::move(reading.error);
      result.lists.clear();
      return result;
    }
    // Only the first list can meet this test. A blank piece for draw 0 would mean every card,
    // leaving none to add later, so it is accepted only when no other draw is named.
    if (result.lists.empty() &&
        (after != 0 || (reading.sold.all() && pieces.size() > 1))) {
      result.error = Message(
          "le cartelle vendute non hanno cartelle in gioco dall'inizio: "
          "scrivi anche quelle senza @.");
      return result;
    }
    result.lists.push_back({after, std::move(reading.sold)});
  }
  return result;
}

}  // namespace cartelle
