// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <vector>

#include "support/pdf_reader.h"

// Checks on the cards of a printed page, read back with ReadPdfText, so that
// every way of printing (the batch command, the window, a printer queue) is
// held to the same card layout. Page units are tenths of a millimetre.
namespace cartelle::pdf_test {

// The words that one card put on its page: its numbers and its header.
struct PrintedCard {
  int strip = 0;  // 0, 1 or 2 from the top of the page
  std::vector<PdfWord> numbers;
  std::vector<PdfWord> header_words;  // left to right
  std::string Header() const;         // the header's words joined by blanks
};

// Whether a word of a page is a number: digits only.
bool IsNumber(const std::string& text);

// The cards on `page`, from the top; a strip with no word has no card.
std::vector<PrintedCard> CardsOnPage(const PdfPage& page);

// The horizontal centre of a number as drawn, " 42" with its leading blank,
// from the box of its digits alone. In the default face (Times New Roman, or
// its metric twin Liberation Serif) a blank is half as wide as a digit.
double DrawnCentre(const PdfWord& number);

// Checks that `card` is a well-formed card at its place: 15 numbers from 1 to
// 90, none twice, five to a row, each centred on its decade's column at
// x 235 + 200c, the rows 235 units apart and, when `first_row_top` is not
// negative, the top of the first row at that y. Tolerance 2 units (0.2 mm).
void ExpectCardLayout(const PrintedCard& card, double first_row_top);

// Checks that `pages` are A4 portrait and hold a run's cards as every way of
// printing lays them out: page p holds cards_per_page[p] cards, filling its
// strips from the top; each card is well formed with its first row
// `first_row_top` below its strip's top (ExpectCardLayout), and carries
// `header` ("" for none) with its first word at x 170 and 58 below the
// strip's top.
void ExpectCardPages(const std::vector<PdfPage>& pages,
                     const std::vector<size_t>& cards_per_page,
                     double first_row_top, const std::string& header);

}  // namespace cartelle::pdf_test
