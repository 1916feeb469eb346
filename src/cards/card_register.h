// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "cards/card_code.h"
#include "cards/number_card.h"

namespace cartelle {

// One card of a run as the register records it.
struct RegisterEntry {
  uint32_t serial = 0;  // the number printed on the card, from 1
  uint32_t series = 0;  // the serie it belongs to, from 1; 0 outside serie mode
  NumberCard card;
  uint64_t code = kNoCardCode;  // its check code (card_code.h), if it has one

  bool operator==(const RegisterEntry&) const = default;
};

// The card register is a CSV file (RFC 4180, UTF-8) with the header line
// "cartella,serie,codice,riga1,riga2,riga3" and then one line per card: the
// serial, the serie number (empty outside serie mode), the check code as
// printed on the card, and each row as its five numbers, left to right,
// separated by single spaces:
//   12,2,K7F2-QX9M,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90
// A register written before cards had codes lacks the "codice" column
// ("cartella,serie,riga1,riga2,riga3"); it reads as cards without codes.
// Lines end in CRLF; a reader accepts LF too and a missing final line end,
// and ';' in place of every ',' when the header line has ';' and no ','
// (what a spreadsheet under Italian settings writes).

// The header line, with its CRLF, with the "codice" column or without it.
std::string RegisterHeader(bool coded = true);

// The line of one card, with its CRLF, for a register with the "codice"
// column (empty for a card without a code) or without it. The card must keep
// the card rules (CardFault is ""): the reader refuses any other.
std::string RegisterLine(const RegisterEntry& entry, bool coded = true);

// The cards of a register, in the order of its lines.
class CardRegister {
 public:
  CardRegister() = default;

  // Reads a whole register. The first fault throws RunError naming the file
  // and the 1-based line number: "Registro "x.csv", riga 7: ...". A fault is
  // a bad header, a line without its five or six fields, a serial that is
  // not a whole number from 1 to 4294967295 or that an earlier line already
  // has, a serie that is neither empty nor such a number, a code that is
  // neither empty nor a check code, and a row that is not five
  // numbers from 1 to 90 in distinct decades in ascending order, or a card
  // that holds a number twice. Fields may be quoted ("12").
  static CardRegister Read(std::istream& in, const std::string& file_name);

  // What a register may be read from besides a regular file: the batch
  // command takes a pipe too (`<(...)`), a board that resumes a saved path
  // only a regular file.
  enum class Source { kFileOrPipe, kRegularFileOnly };

  // Opens and reads the file at `path`; a missing, unreadable or non-file
  // path, and one with a NUL in it, throws RunError too. Nothing waits for a
  // writer: a FIFO that nobody writes reads as empty, or, with
  // kRegularFileOnly, is refused at once like a device or a folder.
  static CardRegister Load(const std::string& path,
                           Source source = Source::kFileOrPipe);

  const std::vector<RegisterEntry>& entries() const { return entries_; }

  // Whether the register has the "codice" column.
  bool coded() const { return coded_; }

  // The card with `serial`, or null when the register has none.
  const RegisterEntry* Find(uint32_t serial) const;

 private:
  std::vector<RegisterEntry> entries_;
  // (serial, index into entries_), ascending by serial.
  std::vector<std::pair<uint32_t, uint32_t>> by_serial_;
  bool coded_ = false;
};

}  // namespace cartelle
