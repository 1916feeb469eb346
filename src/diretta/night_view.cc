// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "diretta/night_view.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/message.h"
#include "common/utf8.h"
#include "game/pot.h"
#include "game/rule_set.h"

namespace cartelle::diretta {
namespace {

// Splits `text` at `separator`, dropping empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into `text`, so its buffer must outlive them.
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    // Without another separator find gives npos, which min turns into the whole rest; the second
    // min keeps remove_prefix within the text after the last piece.
    const size_t end = std::min(text.find(separator), text.size());
    if (end > 0) pieces.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return pieces;
}

// Goes on by the length of each character; a length of 0 must end the loop, which would otherwise
// stand still.
bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(text, code);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

// Takes the whole text or fails: "12x" stops short of the end, and empty or overflowing text sets
// ec. `out` may be overwritten even when the range then refuses it.
bool ReadInt(std::string_view text, int64_t low, int64_t high, int64_t& out) {
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         out >= low && out <= high;
}

// An empty value means no draws. On an error `drawn` keeps the numbers read before the bad one,
// not the former list.
std::string ReadDrawn(std::string_view value, std::vector<int>& drawn) {
  drawn.clear();
  bool seen[91] = {};
  for (const std::string_view piece : Split(value, ' ')) {
    int64_t n = 0;
    // The range is checked first, so seen[n] is read only for 1 to 90. In "4 21 4" the second 4 is
    // refused.
    if (!ReadInt(piece, 1, 90, n) || seen[n])
      return Message("estratti non validi");
    seen[n] = true;
    drawn.push_back(static_cast<int>(n));
  }
  return "";
}

std::string ReadPrizes(std::string_view value, std::vector<WonPrize>& prizes) {
  prizes.clear();
  for (const std::string_view piece : Split(value, ' ')) {
    const std::vector<std::string_view> parts = Split(piece, ':');
    if (parts.size() < 4 || parts.size() > 6 || parts[0].size() > 16) {
      return Message("premio non valido");
    }
    WonPrize won;
    won.prize = std::string(parts[0]);
    int64_t draw = 0;
    int64_t number = 0;
    if (!ReadInt(parts[1], 1, 90, draw) || !ReadInt(parts[2], 1, 90, number)) {
      return Message("premio non valido");
    }
    won.draw = static_cast<int>(draw);
    won.number = static_cast<int>(number);
    for (const std::string_view serial : Split(parts[3], ',')) {
      int64_t s = 0;
      // 4294967295 is the largest uint32_t, so the cast below loses nothing. The size is checked
      // before the push: a hundred serials fit, one more fails the line.
      if (!ReadInt(serial, 1, 4294967295, s) || won.serials.size() >= 100) {
        return Message("premio non valido");
      }
      won.serials.push_back(static_cast<uint32_t>(s));
    }
    int64_t more = 0;
    // A count that comes last must be at least 1, but may be 0 to hold the place before an amount:
    // "ambo:3:21:12,40:0:1000" has no other winners and takes 1000 cents. Without a sixth part
    // `amount` stays -1.
    if (parts.size() >= 5 &&
        !ReadInt(parts[4], parts.size() == 6 ? 0 : 1, 4294967295, more)) {
      return Message("premio non valido");
    }
    won.more = static_cast<int>(std::min<int64_t>(more, 2147483647));
    // Up to the pot's limit: a million euro a card, a million cards.
    if (parts.size() == 6 &&
        !ReadInt(parts[5], 0, 100000000000000, won.amount)) {
      return Message("premio non valido");
    }
    prizes.push_back(std::move(won));
  }
  return "";
}

// Clears its five fields first and sets them only once the whole value has passed, so an empty
// value and a bad one both leave no prize in play.
std::string ReadInPlay(std::string_view value, NightView& view) {
  view.in_play.clear();
  view.in_play_rows = view.in_play_numbers = 0;
  view.in_play_words.clear();
  view.in_play_title.clear();
  if (value.empty()) return "";
  std::string_view rest = value;
  std::string_view parts[3];
  for (std::string_view& part : parts) {
    // Cut by hand, not with Split, because free text follows the third space: "ambo 1 2
    // l'ambo|Ambo" leaves "l'ambo|Ambo", whose own spaces must stay.
    const size_t space = rest.find(' ');
    if (space == std::string_view::npos)
      return Message("premio in palio non valido");
    part = rest.substr(0, space);
    rest.remove_prefix(space + 1);
  }
  int64_t rows = 0;
  int64_t numbers = 0;
  const size_t bar = rest.find('|');
  if (parts[0].empty() || parts[0].size() > 16 ||
      !ReadInt(parts[1], 1, 3, rows) || !ReadInt(parts[2], 1, 5, numbers) ||
      bar == std::string_view::npos) {
    return Message("premio in palio non valido");
  }
  view.in_play = std::string(parts[0]);
  view.in_play_rows = static_cast<int>(rows);
  view.in_play_numbers = static_cast<int>(numbers);
  view.in_play_words = std::string(rest.substr(0, bar));
  view.in_play_title = std::string(rest.substr(bar + 1));
  return "";
}

}  // namespace

