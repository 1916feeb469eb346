// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cartelle::diretta {

// A prize won, as the board announced it.
struct WonPrize {
  std::string prize;              // "ambo", "terno", ... as PrizeName writes it
  int draw = 0;                   // the draw that won it, from 1
  int number = 0;                 // the number of that draw
  std::vector<uint32_t> serials;  // the first of the winners
  int more = 0;                   // how many other cards won it too
  int64_t amount = -1;            // what it takes of the pot, in cents; -1
                                  // when the night has no pot
  bool operator==(const WonPrize&) const = default;
};

// What the page shows of the night, as the board last told it. The board
// is the one place where numbers are drawn and claims judged: this is a
// copy that the server only shows.
struct NightView {
  std::vector<int> drawn;     // in the order drawn
  std::string last_name;      // the smorfia's name of the last number
  std::string in_play;        // the prize in play, "" when none
  int in_play_rows = 0;       // what a card needs for it: rows of
  int in_play_numbers = 0;    // so many numbers drawn
  std::string in_play_words;  // "l'ambo" (as "In palio: l'ambo")
  std::string in_play_title;  // "Ambo" (as "Hai fatto ambo!")
  std::vector<WonPrize> prizes;
  std::string header;         // the night's header line
  std::string banner;         // the last announcement, "" when none
  std::string register_path;  // the night's register, "" when none
  std::string sold;           // the cards sold, as SoldCards::Text
  std::string rules;          // the game's rules, "tombola" or "bingo90"
  bool operator==(const NightView&) const = default;
};

// The board's feed, one way, a batch of lines per change of the night, each
// "KEY VALUE" in UTF-8, the batch closed by "fine":
//   estratti 4 21 9        the numbers drawn, in order
//   nome Il porco          the last number's name in the smorfia
//   palio ambo 1 2 l'ambo|Ambo
//                          the prize in play (empty: none): its id, the
//                          rows a card needs and the numbers drawn in
//                          each, its name with its article and its title
//   premi ambo:3:21:12,40 terno:4:45:12 quaterna:6:7:1,2,3:250
//                          (a prize, its draw, its number, the first
//                          winners and how many more there are; with a
//                          pot, then what the prize takes, in cents:
//                          ambo:3:21:12,40:0:1000)
//   intestazione Tombolata di Natale
//   annuncio AMBO! Cartella 12
//   registro /home/anna/Documenti/registro.csv
//   vendute 1-60, 73
//   regole bingo90         the game's rules, as RuleSet::name
//   fine
// A key missing from a batch keeps its value.
class FeedReader {
 public:
  // Takes one line, without its line end. Returns "" or why the line is not
  // a feed line (then the feed is not to be trusted further).
  std::string Line(std::string_view line);

  // Whether the last line closed a batch, so that view() is a new view.
  bool batch_closed() const { return closed_; }
  const NightView& view() const { return view_; }

 private:
  NightView view_;
  bool closed_ = false;
};

// What changed from `before` to `after`, for the page: "estratto" (one
// number more), "annullato" (the last taken back), "partita" (the draws
// are other than either, as in a new game) or "aggiornato".
const char* ChangeKind(const NightView& before, const NightView& after);

// The view as the JSON object of /api/stato, with `sequence` and `kind`,
// for a page in the language of the messages ("lingua"): the prizes are
// named in it, and the page's own texts follow it.
std::string ViewJson(const NightView& view, uint64_t sequence,
                     const char* kind);

// `text` as a JSON string, quotes included; '<' and '>' escaped too, so that
// no text of the board reads as markup anywhere it lands.
std::string JsonString(std::string_view text);

}  // namespace cartelle::diretta
