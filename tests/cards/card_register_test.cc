// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_register.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "game/game_test_support.h"

namespace cartelle {
namespace {

using testing_support::CardOf;

// The cards of register.ref: two of serie 2 with their codes, and one
// outside serie mode with the largest serial and no code.
const std::vector<RegisterEntry> kGolden = {
    {12, 2,
     CardOf({{{3, 21, 45, 60, 81}, {14, 33, 47, 72, 88}, {9, 19, 38, 59, 90}}}),
     *ReadCardCode("K7F2-QX9M")},
    {13, 2,
     CardOf({{{1, 10, 20, 30, 40}, {2, 11, 22, 31, 50}, {5, 12, 23, 34, 60}}}),
     *ReadCardCode("0000-0001")},
    {4294967295u, 0,
     CardOf(
         {{{8, 17, 26, 79, 90}, {35, 44, 53, 62, 80}, {6, 18, 29, 39, 89}}})},
};

// Binary mode keeps the line ends as they are stored, which a byte-for-byte comparison needs. The
// empty braces make the end-of-stream iterator, so the whole file is read. A file that does not
// open gives "", and the comparisons with it then fail.
std::string GoldenText() {
  std::ifstream in(CARTELLE_CARDS_TEST_DATA "/register.ref", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The name passed here opens each message that reading the text can throw, so the expected
// messages below start with Registro "prova.csv".
CardRegister ReadText(const std::string& text) {
  std::istringstream in(text);
  return CardRegister::Read(in, "prova.csv");
}

// The message of the RunError that reading `text` throws, "" if none.
std::string ReadError(const std::string& text) {
  // Only RunError is turned into text; an exception of another type leaves the helper and fails
  // the calling test.
  try {
    ReadText(text);
  } catch (const RunError& error) {
    return error.what();
  }
  return "";
}

// The header and each line bring their own line end, so plain concatenation gives the whole file.
TEST(CardRegisterTest, WritesTheGoldenFileByteForByte) {
  std::string text = RegisterHeader();
  for (const RegisterEntry& entry : kGolden) text += RegisterLine(entry);
  EXPECT_EQ(text, GoldenText());
}

// A register written before cards had codes reads as the same cards
// without them, and writes back as it was.
TEST(CardRegisterTest, ARegisterWithoutCodesReadsAsCardsWithoutThem) {
  const std::string old_text =
      "cartella,serie,riga1,riga2,riga3\r\n"
      "12,2,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\r\n"
      "4294967295,,8 17 26 79 90,35 44 53 62 80,6 18 29 39 89\r\n";
  const CardRegister cards = ReadText(old_text);
  EXPECT_FALSE(cards.coded());
  ASSERT_EQ(cards.entries().size(), 2u);
  RegisterEntry first = kGolden[0];
  first.code = kNoCardCode;
  EXPECT_EQ(cards.entries()[0], first);
  std::string written = RegisterHeader(false);
  for (const RegisterEntry& entry : cards.entries()) {
    written += RegisterLine(entry, false);
  }
  EXPECT_EQ(written, old_text);
  EXPECT_TRUE(ReadText(GoldenText()).coded());
}

TEST(CardRegisterTest, ReadsBackWhatItWritesAndFindsBySerial) {
  const CardRegister cards = ReadText(GoldenText());
  EXPECT_EQ(cards.entries(), kGolden);
  // The lookups that are dereferenced are asserted first, because Find returns a null pointer for
  // a serial that is not in the register.
  ASSERT_NE(cards.Find(13), nullptr);
  EXPECT_EQ(*cards.Find(13), kGolden[1]);
  ASSERT_NE(cards.Find(4294967295u), nullptr);
  EXPECT_EQ(cards.Find(4294967295u)->series, 0u);
  EXPECT_EQ(cards.Find(14), nullptr);
  // The last entry has serie 0, yet Find(0) gives null: the lookup goes by the card's serial, not
  // by its serie.
  EXPECT_EQ(cards.Find(0), nullptr);
}

// What a spreadsheet or an editor may make of the file: LF line ends, no
// final line end, quoted fields, a byte order mark, spaces around a row's
// numbers, ';' between the fields. None of it changes the cards.
TEST(CardRegisterTest, AcceptsTheOtherSpellingsOfTheSameRegister) {
  const std::string header = "cartella,serie,riga1,riga2,riga3";
  const std::string card12 = "3 21 45 60 81,14 33 47 72 88,9 19 38 59 90";
  const std::string variants[] = {
      header + "\n12,2," + card12 + "\n",
      header + "\r\n12,2," + card12,
      "\xEF\xBB\xBF" + header + "\r\n12,2," + card12 + "\r\n",
      "\"cartella\",serie,riga1,riga2,\"riga3\"\n\"12\",\"2\"," + card12,
      header + "\n12,2,\"3 21 45 60 81\",14 33 47 72 88, 9 19 38 59  90 \n",
      // A spreadsheet under Italian settings.
      "cartella;serie;riga1;riga2;riga3\r\n12;2;3 21 45 60 81;14 33 47 72 88;"
      "9 19 38 59 90\r\n",
      "\xEF\xBB\xBF\"cartella\";\"serie\";\"riga1\";\"riga2\";\"riga3\"\n"
      "\"12\";\"2\";\"3 21 45 60 81\";\"14 33 47 72 88\";9 19 38 59 90",
  };
  RegisterEntry uncoded = kGolden[0];
  uncoded.code = kNoCardCode;
  for (const std::string& text : variants) {
    const CardRegister cards = ReadText(text);
    ASSERT_EQ(cards.entries().size(), 1u) << text;
    EXPECT_EQ(cards.entries()[0], uncoded) << text;
  }
  EXPECT_TRUE(ReadText(header + "\r\n").entries().empty());
  // The code as a person might copy it by hand.
  const std::string coded_variants[] = {
      "cartella,serie,codice,riga1,riga2,riga3\n12,2,k7f2-qx9m," + card12,
      "cartella;serie;codice;riga1;riga2;riga3\n12;2;\"K7F2QX9M\";"
      "3 21 45 60 81;14 33 47 72 88;9 19 38 59 90",
  };
  for (const std::string& text : coded_variants) {
    const CardRegister cards = ReadText(text);
    ASSERT_EQ(cards.entries().size(), 1u) << text;
    EXPECT_EQ(cards.entries()[0], kGolden[0]) << text;
  }
}

// Each fault names the file, its line and what is wrong there.
TEST(CardRegisterTest, ReportsTheLineOfTheFirstFault) {
  const std::string head = "cartella,serie,riga1,riga2,riga3\r\n";
  const std::string good = "3 21 45 60 81,14 33 47 72 88,9 19 38 59 90";
  const std::string other = "1 10 20 30 40,2 11 22 31 50,5 12 23 34 60";
  const std::string semicolons = "cartella;serie;riga1;riga2;riga3\r\n";
  const std::string coded = "cartella,serie,codice,riga1,riga2,riga3\r\n";
  const std::string good_semicolons =
      "3 21 45 60 81;14 33 47 72 88;9 19 38 59 90";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "riga 1: il file è vuoto, manca l'intestazione"},
      {"cartella,serie,riga1,riga2\r\n12,," + good,
       "riga 1: l'intestazione non è"},
      {"%PDF-1.4\n", "riga 1: l'intestazione non è"},
      {head + "12,," + good + "\r\n13,,1 10 20 30 40,2 11 22 31 50\r\n",
       "riga 3: ha 4 campi invece di 5"},
      {head + "12,," + good + ",\r\n", "riga 2: ha 6 campi invece di 5"},
      {head + "\r\n", "riga 2: ha 1 campo invece di 5"},
      {head + "12,," + good + "\r\n\r\n", "riga 3: ha 1 campo invece di 5"},
      {head + "0,," + good, "riga 2: il numero della cartella \"0\" non è"},
      {head + "4294967296,," + good,
       "riga 2: il numero della cartella \"4294967296\" non è"},
      {head + "-3,," + good, "riga 2: il numero della cartella \"-3\""},
      {head + "1.5,," + good, "riga 2: il numero della cartella \"1.5\""},
      {head + ",," + good, "riga 2: il numero della cartella \"\""},
      {head + "12,x," + good, "riga 2: il numero della serie \"x\""},
      {head + std::string(100, '9') + ",," + good,
       "riga 2: il numero della cartella \"" + std::string(40, '9') +
           "…\" non è"},
      {head + "1\x1b]0;x\a,," + good,
       "riga 2: il numero della cartella \"1\\x1b]0;x\\x07\" non è"},
      {head + "12,0," + good, "riga 2: il numero della serie \"0\""},
      {head + "12,,3 21 45 60,14 33 47 72 88,9 19 38 59 90",
       "riga 2: riga1 non ha 5 numeri"},
      {head + "12,,3 21 45 60 81 85,14 33 47 72 88,9 19 38 59 90",
       "riga 2: riga1 non ha 5 numeri"},
      {head + "12,,3 21 45 60 91,14 33 47 72 88,9 19 38 59 90",
       "riga 2: riga1: 91 è fuori da 1-90"},
      {head + "12,,3 21 45 60 0,14 33 47 72 88,9 19 38 59 90",
       "riga 2: riga1: 0 è fuori da 1-90"},
      {head + "12,,3 21 4a 60 81,14 33 47 72 88,9 19 38 59 90",
       "riga 2: riga1: \"4a\" non è un numero"},
      {head + "12,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90;",
       "riga 2: riga3: \"90;\" non è un numero"},
      {head + "12,,3 21 45 49 81,14 33 47 72 88,9 19 38 59 90",
       "riga 2: riga1: due numeri della stessa decina (45 e 49)"},
      {head + "12,,3 45 21 60 81,14 33 47 72 88,9 19 38 59 90",
       "riga 2: riga1: i numeri non sono in ordine da sinistra a destra"},
      {head + "12,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 81",
       "riga 2: riga3: il 81 è già su questa cartella"},
      {head + "12,\"2," + good, "riga 2: un campo tra virgolette non è chiuso"},
      {head + "12,\"2\"x," + good,
       "riga 2: dopo le virgolette di chiusura viene altro che una virgola"},
      {head + "12,2\"," + good,
       "riga 2: virgolette dentro un campo non tra virgolette"},
      {head + "12,," + good + "\r\n13,," + other + "\r\n12,," + other,
       "riga 4: la cartella 12 c'è già alla riga 2"},
      // A repeated serial before a broken line is the first fault.
      {head + "12,," + good + "\r\n12,," + other + "\r\n13,,1 2",
       "riga 3: la cartella 12 c'è già alla riga 2"},
      {head + "12,," + good + "\r\n" + std::string(5000, '1'),
       "riga 3: la riga è troppo lunga"},
      // With ';' from the header on, and only there.
      {"cartella;serie;riga1;riga2\r\n", "riga 1: l'intestazione non è"},
      {semicolons + "12;;" + good_semicolons + "\r\n13;;1 10 20 30 40;2 11",
       "riga 3: ha 4 campi invece di 5"},
      {semicolons + "12;;" + good_semicolons + "\r\n13,," + other,
       "riga 3: ha 1 campo invece di 5"},
      {semicolons + "12;\"2\"," + good_semicolons,
       "riga 2: dopo le virgolette di chiusura viene altro che un punto e "
       "virgola"},
      {"cartella,serie,riga1,riga2,riga3;\r\n", "riga 1: l'intestazione"},
      {"cartella,codice,serie,riga1,riga2,riga3\r\n", "riga 1: l'intestazione"},
      {coded + "12,,K7F2-QX9U," + good,
       "riga 2: il codice \"K7F2-QX9U\" non è un codice di cartella"},
      {coded + "12,,K7F2-QX9," + good, "riga 2: il codice \"K7F2-QX9\""},
      {coded + "12,," + good, "riga 2: ha 5 campi invece di 6"},
  };
  for (const Case& c : cases) {
    const std::string message = ReadError(c.text);
    EXPECT_EQ(message.rfind("Registro \"prova.csv\", " + c.message, 0), 0u)
        << "text: " << c.text.substr(0, 200) << "\nmessage: " << message;
  }
}

// The earliest of several repeats is reported, though sorting by serial
// meets the later one first.
TEST(CardRegisterTest, ReportsTheEarliestOfSeveralRepeats) {
  std::string text = RegisterHeader();
  const NumberCard card = kGolden[0].card;
  for (const uint32_t serial : {5u, 9u, 1u, 9u, 1u}) {
    text += RegisterLine({serial, 0, card});
  }
  EXPECT_NE(ReadError(text).find("riga 5: la cartella 9 c'è già alla riga 3"),
            std::string::npos)
      << ReadError(text);
}

// The reader takes the file in blocks of growing size, so a long line is
// gathered across several block ends; the cap counts the same bytes, with
// the line's CR, whichever way it is split.
TEST(CardRegisterTest, CapsALineAtTheSameLengthAcrossBlockEnds) {
  const std::string head = RegisterHeader(false);
  const std::string start = "12,,3 21 45 60 81,14 33 47 72 88,";
  const std::string row3 = "9 19 38 59 90";
  const auto line_of = [&](size_t length, bool with_cr) {
    const size_t pad = length - start.size() - row3.size() - (with_cr ? 1 : 0);
    return start + std::string(pad, ' ') + row3 + (with_cr ? "\r" : "");
  };
  const std::string next = "13,,1 10 20 30 40,2 11 22 31 50,5 12 23 34 60\r\n";
  struct Case {
    std::string text;
    size_t cards;  // 0 when the line is too long
  };
  const Case cases[] = {
      {head + line_of(4096, true) + "\n" + next, 2},
      {head + line_of(4097, true) + "\n" + next, 0},
      {head + line_of(4096, false) + "\n" + next, 2},
      {head + line_of(4097, false) + "\n" + next, 0},
      {head + line_of(4096, false), 1},
      {head + line_of(4097, false), 0},
      {head + next + line_of(4096, true) + "\n", 2},
  };
  for (const Case& c : cases) {
    const std::string message = ReadError(c.text);
    if (c.cards == 0) {
      EXPECT_EQ(message,
                "Registro \"prova.csv\", riga 2: la riga è troppo "
                "lunga per un registro delle cartelle.");
    } else {
      EXPECT_EQ(message, "");
      if (message.empty()) {
        EXPECT_EQ(ReadText(c.text).entries().size(), c.cards);
      }
    }
  }
}

TEST(CardRegisterTest, LoadNamesAFileThatCannotBeRead) {
  EXPECT_EQ(
      CardRegister::Load(CARTELLE_CARDS_TEST_DATA "/register.ref").entries(),
      kGolden);
  struct Case {
    std::string path;
    std::string message;
  };
  // In the second message "cartella" means a folder, not a tombola card: the path given is the
  // test data directory itself.
  const Case cases[] = {
      {"/nonexistent/registro.csv",
       "Registro \"/nonexistent/registro.csv\": impossibile aprirlo (il file "
       "non esiste)."},
      {CARTELLE_CARDS_TEST_DATA,
       "Registro \"" CARTELLE_CARDS_TEST_DATA "\": è una cartella, non un "
       "file."},
  };
  for (const Case& c : cases) {
    try {
      CardRegister::Load(c.path);
      // Reached only when Load did not throw. The failure is not fatal, so the next path is still
      // tried.
      ADD_FAILURE() << c.path << " was read";
    } catch (const RunError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace cartelle
