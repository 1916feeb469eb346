// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/message.h"

#include <atomic>
#include <string_view>
#include <unordered_map>

namespace cartelle {
namespace {

// Looks up a message by its Italian text and fills in its placeholders. MessageText picks the text
// by the process-wide language, going through a hash map that Catalogue builds from the
// compiled-in table on first use. It then copies that text once, left to right, putting arguments
// where the placeholders stand.
struct Translation {
  std::string_view italian;
  std::string_view english;
};

// The catalogue, a file for each room of the tree so that each room keeps
// its own texts beside the others'.
constexpr Translation kEnglish[] = {
#include "common/english/cards.inc"
#include "common/english/cli.inc"
#include "common/english/common.inc"
#include "common/english/desktop.inc"
#include "common/english/diretta.inc"
#include "common/english/game.inc"
#include "common/english/printing.inc"
#include "common/english/tabellone.inc"
    {"", ""},
};

// Atomic, so a thread may compose a message while another sets the language.
std::atomic<Language> message_language{Language::kItalian};

const std::unordered_map<std::string_view, std::string_view>& Catalogue() {
  // Built once, even when threads race to it, and never deleted, so messages composed during exit
  // still find it.
  static const auto* const catalogue = [] {
    auto* map = new std::unordered_map<std::string_view, std::string_view>;
    for (const Translation& entry : kEnglish) {
      // When two entries share an Italian text, emplace keeps the first.
      if (!entry.italian.empty()) map->emplace(entry.italian, entry.english);
    }
    return map;
  }();
  return *catalogue;
}

// The English text of `italian` in the catalogue, or `italian` itself.
std::string_view EnglishText(std::string_view italian) {
  const auto& catalogue = Catalogue();
  const auto found = catalogue.find(italian);
  return found == catalogue.end() ? italian : found->second;
}

}  // namespace

void SetMessageLanguage(Language language) { message_language = language; }

Language MessageLanguage() { return message_language; }

std::string MessageText(std::string_view italian,
                        std::initializer_list<std::string_view> args) {
  const std::string_view text =
      MessageLanguage() == Language::kEnglish ? EnglishText(italian) : italian;
  std::string out;
  out.reserve(text.size() + 16 * args.size());
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const size_t close = text.find('}', i);
      const std::string_view inside = close == std::string_view::npos
                                          ? std::string_view()
                                          : text.substr(i + 1, close - i - 1);
      // This value means "no placeholder"; the brace is then copied as plain text, as is one whose
      // number has no argument.
      size_t index = args.size();
      if (inside.empty() && close != std::string_view::npos) {
        // Only "{}" advances the counter: "{2} {}" with a and b gives "b a".
        index = next++;
      } else if (inside.size() == 1 && inside[0] >= '1' && inside[0] <= '9') {
        index = static_cast<size_t>(inside[0] - '1');
      }
      if (index < args.size()) {
        out += args.begin()[index];
        // The loop's increment then steps past the brace. The inserted value is not scanned, so
        // braces in it stay as they are.
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace cartelle
