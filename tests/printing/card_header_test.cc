// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_source.h"
#include "printing/card_sheet_layout.h"
#include "printing/card_text.h"
#include "printing/numbered_run.h"
#include "printing/recorded_job.h"

namespace cartelle {
namespace {

// Every character as wide as half its size in points: 11.5 pt is 5.75
// page units a character.
class EvenMeasure : public TextMeasure {
 public:
  double Width(const std::string&, int32_t size,
               const std::string& text) override {
    ++calls;
    return text.size() * size / 20.0;
  }
  int calls = 0;
};

TEST(FitHeader, ShrinksOnlyWhatDoesNotFitAndNeverBelowSixPoints) {
  EvenMeasure measure;
  const PagePlace full{0, 0, 1.0};
  // From 170 to 1930: 1760 units, 306 characters at 11.5 pt.
  struct Case {
    size_t characters;
    std::string serial;
    bool shrink;
    HeaderFit fit;
  };
  const Case cases[] = {
      {300, "", true, {115, true}},
      {300, "", false, {115, true}},
      {400, "", true, {88, true}},
      {400, "", false, {115, false}},
      // A serial of 16 characters takes 92 units and a millimetre more.
      {300, "Serie 1 - N. 123", true, {110, true}},
      {800, "", true, {60, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.characters);
    const HeaderFit fit =
        FitHeader(measure, full, c.shrink, card_sheet::kHeaderLeft,
                  std::string(c.characters, 'x'), c.serial);
    EXPECT_EQ(fit.size, c.fit.size);
    EXPECT_EQ(fit.fits, c.fit.fits);
  }
  // On a card at 0.6 the band and the text shrink alike; at half size the
  // header is already below the smallest size, and stays as it is.
  const HeaderFit smaller =
      FitHeader(measure, PagePlace{0, 0, 0.6}, true, card_sheet::kHeaderLeft,
                std::string(400, 'x'), "");
  EXPECT_EQ(smaller.size, 60);
  EXPECT_FALSE(smaller.fits);
  const HeaderFit half =
      FitHeader(measure, PagePlace{0, 0, 0.5}, true, card_sheet::kHeaderLeft,
                std::string(400, 'x'), "");
  EXPECT_EQ(half.size, 58);
  EXPECT_FALSE(half.fits);
}

struct Drawn {
  std::vector<command::SelectFont> fonts;
  std::vector<command::DrawText> texts;
  std::vector<command::DrawImage> images;
};

Drawn Sort(const std::vector<PrintCommand>& calls) {
  Drawn drawn;
  for (const PrintCommand& call : calls) {
    if (const auto* font = std::get_if<command::SelectFont>(&call)) {
      drawn.fonts.push_back(*font);
    } else if (const auto* text = std::get_if<command::DrawText>(&call)) {
      if (!text->text.empty()) drawn.texts.push_back(*text);
    } else if (const auto* image = std::get_if<command::DrawImage>(&call)) {
      drawn.images.push_back(*image);
    }
  }
  return drawn;
}

// The header, found by its text.
const command::DrawText* Header(const Drawn& drawn, const std::string& text) {
  for (const command::DrawText& drawn_text : drawn.texts) {
    if (drawn_text.text == text) return &drawn_text;
  }
  return nullptr;
}

TEST(DrawCardExtras, ALogoStandsInTheHeaderBandWithTheHeaderAfterIt) {
  FieldTexts values;
  values.header = "Tombolata";
  FixedFieldSource fields(values);
  const Logo logo{"/logo.png", 2.0};  // twice as wide as high
  CardExtras extras;
  extras.logo = &logo;
  RecordedJob job;
  job.BeginJob();
  const CardSlot slot{PagePlace{100, 1000, 0.5}, {}};
  DrawCard(CardGrid(), fields, job, slot, extras);
  const Drawn drawn = Sort(job.calls());
  // 48 high, 96 wide from 160, at half size from (100, 1000).
  ASSERT_EQ(drawn.images.size(), 1u);
  EXPECT_EQ(drawn.images[0],
            (command::DrawImage{180, 1028, 228, 1052, "/logo.png"}));
  const command::DrawText* header = Header(drawn, "Tombolata");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->x, 100 + (160 + 96 + 20) / 2);
  EXPECT_EQ(header->y, 1000 + 58 / 2);
}

TEST(DrawCardExtras, AHeaderTooWideIsDrawnSmallerWhereTheLayoutFitsIt) {
  FieldTexts values;
  values.header = std::string(400, 'x');
  FixedFieldSource fields(values);
  EvenMeasure measure;
  CardExtras extras;
  extras.measure = &measure;
  RecordedJob job;
  job.BeginJob();
  DrawCard(CardGrid(), fields, job, ClassicLayout().card_slots[0], extras);
  const Drawn drawn = Sort(job.calls());
  ASSERT_EQ(drawn.fonts.size(), 2u);
  EXPECT_EQ(drawn.fonts[1], (command::SelectFont{"Tahoma", 88, 0, 0}));
}

class SameCards : public CardSource {
 public:
  NumberCard Next() override {
    NumberCard card;
    for (int r = 0; r < 3; ++r) {
      for (int c = 2 * r; c < 2 * r + 5; ++c) card.Set(r, c, 10 * c + r + 1);
    }
    return card;
  }
  bool InSeries() const override { return false; }
};

// Every card of a run carries the one logo, and the window's layout keeps
// its header as given, long or not.
TEST(DrawCardExtras, EveryCardOfARunHasTheLogo) {
  FieldTexts values;
  values.header = std::string(400, 'x');
  FixedFieldSource fields(values);
  SameCards cards;
  EvenMeasure measure;
  const Logo logo{"logo.svg", 1.0};
  RecordedJob job;
  NumberedRunPlan plan{5, true, 1};
  plan.measure = &measure;
  plan.logo = &logo;
  NumberedRun(plan, fields, cards, job);
  const Drawn drawn = Sort(job.calls());
  EXPECT_EQ(drawn.images.size(), 5u);
  for (const command::DrawImage& image : drawn.images) {
    EXPECT_EQ(image.image, "logo.svg");
  }
  for (const command::SelectFont& font : drawn.fonts) {
    if (font.face == "Tahoma") {
      EXPECT_EQ(font.size, 115);
    }
  }
  EXPECT_EQ(measure.calls, 0);
}

TEST(NumbersOnCard, SaysWhenTheNumbersCannotBeSeenOnAnyLayout) {
  SheetLayout small = ClassicLayout();
  for (CardSlot& slot : small.card_slots) slot.place.scale = 0.5;
  const SheetLayout* const layouts[] = {&ClassicLayout(), &small};
  for (const SheetLayout* layout : layouts) {
    FieldTexts values;
    EXPECT_EQ(NumbersOnCard(values, 3, *layout), NumbersSight::kSeen);
    values.size = "0";
    EXPECT_EQ(NumbersOnCard(values, 3, *layout), NumbersSight::kUnseen);
    values.size = "24";
    values.offset = "600";
    EXPECT_EQ(NumbersOnCard(values, 3, *layout), NumbersSight::kOutside);
    values.offset = "1e300";  // fails the run, which says so itself
    EXPECT_EQ(NumbersOnCard(values, 3, *layout), NumbersSight::kSeen);
  }
}

}  // namespace
}  // namespace cartelle
