// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "support/pdf_register.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "support/pdf_reader.h"
#include "support/printed_cards.h"

namespace cartelle::pdf_test {
namespace {

constexpr double kStripHeight = 990.0;  // page units
constexpr double kFirstRowTop = 170.0;  // below the strip's top
constexpr double kRowPitch = 235.0;
constexpr double kHeaderBandBottom = 110.0;  // below the strip's top

}  // namespace

std::string RegisterOfPdf(const std::string& pdf_path) {
  std::string text;
  int coded = -1;  // whether the cards carry codes, once the first is read
  for (const PdfPage& page : ReadPdfText(pdf_path)) {
    for (const PrintedCard& card : CardsOnPage(page)) {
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
