// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "game/saved_game.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

#include "common/message.h"
#include "common/publish_url.h"
#include "common/run_error.h"
#include "common/safe_file.h"
#include "common/shown_value.h"
#include "common/system_reason.h"
#include "common/user_file.h"
#include "common/utf8.h"
#include "common/whole_number.h"

namespace cartelle {
namespace {

// The largest value a uint32_t holds. Whole refuses anything above it, so the cast of a serial to
// uint32_t in Win loses nothing.
constexpr uint64_t kMaxSerial = 4294967295u;

// Writes `text` as a quoted JSON string. The result is valid UTF-8 whatever comes in, but a text
// that was not UTF-8 does not read back the same; SavedGameJson keeps such a path's bytes
// separately.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t code = 0;
    const size_t length = DecodeUtf8(text.substr(i), code);
    // A byte that starts no valid sequence becomes U+FFFD, and the scan moves on by just that
    // byte, so the valid text after it is kept.
    if (length == 0) {
      AppendUtf8(out, 0xFFFD);
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out += '"';
}

// Whether `text` is UTF-8 throughout, and so reads back from a JSON string.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(text.substr(i), code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// "registro_byte": the path's bytes, printable ASCII as itself but for '%',
// '"' and '\\', every other byte as %XX.
std::string PercentEncoded(std::string_view bytes) {
  // The byte 0xE9 becomes "%E9". Because quotes, backslashes and control bytes are escaped too,
  // SavedGameJson can put the result between quotes without AppendJsonString.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c >= 0x20 && c < 0x7F && c != '%' && c != '"' && c != '\\') {
      out += byte;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// The board writes the whole game after every draw, and a night of a
// million cards has tens of thousands of winning serials in it: they are
// written digit by digit into room made once, not each as a string of its
// own.
template <typename Number>
void AppendList(std::string& out, const std::vector<Number>& numbers) {
  // Every digit of the largest value, and a sign.
  constexpr size_t kMostDigits = std::numeric_limits<Number>::digits10 + 2;
  // Room for the two brackets and, for each number, its longest form plus ", ". For int and
  // uint32_t digits10 is 9, so that is 11 characters and 13 with the separator. Nothing
  // reallocates while `at` points into the string, and to_chars has room for every number.
  const size_t start = out.size();
  out.resize(start + 2 + numbers.size() * (kMostDigits + 2));
  char* at = out.data() + start;
  *at++ = '[';
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) {
      *at++ = ',';
      *at++ = ' ';
    }
    at = std::to_chars(at, out.data() + out.size(), numbers[i]).ptr;
  }
  *at++ = ']';
  // Cuts off the room that was not used; without this the text would end in NUL characters.
  out.resize(static_cast<size_t>(at - out.data()));
}

// A strict reader for the one shape the file has. Every fault throws
// RunError naming the 1-based line where it lies.
class Reader {
 public:
  // Both views are kept, not copied: the text and the name must outlive the reader.
  Reader(std::string_view text, std::string_view name)
      : text_(text), name_(name) {}