// Values go into view_ line by line, not when the batch closes, so until "fine" view() may mix new
// and old fields.
std::string FeedReader::Line(std::string_view line) {
  closed_ = false;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Checked before anything is stored, since JsonString later copies bytes above ASCII as they
  // are.
  if (!IsUtf8(line)) return Message("riga non in UTF-8");
  const size_t space = std::min(line.find(' '), line.size());
  const std::string_view key = line.substr(0, space);
  // A key alone has an empty value, so "annuncio" clears the banner. Without the min, substr would
  // throw for a start past the end.
  const std::string_view value = line.substr(std::min(space + 1, line.size()));
  if (key == "fine") {
    closed_ = true;
    return "";
  }
  if (key == "estratti") return ReadDrawn(value, view_.drawn);
  if (key == "premi") return ReadPrizes(value, view_.prizes);
  if (key == "palio") return ReadInPlay(value, view_);
  std::string* text = key == "nome"           ? &view_.last_name
                      : key == "intestazione" ? &view_.header
                      : key == "annuncio"     ? &view_.banner
                      : key == "registro"     ? &view_.register_path
                      : key == "vendute"      ? &view_.sold
                      : key == "regole"       ? &view_.rules
                                              : nullptr;
  if (text == nullptr) return Message("chiave sconosciuta");
  *text = std::string(value);
  return "";
}

// Looks at the draws alone: 4 21 to 4 21 9 is "estratto", the reverse "annullato", and 4 21 to 4 9
// "partita", as are two numbers added at once. Equal draws give "aggiornato", even when nothing
// else differs.
const char* ChangeKind(const NightView& before, const NightView& after) {
  const std::vector<int>& a = before.drawn;
  const std::vector<int>& b = after.drawn;
  const auto prefix = [](const std::vector<int>& shorter,
                         const std::vector<int>& longer) {
    // The sizes are compared first so that equal never reads past `longer`.
    return shorter.size() + 1 == longer.size() &&
           std::equal(shorter.begin(), shorter.end(), longer.begin());
  };
  if (prefix(a, b)) return "estratto";
  if (prefix(b, a)) return "annullato";
  if (a != b) return "partita";
  return "aggiornato";
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, the bytes of an accented letter are negative and would pass for
    // control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Leaves out register_path and sold, which the page is not told.
std::string ViewJson(const NightView& view, uint64_t sequence,
                     const char* kind) {
  std::string json = "{\"seq\":" + std::to_string(sequence) +
                     ",\"tipo\":" + JsonString(kind) + ",\"estratti\":[";
  for (size_t i = 0; i < view.drawn.size(); ++i) {
    if (i > 0) json += ',';
    json += std::to_string(view.drawn[i]);
  }
  json += "],\"ultimo\":";
  json += view.drawn.empty() ? "null" : std::to_string(view.drawn.back());
  // A batch may empty the draws without a new "nome", and the old name would then still be in the
  // view.
  json += ",\"nome\":" + JsonString(view.drawn.empty() ? "" : view.last_name);
  // A prize the server knows is named in its own language; another keeps
  // the board's words.
  const Language language = MessageLanguage();
  const std::optional<Prize> in_play = PrizeNamed(view.in_play);
  json += ",\"in_palio\":" + JsonString(view.in_play) +
          ",\"in_palio_righe\":" + std::to_string(view.in_play_rows) +
          ",\"in_palio_numeri\":" + std::to_string(view.in_play_numbers) +
          ",\"in_palio_testo\":" +
          JsonString(in_play ? PrizeWithArticle(*in_play, language)
                             : view.in_play_words.c_str()) +
          ",\"in_palio_titolo\":" +
          JsonString(in_play ? PrizeTitle(*in_play, language)
                             : view.in_play_title.c_str()) +
          ",\"premi\":[";
  for (size_t i = 0; i < view.prizes.size(); ++i) {
    const WonPrize& won = view.prizes[i];
    if (i > 0) json += ',';
    const std::optional<Prize> prize = PrizeNamed(won.prize);
    json +=
        "{\"premio\":" + JsonString(won.prize) + ",\"titolo\":" +
        JsonString(prize ? PrizeTitle(*prize, language) : won.prize.c_str()) +
        ",\"estrazione\":" + std::to_string(won.draw) +
        ",\"numero\":" + std::to_string(won.number) + ",\"cartelle\":[";
    for (size_t s = 0; s < won.serials.size(); ++s) {
      if (s > 0) json += ',';
      json += std::to_string(won.serials[s]);
    }
    json += "],\"altre\":" + std::to_string(won.more);
    // A negative amount means no pot, and the field is left out. The payout is worked out over all
    // the winners, named or only counted: serials 1,2,3 and 250 more make 253. front() needs at
    // least one serial.
    if (won.amount >= 0 && !won.serials.empty()) {
      json +=
          ",\"vincita\":" +
          JsonString(PayoutText(
              won.amount, won.serials.size() + static_cast<size_t>(won.more),
              won.serials.front()));
    }
    json += "}";
  }
  json += "],\"intestazione\":" + JsonString(view.header) +
          ",\"annuncio\":" + JsonString(view.banner) +
          ",\"regole\":" + JsonString(view.rules) + ",\"lingua\":" +
          JsonString(language == Language::kEnglish ? "en" : "it") + "}";
  return json;
}

}  // namespace cartelle::diretta
