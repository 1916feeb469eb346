// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "diretta/card_desk.h"

#include "cards/card_code.h"
#include "common/message.h"
#include "common/run_error.h"
#include "common/whole_number.h"

namespace cartelle::diretta {

// Looks up sold cards by serial and check code, and bounds how often one address may ask. A
// CardDesk loads its register and sold list once; Find then reads them without changing them and
// builds the JSON. With an empty path no register is loaded and Find answers "" to everything.
// LookupLimiter is separate and has no lock of its own, so its caller must serialise the calls to
// Allow.
CardDesk::CardDesk(const std::string& path, const std::string& sold) {
  if (path.empty()) return;
  cards_ = std::make_shared<const CardRegister>(
      CardRegister::Load(path, CardRegister::Source::kRegularFileOnly));
  SoldCardsReading reading = ParseSoldCards(sold);
  if (!reading.error.empty())
    throw RunError(Message("Cartelle vendute: {}", reading.error));
  sold_ = std::move(reading.sold);
}

std::string CardDesk::Find(std::string_view serial_text,
                           std::string_view code_text) const {
  if (cards_ == nullptr) return "";
  const std::optional<uint64_t> serial =
      WholeNumber(serial_text, 1, 4294967295u);
  const std::optional<uint64_t> code = ReadCardCode(code_text);
  if (!serial || !code) return "";
  const RegisterEntry* entry = cards_->Find(static_cast<uint32_t>(*serial));
  // An entry without a code is refused before the comparison, so a typed code equal to kNoCardCode
  // opens nothing.
  if (entry == nullptr || entry->code == kNoCardCode || entry->code != *code ||
      !sold_.Contains(entry->serial)) {
    return "";
  }
  std::string json = "{\"n\":" + std::to_string(entry->serial) +
                     ",\"serie\":" + std::to_string(entry->series) +
                     ",\"codice\":\"" + CardCodeText(entry->code) +
                     "\",\"righe\":[";
  for (int row = 0; row < NumberCard::kRows; ++row) {
    json += row > 0 ? ",[" : "[";
    for (int column = 0; column < NumberCard::kColumns; ++column) {
      if (column > 0) json += ',';
      json += std::to_string(entry->card.At(row, column));
    }
    json += ']';
  }
  return json + "]}";
}

bool LookupLimiter::Allow(std::string_view address, Clock::time_point now) {
  constexpr auto kMinute = std::chrono::minutes(1);
  auto it = windows_.find(std::string(address));
  if (it == windows_.end()) {
    if (windows_.size() >= max_addresses_) {
      // Ended windows are cleared just when the table is full, so an ordinary look-up doesn't pay
      // for a walk over it.
      std::erase_if(windows_, [&](const auto& entry) {
        return now - entry.second.start >= kMinute;
      });
      if (windows_.size() >= max_addresses_) return false;
    }
    it = windows_.emplace(std::string(address), Window{now, 0}).first;
  }
  Window& window = it->second;
  // The minute runs from the window's first look-up and then starts afresh. Refused look-ups are
  // not counted and do not prolong it.
  if (now - window.start >= kMinute) window = Window{now, 0};
  if (window.count >= limit_) return false;
  ++window.count;
  return true;
}

}  // namespace cartelle::diretta
