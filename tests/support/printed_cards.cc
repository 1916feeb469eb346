// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "support/printed_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace cartelle::pdf_test {
namespace {

// Splits the words of a page among its three strips, then checks each resulting card with
// GoogleTest expectations. ExpectCardPages drives the rest: it takes the cards from CardsOnPage
// and hands each to ExpectCardLayout with its strip's offset added. An ASSERT ends only the
// function it stands in, so a card with the wrong count of numbers doesn't stop the checks on the
// next card.
constexpr double kTolerance = 2.0;      // page units, 0.2 mm
constexpr double kStripHeight = 990.0;  // page units, a third of A4

}  // namespace

// The empty test is needed because all_of is true of an empty range.
bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
    return ch >= '0' && ch <= '9';
  });
}

std::string PrintedCard::Header() const {
  std::string joined;
  for (const PdfWord& word : header_words) {
    if (!joined.empty()) joined += ' ';
    joined += word.text;
  }
  return joined;
}

std::vector<PrintedCard> CardsOnPage(const PdfPage& page) {
  std::vector<PrintedCard> strips(3);
  for (int strip = 0; strip < 3; ++strip) strips[strip].strip = strip;
  for (const PdfWord& word : page.words) {
    // A top of 1225 gives 1225 / 990 = 1, the middle strip; the clamp keeps a word at or below
    // 2970 from indexing past the third.
    const int strip =
        std::clamp(static_cast<int>(word.top / kStripHeight), 0, 2);
    (IsNumber(word.text) ? strips[strip].numbers : strips[strip].header_words)
        .push_back(word);
  }
  // A header band is one line, read left to right, whatever order the
  // file's text came in (a printer's driver chain may reorder it).
  for (PrintedCard& card : strips) {
    std::stable_sort(
        card.header_words.begin(), card.header_words.end(),
        [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
  }
  std::vector<PrintedCard> cards;
  // Each card keeps its strip number, so a gap above it still shows after the empty strips are
  // dropped.
  for (const PrintedCard& card : strips) {
    if (!card.numbers.empty() || !card.header_words.empty())
      cards.push_back(card);
  }
  return cards;
}

double DrawnCentre(const PdfWord& number) {
  // For "42" from 220 to 260 a digit is 20 wide, so the blank starts at 210 and the centre is 235.
  const double digit = (number.right - number.left) / number.text.size();
  return (number.left - digit / 2.0 + number.right) / 2.0;
}

void ExpectCardLayout(const PrintedCard& card, double first_row_top) {
  SCOPED_TRACE("card in strip " + std::to_string(card.strip));
  // Must stop here on failure: the row checks index by_top up to 14.
  ASSERT_EQ(card.numbers.size(), 15u);

  std::set<int> seen;
  for (const PdfWord& word : card.numbers) {
    const int value = std::stoi(word.text);
    EXPECT_TRUE(value >= 1 && value <= 90) << value;
    EXPECT_TRUE(seen.insert(value).second) << value << " printed twice";
    // 7 goes to column 0 and 42 to column 4; 90 shares column 8 with the eighties.
    const int column = std::min(value / 10, 8);
    EXPECT_NEAR(DrawnCentre(word), 235.0 + 200.0 * column, kTolerance)
        << value << " off its column";
  }

  std::vector<PdfWord> by_top = card.numbers;
  std::sort(by_top.begin(), by_top.end(),
            [](const PdfWord& a, const PdfWord& b) { return a.top < b.top; });
  for (int row = 0; row < 3; ++row) {
    // With six numbers in a row, the sixth opens the next group of five and the others there miss
    // its top by 235.
    const double top = by_top[row * 5].top;
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(by_top[row * 5 + i].top, top, kTolerance)
          << "row " << row << " does not hold five numbers";
    }
    EXPECT_NEAR(top, by_top[0].top + 235.0 * row, kTolerance) << "row " << row;
  }
  if (first_row_top >= 0) {
    EXPECT_NEAR(by_top[0].top, first_row_top, kTolerance);
  }
}

void ExpectCardPages(const std::vector<PdfPage>& pages,
                     const std::vector<size_t>& cards_per_page,
                     double first_row_top, const std::string& header) {
  // Guards the indexing of cards_per_page below.
  ASSERT_EQ(pages.size(), cards_per_page.size());
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_NEAR(pages[p].width, 2100, kTolerance);
    EXPECT_NEAR(pages[p].height, 2970, kTolerance);
    const std::vector<PrintedCard> cards = CardsOnPage(pages[p]);
    ASSERT_EQ(cards.size(), cards_per_page[p]);
    for (size_t c = 0; c < cards.size(); ++c) {
      const PrintedCard& card = cards[c];
      EXPECT_EQ(card.strip, static_cast<int>(c))
          << "cards fill strips from the top";
      const double strip_top = kStripHeight * card.strip;
      ExpectCardLayout(card, strip_top + first_row_top);
      EXPECT_EQ(card.Header(), header);
      // A missing header has already failed above without stopping, and front() needs a word.
      if (!header.empty() && !card.header_words.empty()) {
        EXPECT_NEAR(card.header_words.front().left, 170, kTolerance);
        EXPECT_NEAR(card.header_words.front().top, strip_top + 58, kTolerance);
      }
    }
  }
}

}  // namespace cartelle::pdf_test
