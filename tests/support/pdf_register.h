// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <string>
#include <vector>

// The register that a PDF of numbered cards stands for, read from the PDF
// alone, so that a test can hold a written register against the cards that
// were printed with it.
namespace cartelle::pdf_test {

// The register text (header line, then a CRLF line per card in page order)
// of the numbered cards in `pdf_path`: each card's serial, serie and check
// code from its "Serie S - N. K · CODE" or "N. K · CODE" (without the
// "codice" column when the cards carry no code), each row's numbers left to
// right. A card without a serial, cards with and without codes in one file,
// or a number off the card's cells, fail the test.
std::string RegisterOfPdf(const std::string& pdf_path);

// Where a layout puts its cards on a sheet: a card's top left corner, in
// page units, and its scale, as a layout file's "cartella" lines say.
struct CardPlace {
  double left = 0;
  double top = 0;
  double scale = 1;
};

// The same for the cards of any layout, placed on each page as `places`
// say; a page of the classic layout is three places down the sheet.
std::string RegisterOfPdf(const std::string& pdf_path,
                          const std::vector<CardPlace>& places);

// The places of the layout file at `path`, in its order.
std::vector<CardPlace> PlacesOfLayout(const std::string& path);

}  // namespace cartelle::pdf_test