  // Reads the whole object and then checks it. The keys may come in any order, so a rule that ties
  // two keys together waits until all are read; a rule about one value alone is checked where the
  // value is read.
  SavedGame Game() {
    SavedGame game;
    // Each flag lets its key in once. A second time the condition fails, and the key falls through
    // to the last branch, which refuses it just as it does an unknown one.
    bool has_register = false, has_drawn = false, has_prizes = false;
    std::optional<std::string> register_bytes;
    bool has_sha = false, has_count = false, has_sold = false,
         has_tombolino = false, has_earlier = false, has_late = false,
         has_online = false, has_publish = false, has_auto_call = false,
         has_players_url = false, has_game = false, has_pot = false;
    size_t pot_line = 0;
    std::string shares;
    size_t prizes_line = 0, earlier_line = 0, late_line = 0;
    std::vector<PrizeWin> prizes;
    Object([&](const std::string& key) {
      if (key == "registro" && !has_register) {
        has_register = true;
        game.register_identity.path = String();
        if (game.register_identity.path.find('\0') != std::string::npos) {
          Fail(line_,
               Message("il percorso del registro contiene un carattere NUL"));
        }
      } else if (key == "registro_byte" && !register_bytes) {
        // Held apart until the end, as "registro" may come later in the file and would overwrite
        // the path.
        register_bytes = PercentDecoded(String());
      } else if (key == "registro_sha256" && !has_sha) {
        has_sha = true;
        game.register_identity.sha256 = String();
        if (!IsDigest(game.register_identity.sha256)) {
          Fail(line_, Message("\"registro_sha256\" non è un'impronta SHA-256"));
        }
      } else if (key == "registro_cartelle" && !has_count) {
        has_count = true;
        game.register_identity.cards = Whole();
      } else if (key == "vendute" && !has_sold) {
        has_sold = true;
        game.rules.sold = Sold();
      } else if (key == "tombolino" && !has_tombolino) {
        has_tombolino = true;
        game.rules.tombolino = Boolean();
      } else if (key == "montepremi" && !has_pot) {
        has_pot = true;
        pot_line = line_;
        game.pot = Pot(shares);
      } else if (key == "regole" && !has_game) {
        has_game = true;
        const size_t line = line_;
        const std::string name = String();
        const std::optional<RuleSetId> rules = RuleSetNamed(name);
        if (!rules) {
          Fail(line, Message("le regole {} non sono né \"tombola\" né "
                             "\"bingo90\"",
                             QuotedValue(name, 40)));
        }
        game.rules.game = *rules;
      } else if (key == "regole_prima" && !has_earlier) {
        has_earlier = true;
        earlier_line = line_;
        Array([&] { game.earlier_rules.push_back(Earlier()); });
      } else if (key == "registro_aggiunte" && !has_late) {
        has_late = true;
        late_line = line_;
        Array([&] { game.late_cards.push_back(Late()); });
      } else if (key == "diretta" && !has_online) {
        has_online = true;
        game.board.online = String();
        if (game.board.online.empty() || game.board.online.size() > 64) {
          Fail(line_, Message("\"diretta\" non è un indirizzo"));
        }
      } else if (key == "pubblica" && !has_publish) {
        has_publish = true;
        const size_t line = line_;
        game.board.publish = String();
        if (game.board.publish.size() > 256 ||
            !ReadPublishUrl(game.board.publish)) {
          Fail(line, Message("\"pubblica\" non è un indirizzo "
                             "http://HOST:PORTA/PERCORSO"));
        }
      } else if (key == "indirizzo_giocatori" && !has_players_url) {
        has_players_url = true;
        const size_t line = line_;
        game.board.players_url = String();
        if (!IsPlayersUrl(game.board.players_url)) {
          Fail(line, Message("\"indirizzo_giocatori\" non è un indirizzo "
                             "http:// o https:// di una pagina"));
        }
      } else if (key == "estrazione_automatica" && !has_auto_call) {
        has_auto_call = true;
        const size_t line = line_;
        const uint64_t seconds = Whole();
        // Zero is refused too: a game without automatic calls has no such key, and SavedGameJson
        // leaves it out when the seconds are 0.
        if (seconds < 3 || seconds > 60) {
          Fail(line,
               Message("\"estrazione_automatica\" non è da 3 a 60 secondi"));
        }
        game.board.auto_call_seconds = static_cast<int>(seconds);
      } else if (key == "estratti" && !has_drawn) {
        has_drawn = true;
        Array([&] {
          // Moves to the number before taking the line, so that a fault in a list spread over
          // several lines names the number's own line.
          SkipBlanks();
          const size_t line = line_;
          const uint64_t number = Whole();
          if (number < 1 || number > 90) {
            Fail(line, Message("il numero estratto {} non è tra 1 e 90",
                               std::to_string(number)));
          }
          // A plain scan is enough: the numbers are distinct and from 1 to 90, so the list never
          // grows past 90, and a 91st would have to repeat one.
          for (const int earlier : game.drawn) {
            if (earlier == static_cast<int>(number)) {
              Fail(line, Message("il {} è estratto due volte",
                                 std::to_string(number)));
            }
          }
          game.drawn.push_back(static_cast<int>(number));
        });
      } else if (key == "premi" && !has_prizes) {
        has_prizes = true;
        prizes_line = line_;
        // Kept in a local list until the checks below have passed against the drawn numbers and
        // the rules, which may stand after "premi" in the file.
        Array([&] { prizes.push_back(Win()); });
      } else {
        Fail(line_,
             Message("la chiave {} è in più o ripetuta", QuotedValue(key, 40)));
      }
    });
    SkipBlanks();
    // Blanks and a final newline may follow the closing brace, nothing else.
    if (at_ != text_.size())
      Fail(line_, Message("testo dopo la fine dell'oggetto"));
    if (!has_register || !has_drawn || !has_prizes) {
      Fail(line_, Message("mancano \"registro\", \"estratti\" o \"premi\""));
    }
    // The bytes are the path; "registro" is only their readable form.
    if (register_bytes) game.register_identity.path = *register_bytes;
    const int draws = static_cast<int>(game.drawn.size());
    // The game is the night's: the rules of before played it too.
    for (EarlierRules& earlier : game.earlier_rules) {
      earlier.rules.game = game.rules.game;
    }
    // The tombolino counts as played if the rules of now or of any earlier stretch had it, so a
    // tombolino won before the house turned it off still reads.
    bool tombolino = game.rules.tombolino;
    for (size_t i = 0; i < game.earlier_rules.size(); ++i) {
      const int until = game.earlier_rules[i].until;
      tombolino = tombolino || game.earlier_rules[i].rules.tombolino;
      // `until` is a draw already made, and each stretch ends later than the one before. With 20
      // numbers drawn, 5 and 12 pass; 12 and 12 fail, and so does 21. Earlier clamps its value to
      // 1000, which is past any possible count of draws and so fails here.
      if (until < 1 || until > draws ||
          (i > 0 && until <= game.earlier_rules[i - 1].until)) {
        Fail(earlier_line,
             Message("le regole di prima non corrispondono agli estratti"));
      }
    }
    // The shares name the game's prizes, known once every key is read.
    SharesReading reading = ParseShares(shares, game.rules.set());
    if (!reading.error.empty()) Fail(pot_line, reading.error);
    game.pot.shares = std::move(reading.shares);
    for (size_t i = 0; i < game.late_cards.size(); ++i) {
      const int after = game.late_cards[i].after;
      // The same rule as for the earlier rules: additions come in rising order, each after a draw
      // that was made, so two batches added after the same draw are refused as separate entries.
      if (after < 1 || after > draws ||
          (i > 0 && after <= game.late_cards[i - 1].after)) {
        Fail(
            late_line,
            Message("le aggiunte al registro non corrispondono agli estratti"));
      }
    }
    for (size_t i = 0; i < prizes.size(); ++i) {
      const PrizeWin& win = prizes[i];
      // Compares the enum values, which follow the order of play. Being strict, it also refuses
      // the same prize twice.
      if (i > 0 && win.prize <= prizes[i - 1].prize) {
        Fail(prizes_line, Message("i premi non sono in ordine"));
      }
      const RuleSet& set = game.rules.set();
      // This has to come apart from PlaysPrize, which accepts the later prize whether or not the
      // night plays it. For bingo `later` is empty and equals no prize, so the check never
      // applies.
      if (win.prize == set.later && !tombolino) {
        Fail(prizes_line,
             Message("{} in una partita che non lo gioca",
                     PrizeWithArticle(win.prize, MessageLanguage())));
      }
      if (!PlaysPrize(set, win.prize)) {
        Fail(prizes_line, Message("il premio {} non è del gioco {}",
                                  PrizeName(win.prize), set.name));
      }
      // Draws count from 1. With 7 and 42 drawn, a prize at draw 2 must carry the number 42. The
      // range is tested first, so that the index below stays inside the list.
      if (win.draw < 1 || win.draw > static_cast<int>(game.drawn.size()) ||
          game.drawn[win.draw - 1] != win.number) {
        Fail(prizes_line, Message("il premio {} non corrisponde agli estratti",
                                  PrizeName(win.prize)));
      }
    }
    game.prizes = std::move(prizes);
    return game;
  }

