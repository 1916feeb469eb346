// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "support/pdf_register.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "support/pdf_reader.h"
#include "support/printed_cards.h"

namespace cartelle::pdf_test {
namespace {

constexpr double kStripHeight = 990.0;  // page units
constexpr double kFirstRowTop = 170.0;  // below the strip's top
constexpr double kRowPitch = 235.0;
constexpr double kHeaderBandBottom = 110.0;  // below the strip's top

// The cards on `page` at `places`, each word moved into the frame of a
// card of the classic layout's first strip. A word is the card's whose
// place is the nearest above it, across from it.
std::vector<PrintedCard> CardsAtPlaces(const PdfPage& page,
                                       const std::vector<CardPlace>& places) {
  constexpr double kCardWidth = 2100.0;  // page units, at scale 1
  std::vector<PrintedCard> cards(places.size());
  for (PdfWord word : page.words) {
    int owner = -1;
    for (size_t i = 0; i < places.size(); ++i) {
      const CardPlace& place = places[i];
      if (place.top <= word.top && place.left <= word.left &&
          word.left < place.left + kCardWidth * place.scale &&
          (owner < 0 || place.top > places[owner].top)) {
        owner = static_cast<int>(i);
      }
    }
    if (owner < 0) continue;
    const CardPlace& place = places[owner];
    for (double* x : {&word.left, &word.right}) {
      *x = (*x - place.left) / place.scale;
    }
    for (double* y : {&word.top, &word.bottom}) {
      *y = (*y - place.top) / place.scale;
    }
    PrintedCard& card = cards[owner];
    (IsNumber(word.text) ? card.numbers : card.header_words).push_back(word);
  }
  std::erase_if(cards,
                [](const PrintedCard& card) { return card.numbers.empty(); });
  return cards;
}

}  // namespace

std::vector<CardPlace> PlacesOfLayout(const std::string& path) {
  std::vector<CardPlace> places;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string keyword;
    CardPlace place;
    if (words >> keyword && keyword == "cartella" &&
        words >> place.left >> place.top >> place.scale) {
      places.push_back(place);
    }
  }
  return places;
}

std::string RegisterOfPdf(const std::string& pdf_path) {
  return RegisterOfPdf(
      pdf_path, {{0, 0, 1}, {0, kStripHeight, 1}, {0, 2 * kStripHeight, 1}});
}

std::string RegisterOfPdf(const std::string& pdf_path,
                          const std::vector<CardPlace>& places) {
  std::string text;
  int coded = -1;  // whether the cards carry codes, once the first is read
  for (const PdfPage& page : ReadPdfText(pdf_path)) {
    for (const PrintedCard& card : CardsAtPlaces(page, places)) {
      if (card.numbers.empty()) continue;
      // The serial's words end the band: "Serie", S, "-", "N.", K. Its
      // numbers are read as numbers, so the band is put together again.
      std::vector<PdfWord> band = card.header_words;
      for (const PdfWord& word : card.numbers) {
        if (word.top - kStripHeight * card.strip < kHeaderBandBottom) {
          band.push_back(word);
        }
      }
      std::sort(
          band.begin(), band.end(),
          [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
      std::string serial;
      std::string serie;
      std::string code;  // after the serial: "N. 74 · K7F2-QX9M"
      for (size_t i = 0; i + 1 < band.size(); ++i) {
        if (band[i].text == "N.") serial = band[i + 1].text;
        if (band[i].text == "Serie") serie = band[i + 1].text;
        if (band[i].text == "\u00b7") code = band[i + 1].text;
      }
      EXPECT_FALSE(serial.empty()) << "a card without its serial";
      if (coded < 0) coded = !code.empty();
      EXPECT_EQ(coded, !code.empty())
          << "card " << serial << ": some cards have a code, some not";
      std::map<int, std::vector<std::pair<double, int>>> rows;
      for (const PdfWord& word : card.numbers) {
        // A number of the band (a header such as "Tombola 2026") is no cell.
        const double top = word.top - kStripHeight * card.strip;
        if (top < kHeaderBandBottom) continue;
        const int row =
            static_cast<int>(std::lround((top - kFirstRowTop) / kRowPitch));
        EXPECT_TRUE(row >= 0 && row < 3) << word.text << " off the card";
        rows[row].emplace_back(DrawnCentre(word), std::stoi(word.text));
      }
      text += serial + "," + serie + (coded ? "," + code : std::string());
      for (int row = 0; row < 3; ++row) {
        std::sort(rows[row].begin(), rows[row].end());
        text += ",";
        for (size_t i = 0; i < rows[row].size(); ++i) {
          text += (i > 0 ? " " : "") + std::to_string(rows[row][i].second);
        }
      }
      text += "\r\n";
    }
  }
  return (coded > 0 ? "cartella,serie,codice,riga1,riga2,riga3\r\n"
                    : "cartella,serie,riga1,riga2,riga3\r\n") +
         text;
}

}  // namespace cartelle::pdf_test