 private:
  [[noreturn]] void Fail(size_t line, const std::string& why) const {
    // Without a name the message starts at the line: LoadSavedGame parses that way, while
    // ReadSavedGame passes the path as the name.
    throw RunError(name_.empty()
                       ? Message("riga {}: {}", std::to_string(line), why)
                       : Message("{}, riga {}: {}", QuotedValue(name_),
                                 std::to_string(line), why));
  }

  void SkipBlanks() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      // The one place where lines are counted. That is enough because String refuses a raw
      // newline, so none can go by inside a text.
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
      ++at_;
    }
  }

  void Expect(char wanted) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != wanted) {
      Fail(line_, Message("atteso '{}'", std::string(1, wanted)));
    }
    ++at_;
  }

  // True, and past it, when the next character is `wanted`.
  bool Next(char wanted) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == wanted) {
      ++at_;
      return true;
    }
    return false;
  }

  // Calls `member` with each key once the colon is behind it; `member` must read exactly the
  // value, or the next comma or brace is not found. A comma before the closing brace fails, as
  // String then wants another key.
  template <typename Member>
  void Object(Member member) {
    Expect('{');
    if (Next('}')) return;
    do {
      const std::string key = String();
      Expect(':');
      member(key);
    } while (Next(','));
    Expect('}');
  }

  // Works as Object does, with `element` reading one value each time. An empty list never calls
  // it, so a caller that needs at least one element checks that afterwards, as Win does for the
  // serials.
  template <typename Element>
  void Array(Element element) {
    Expect('[');
    if (Next(']')) return;
    do {
      element();
    } while (Next(','));
    Expect(']');
  }

  // Reads a number from 0 to kMaxSerial in plain digits. "0" passes, but "007" is three characters
  // starting with 0 and fails, as do "1.5" and "1e3", whose first digit alone would otherwise be
  // taken as the value.
  uint64_t Whole() {
    SkipBlanks();
    const size_t start = at_;
    const std::optional<uint64_t> value =
        ReadWholeNumber(text_, at_, kMaxSerial);
    if (!value) Fail(line_, Message("atteso un numero intero"));
    if (*value > kMaxSerial) Fail(line_, Message("numero troppo grande"));
    if (text_[start] == '0' && at_ - start > 1) {
      Fail(line_, Message("numero con zeri iniziali"));
    }
    if (at_ < text_.size() &&
        (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
      Fail(line_, Message("atteso un numero intero"));
    }
    return *value;
  }

  bool Boolean() {
    SkipBlanks();
    for (const std::string_view word : {"true", "false"}) {
      // Near the end of the text substr gives a shorter piece, which equals neither word. Letters
      // stuck to the word, as in "truex", are caught by the caller, which then finds no comma or
      // brace.
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return word == "true";
      }
    }
    Fail(line_, Message("atteso true o false"));
  }

  static bool IsDigest(const std::string& text) {
    // An empty fingerprint is accepted: the game does not know its register's. Otherwise it must
    // be 64 hex digits in lower case; capitals are refused.
    if (text.empty()) return true;
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
  }

  uint32_t Hex4() {
    if (at_ + 4 > text_.size()) Fail(line_, Message("sequenza \\u incompleta"));
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        Fail(line_, Message("sequenza \\u non esadecimale"));
      }
    }
    return value;
  }

  // The bytes that "registro_byte" writes: %XX for each byte that is
  // escaped, anything else as itself; never a NUL.
  std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%') {
        out += text[i];
        continue;
      }
      int value = 0;
      for (size_t k = 1; k <= 2; ++k) {
        // Past the end of the text a NUL stands in, which is no digit, so "%" or "%C" at the end
        // fails instead of reading beyond it. "%C3" gives 12 * 16 + 3 = 195, the byte 0xC3.
        const char c = i + k < text.size() ? text[i + k] : '\0';
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
          Fail(line_, Message("\"registro_byte\" ha un % senza due cifre"));
        value = value * 16 + digit;
      }
      out += static_cast<char>(value);
      i += 2;
    }
    // Checked after decoding, since "%00" yields a NUL that the escaped text does not show. The
    // system calls end a path at its first NUL and would open another file.
    if (out.find('\0') != std::string::npos) {
      Fail(line_,
           Message("il percorso del registro contiene un carattere NUL"));
    }
    return out;
  }

  // Reads a quoted string and returns it decoded, as UTF-8. The escapes are resolved here, so
  // callers compare and check the real characters.
  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) Fail(line_, Message("testo non chiuso"));
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      // JSON wants these escaped. Refusing a raw newline also keeps the line count right, as only
      // SkipBlanks counts lines.
      if (c < 0x20) Fail(line_, Message("carattere di controllo in un testo"));
      if (c != '\\') {
        char32_t code = 0;
        const size_t length = DecodeUtf8(text_.substr(at_), code);
        if (length == 0) Fail(line_, Message("testo non in UTF-8"));
        // The whole sequence is copied at once, so the loop always resumes at the start of a
        // character.
        out.append(text_.substr(at_, length));
        at_ += length;
        continue;
      }
      if (++at_ >= text_.size()) Fail(line_, Message("testo non chiuso"));
      const char escape = text_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t code = Hex4();
          // The second half of a pair cannot come first; below it is read together with its first
          // half.
          if (code >= 0xDC00 && code <= 0xDFFF) {
            Fail(line_, Message("surrogato UTF-16 senza coppia"));
          }
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (at_ + 2 > text_.size() || text_[at_] != '\\' ||
                text_[at_ + 1] != 'u') {
              Fail(line_, Message("surrogato UTF-16 senza coppia"));
            }
            at_ += 2;
            const uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) {
              Fail(line_, Message("surrogato UTF-16 senza coppia"));
            }
            // Each half carries ten bits. For D83C and DF85 they are 0x3C and 0x385: 0x10000 +
            // 0xF000 + 0x385 = 0x1F385, one character beyond the 16-bit range.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          Fail(line_, Message("sequenza di escape sconosciuta"));
      }
    }
  }

  // One of "regole_prima": {"fino_a": 12, "vendute": "1-60", "tombolino":
  // false}, every key once.
  EarlierRules Earlier() {
    EarlierRules earlier;
    std::array<bool, 3> seen{};
    Object([&](const std::string& key) {
      static constexpr const char* kKeys[] = {"fino_a", "vendute", "tombolino"};
      const size_t which = KeyIndex(key, kKeys, seen);
      if (which == 0) {
        // Clamped before the cast, as the largest value Whole lets through would not fit an int.
        // 1000 is more than the 90 draws there can be, so Game still refuses a value that was cut.
        earlier.until = static_cast<int>(std::min<uint64_t>(Whole(), 1000));
      } else if (which == 1) {
        earlier.rules.sold = Sold();
      } else {
        earlier.rules.tombolino = Boolean();
      }
    });
    if (!AllSeen(seen)) {
      Fail(line_, Message("mancano \"fino_a\", \"vendute\" e \"tombolino\""));
    }
    return earlier;
  }

  // "montepremi": {"prezzo": 150, "a_serie": false, "quote": "..."}; the
  // shares' text is left in `shares`, to be read once the game is known.
  PotRules Pot(std::string& shares) {
    PotRules pot;
    std::array<bool, 3> seen{};
    Object([&](const std::string& key) {
      static constexpr const char* kKeys[] = {"prezzo", "a_serie", "quote"};
      const size_t which = KeyIndex(key, kKeys, seen);
      if (which == 0) {
        const size_t line = line_;
        const uint64_t price = Whole();
        // The price is in cents: 150 is 1.50, and the limit of 100,000,000 is one million.
        if (price > 100'000'000)
          Fail(line, Message("il prezzo passa il milione"));
        pot.price = static_cast<Cents>(price);
      } else if (which == 1) {
        pot.per_strip = Boolean();
      } else {
        shares = String();
      }
    });
    if (!AllSeen(seen)) {
      Fail(line_, Message("mancano \"prezzo\", \"a_serie\" e \"quote\""));
    }
    return pot;
  }

  // One of "registro_aggiunte": {"dopo": 10, "cartelle": "241-300"}.
  LateCards Late() {
    LateCards late;
    std::array<bool, 2> seen{};
    Object([&](const std::string& key) {
      static constexpr const char* kKeys[] = {"dopo", "cartelle"};
      if (KeyIndex(key, kKeys, seen) == 0) {
        late.after = static_cast<int>(std::min<uint64_t>(Whole(), 1000));
      } else {
        // An addition is written like the sold cards, but it has to say which cards came: a set
        // that answers all() is refused.
        late.serials = Sold();
        if (late.serials.all())
          Fail(line_, Message("un'aggiunta senza cartelle"));
      }
    });
    if (!AllSeen(seen)) Fail(line_, Message("mancano \"dopo\" e \"cartelle\""));
    return late;
  }

  // Which of `keys` `key` is, marked seen; a key in more or repeated fails.
  template <size_t N>
  size_t KeyIndex(const std::string& key, const char* const (&keys)[N],
                  std::array<bool, N>& seen) {
    size_t which = 0;
    while (which < N && key != keys[which]) ++which;
    // Not found is tested first, as seen[N] would lie outside the array. The two arrays share N,
    // so a list of keys with flags of another size does not compile.
    if (which == N || seen[which]) {
      Fail(line_,
           Message("la chiave {} è in più o ripetuta", QuotedValue(key, 40)));
    }
    seen[which] = true;
    return which;
  }

  template <size_t N>
  static bool AllSeen(const std::array<bool, N>& seen) {
    return std::all_of(seen.begin(), seen.end(), [](bool was) { return was; });
  }

  SoldCards Sold() {
    const size_t line = line_;
    // The line is taken before the text is read, so a fault in it is reported where its key
    // stands.
    SoldCardsReading sold = ParseSoldCards(String());
    if (!sold.error.empty()) Fail(line, sold.error);
    // The move is written out because a member of a local variable is returned by copy otherwise.
    return std::move(sold.sold);
  }

  // Reads one prize with its four keys in any order, each exactly once. Only the prize's own shape
  // is checked here; Game compares the draw and number with the drawn numbers and the prize with
  // the rules.
  PrizeWin Win() {
    PrizeWin win;
    std::array<bool, 4> seen{};
    Object([&](const std::string& key) {
      static constexpr const char* kKeys[] = {"premio", "estrazione", "numero",
                                              "cartelle"};
      size_t which = 0;
      while (which < 4 && key != kKeys[which]) ++which;
      if (which == 4 || seen[which]) {
        Fail(line_,
             Message("la chiave {} è in più o ripetuta", QuotedValue(key, 40)));
      }
      seen[which] = true;
      switch (which) {
        case 0: {
          const std::string name = String();
          bool known = false;
          for (const Prize prize : kPrizes) {
            // Takes only the exact id that SavedGameJson writes. PrizeNamed would also accept
            // "Full house" or "linea", which the file never has.
            if (name == PrizeName(prize)) {
              win.prize = prize;
              known = true;
            }
          }
          if (!known)
            Fail(line_,
                 Message("premio {} sconosciuto", QuotedValue(name, 40)));
          break;
        }
        case 1:
          // Clamped like `until` in Earlier: the cast stays in range, and a draw or a number of
          // 1000 cannot match the drawn numbers in Game.
          win.draw = static_cast<int>(std::min<uint64_t>(Whole(), 1000));
          break;
        case 2:
          win.number = static_cast<int>(std::min<uint64_t>(Whole(), 1000));
          break;
        default:
          Array([&] {
            const uint64_t serial = Whole();
            // Strictly rising, so 3, 7, 7 fails as a repeat and 7, 3 as out of order. A zero is no
            // serial.
            if (serial < 1 ||
                (!win.serials.empty() && serial <= win.serials.back())) {
              Fail(line_,
                   Message("cartelle non in ordine crescente o con lo 0"));
            }
            win.serials.push_back(static_cast<uint32_t>(serial));
          });
          if (win.serials.empty())
            Fail(line_, Message("premio senza cartelle"));
      }
    });
    for (const bool was_seen : seen) {
      if (!was_seen) {
        Fail(line_,
             Message("un premio vuole \"premio\", \"estrazione\", \"numero\" e "
                     "\"cartelle\""));
      }
    }
    return win;
  }

  std::string_view text_;
  std::string_view name_;
  // The byte to read next in text_, and the line it is on, counted from 1. Both only go forward:
  // nothing is read twice.
  size_t at_ = 0;
  size_t line_ = 1;
};

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A HOME that is unset, empty or relative is passed over for the folder in the user database; a
  // relative one would change with the working folder.
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  throw RunError(
      Message("Non trovo la cartella personale: HOME non è impostata e "
              "l'utente non ne ha una."));
}

// A saved game is a few kilobytes, one of a million cards' night some
// hundreds; more than this is no saved game (a device, a stray file).
constexpr size_t kMaxSavedGame = 16 * 1024 * 1024;

std::string Folder(const std::string& path) {
  // "a/b.json" gives "a", "/b.json" gives "/", and a bare "b.json" gives ".", so the result is
  // never empty and can always be opened.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  // The local time to the second, as eight digits, a dash and six digits. With the final NUL that
  // is 16 characters, well within the buffer.
  std::tm local;
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

int OpenGameFolder(const std::string& folder, bool make) {
  // Whoever may write a folder on the way could swap the game's folder, at
  // any moment, for a link to any folder of the runner's (a link there is
  // followed, as the kernel would): so each folder above it must be the
  // runner's or root's, and not one that everyone may write, unless sticky,
  // where their links are not followed. One that is missing is made here.
  CheckFoldersAbove(folder,
                    Message("la partita in {} non viene letta né salvata",
                            QuotedValue(folder)));
  // The caller owns the descriptor returned and must close it. A negative result goes back as it
  // is, and LoadSavedGame takes it to mean there is no folder yet.
  const int fd = OpenFolder(folder, make);
  if (fd < 0) return fd;
  struct stat info {};
  // Looks at the folder through the open descriptor, not its path, so the owner and mode are those
  // of the folder that was opened even if the path changes meanwhile.
  const bool known = fstat(fd, &info) == 0;
  // Saved at once, as close below may change errno before the message is made.
  const int error = errno;
  if (!known) {
    close(fd);
    throw RunError(Message("Non riesco a esaminare la cartella {}: {}.",
                           QuotedValue(folder), SystemReason(error)));
  }
  // 022 are the write bits of the group and of others: mode 0755 passes, 0775 leaves 020 and is
  // refused. The owner must be the effective user; here root's folder will not do, unless root
  // runs the program.
  if (info.st_uid != geteuid() || (info.st_mode & 022) != 0) {
    close(fd);
    throw RunError(
        info.st_uid != geteuid()
            ? Message("La cartella {} è di un altro utente: la partita non "
                      "viene letta né salvata lì.",
                      QuotedValue(folder))
            : Message("La cartella {} può essere scritta da altri utenti: la "
                      "partita non viene letta né salvata lì.",
                      QuotedValue(folder)));
  }
  return fd;
}

// Writes what Reader reads back; a key added here needs a branch there, as Reader refuses one it
// does not know. "registro" comes first without a comma, so each later key can bring its own in
// front, whether or not the optional ones are written.
std::string SavedGameJson(const SavedGame& game) {
  std::string out = "{\n  \"registro\": ";
  AppendJsonString(out, game.register_identity.path);
  // A name that is not UTF-8 keeps its bytes beside the readable text.
  if (!IsUtf8(game.register_identity.path)) {
    out += ",\n  \"registro_byte\": \"";
    out += PercentEncoded(game.register_identity.path);
    out += '"';
  }
  out += ",\n  \"registro_sha256\": ";
  AppendJsonString(out, game.register_identity.sha256);
  out += ",\n  \"registro_cartelle\": " +
         std::to_string(game.register_identity.cards);
  out += ",\n  \"vendute\": ";
  AppendJsonString(out, game.rules.sold.Text());
  out += ",\n  \"tombolino\": ";
  out += game.rules.tombolino ? "true" : "false";
  // Left out for tombola, which is what a game without the key is taken to play.
  if (game.rules.game != RuleSetId::kTombola) {
    out += ",\n  \"regole\": ";
    AppendJsonString(out, game.rules.set().name);
  }
  // An untouched pot is not written. Otherwise the three keys go together, as Pot refuses the
  // object when one is missing.
  if (game.pot != PotRules{}) {
    out +=
        ",\n  \"montepremi\": {\"prezzo\": " + std::to_string(game.pot.price) +
        ", \"a_serie\": ";
    out += game.pot.per_strip ? "true" : "false";
    out += ", \"quote\": ";
    AppendJsonString(out, SharesText(game.pot.shares));
    out += '}';
  }
  // Written only when the game has them, so that a game played the plain
  // way keeps the file's older shape.
  if (!game.earlier_rules.empty()) {
    out += ",\n  \"regole_prima\": [";
    for (size_t i = 0; i < game.earlier_rules.size(); ++i) {
      const EarlierRules& earlier = game.earlier_rules[i];
      out += i > 0 ? ",\n    " : "\n    ";
      out +=
          "{\"fino_a\": " + std::to_string(earlier.until) + ", \"vendute\": ";
      AppendJsonString(out, earlier.rules.sold.Text());
      out += ", \"tombolino\": ";
      // The closing brace is part of the word, ending the object that "fino_a" opened.
      out += earlier.rules.tombolino ? "true}" : "false}";
    }
    out += "\n  ]";
  }
  if (!game.late_cards.empty()) {
    out += ",\n  \"registro_aggiunte\": [";
    for (size_t i = 0; i < game.late_cards.size(); ++i) {
      const LateCards& late = game.late_cards[i];
      out += i > 0 ? ",\n    " : "\n    ";
      out += "{\"dopo\": " + std::to_string(late.after) + ", \"cartelle\": ";
      AppendJsonString(out, late.serials.Text());
      out += '}';
    }
    out += "\n  ]";
  }
  if (!game.board.online.empty()) {
    out += ",\n  \"diretta\": ";
    AppendJsonString(out, game.board.online);
  }
  if (!game.board.publish.empty()) {
    out += ",\n  \"pubblica\": ";
    AppendJsonString(out, game.board.publish);
  }
  if (game.board.auto_call_seconds != 0) {
    out += ",\n  \"estrazione_automatica\": " +
           std::to_string(game.board.auto_call_seconds);
  }
  if (!game.board.players_url.empty()) {
    out += ",\n  \"indirizzo_giocatori\": ";
    AppendJsonString(out, game.board.players_url);
  }
  out += ",\n  \"estratti\": ";
  AppendList(out, game.drawn);
  out += ",\n  \"premi\": [";
  for (size_t i = 0; i < game.prizes.size(); ++i) {
    const PrizeWin& win = game.prizes[i];
    out += i > 0 ? ",\n    " : "\n    ";
    out += "{\"premio\": \"";
    out += PrizeName(win.prize);
    out += "\", \"estrazione\": " + std::to_string(win.draw) +
           ", \"numero\": " + std::to_string(win.number) + ", \"cartelle\": ";
    // The serials go out in the order they are held, and Win reads them back only if they rise
    // without repeats.
    AppendList(out, win.serials);
    out += '}';
  }
  // With no prizes the list closes on its own line as "[]"; with some, the bracket goes on a line
  // below them.
  out += game.prizes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

SavedGame ParseSavedGame(std::string_view text, std::string_view name) {
  return Reader(text, name).Game();
}

// A missing file is an error here, and so is a damaged one. LoadSavedGame instead treats the first
// as no game and sets the second aside.
SavedGame ReadSavedGame(const std::string& path) {
  const std::optional<std::string> text = ReadOwnFile(path, kMaxSavedGame);
  if (!text) {
    throw RunError(Message("La partita {} non esiste.", QuotedValue(path)));
  }
  return ParseSavedGame(*text, path);
}

std::string SavedGamePath() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME counts only as an absolute path; unset, empty or relative it gives way to
  // .local/share in the home folder.
  const std::string base = data_home != nullptr && data_home[0] == '/'
                               ? std::string(data_home)
                               : HomeFolder() + "/.local/share";
  return base + "/cartelle-tombola/partita.json";
}

void WriteSavedGame(const std::string& path, const SavedGame& game) {
  // Makes the folder if needed and runs its checks, which throw before anything is written. The
  // descriptor itself is not used, so it is closed at once.
  close(OpenGameFolder(Folder(path), true));
  SafeFile file(path);
  // Commit comes last: if writing or finishing throws, it is never reached.
  file.Write(SavedGameJson(game));
  file.Finish();
  file.Commit();
}

// Ends in one of three ways: nothing there (`found` stays false, no fault), a game read (`found`
// is true), or a bad file renamed, with `fault` saying why and `set_aside` where it went. A folder
// that fails its checks is none of these: that error is thrown outside the try and reaches the
// caller, and no file is renamed.
SavedGameLoad LoadSavedGame(const std::string& path) {
  SavedGameLoad load;
  const int folder = OpenGameFolder(Folder(path), false);
  if (folder < 0) return load;  // no folder, no game
  close(folder);
  try {
    const std::optional<std::string> text = ReadOwnFile(path, kMaxSavedGame);
    if (!text) return load;
    load.game = ParseSavedGame(*text);
    // Set only after the parse has succeeded, so a fault on the way leaves it false.
    load.found = true;
    return load;
  } catch (const RunError& error) {
    // Unreadable or damaged: kept aside below, and a new game begins.
    load.fault = error.what();
  }
  const size_t slash = path.rfind('/');
  const std::string stem =
      (slash == std::string::npos ? path : path.substr(slash + 1)) +
      ".illeggibile-" + Timestamp();
  // When RenameBeside returns false the next name is tried: the stem itself, then the stem with
  // "-2", "-3" and so on. An exception from it ends the loop and goes to the caller.
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
    if (RenameBeside(path, name)) {
      // Without a slash `slash` is npos, and npos + 1 wraps to 0: the folder part is empty and the
      // bare name remains. For "/a/b.json" it is "/a/".
      load.set_aside = path.substr(0, slash + 1) + name;
      return load;
    }
  }
}

}  // namespace cartelle
