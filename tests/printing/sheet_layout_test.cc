// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/sheet_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "call_text.h"
#include "cards/card_source.h"
#include "common/run_error.h"
#include "counting_cards.h"
#include "printing/card_paging.h"
#include "printing/layout_file.h"
#include "printing/layout_library.h"
#include "printing/numbered_run.h"
#include "printing/recorded_job.h"
#include "support/scratch_folder.h"

namespace cartelle {
namespace {

using testing::HasSubstr;
using testing_support::ScratchFolder;

// CARTELLE_DATA_DIR is a macro the build has to define as a string. No dot is added before the
// extension, so the constant must bring its own.
std::string LayoutPath(const std::string& name) {
  return std::string(CARTELLE_DATA_DIR) + "/layouts/" + name + kLayoutExtension;
}

// The layouts that come with the program, with their sheet as poppler
// names it and the cards each sheet holds.
struct BuiltIn {
  const char* name;
  Paper paper;
  size_t cards_per_sheet;
};

// Sizes are width and height in tenths of a millimetre; cartoncino is an A6 sheet on its side. A
// layout added here also needs a golden file and a place in the lists of names that the user
// layout tests expect.
const BuiltIn kBuiltIns[] = {
    {"classica", {2100, 2970, "A4"}, 3},
    {"serie-a4", {2100, 2970, "A4"}, 6},
    {"a5", {1480, 2100, "A5"}, 2},
    {"cartoncino", {1480, 1050, "A6"}, 1},
    {"letter", {2159, 2794, "Letter"}, 3},
};

TEST(BuiltInLayouts, EachFileIsTheSheetItsNameSays) {
  for (const BuiltIn& built_in : kBuiltIns) {
    SCOPED_TRACE(built_in.name);
    const SheetLayout layout = ReadLayoutFile(LayoutPath(built_in.name));
    EXPECT_EQ(layout.name, built_in.name);
    EXPECT_EQ(layout.paper, built_in.paper);
    EXPECT_EQ(layout.cards_per_sheet(), built_in.cards_per_sheet);
    EXPECT_FALSE(layout.description.empty());
  }
}

// The file and the value the window uses are one layout.
TEST(BuiltInLayouts, TheClassicFileIsTheClassicValue) {
  EXPECT_EQ(ReadLayoutFile(LayoutPath("classica")), ClassicLayout());
}

// Every card's frame (150, 50 to 1950, 810 in the card's units, its ink half
// a 10-unit pen beyond) lies on the paper at least 5 mm from its edges, a
// print shop's safe zone, and everything else a card prints lies inside its
// frame; the default 24 pt numbers print at 14 pt or more; frames do not
// overlap but stand 4 mm apart; cut lines stay on the paper. The classic sheet
// is the window's own, as it has always printed: its first frame's line stands
// 5 mm from the top, its ink from 4.5 mm.
TEST(BuiltInLayouts, CardsFitTheirSheetReadably) {
  for (const BuiltIn& built_in : kBuiltIns) {
    SCOPED_TRACE(built_in.name);
    const SheetLayout layout = ReadLayoutFile(LayoutPath(built_in.name));
    const bool classic = std::string(built_in.name) == "classica";
    const int32_t kMargin = classic ? 45 : 50;
    int32_t last_bottom = 0;
    for (const CardSlot& slot : layout.card_slots) {
      const PagePlace& at = slot.place;
      EXPECT_GE(at.X(145), kMargin);
      EXPECT_LE(at.X(1955), layout.paper.width - kMargin);
      EXPECT_GE(at.Y(45), kMargin);
      if (last_bottom > 0) {
        EXPECT_GE(at.Y(50), last_bottom + 40);
      }
      EXPECT_LE(at.Y(815), layout.paper.height - kMargin);
      EXPECT_GE(at.Length(240), 140);
      last_bottom = at.Y(810);
      for (const PageLine& line : slot.cut_lines) {
        for (const int32_t x : {line.x1, line.x2}) {
          EXPECT_TRUE(x >= 0 && x <= layout.paper.width);
        }
        for (const int32_t y : {line.y1, line.y2}) {
          EXPECT_TRUE(y >= 0 && y <= layout.paper.height);
        }
      }
    }
  }
}

struct BadFile {
  const char* text;
  const char* message;
};

TEST(ParseLayout, ABadFileIsRefusedWithItsLineNamed) {
  const BadFile cases[] = {
      {"carta A4\ncartella 0 0 1\nfoglio 3\n", "riga 3: parola sconosciuta"},
      {"carta A3\n", "riga 1: la forma è «carta A4|A5|A6|Letter"},
      {"carta 2100 2970\n", "riga 1: la forma è"},
      {"carta 50 2970 X\n", "riga 1: \"50\" non è una larghezza"},
      {"# solo\ncartella 0 0 1\n", "riga 2: la carta va data prima"},
      {"carta A4\ncarta A5\n", "riga 2: «carta» è già stata data"},
      {"carta A4\ncartella 0 0 0,5\n", "riga 2: \"0,5\" non è una scala"},
      {"carta A4\ncartella 0 0 9\n", "riga 2: \"9\" non è una scala"},
      {"carta A4\ncartella 0 x 1\n", "riga 2: \"x\" non è una posizione"},
      {"carta A4\ntaglio 0 0 10 0\n", "riga 2: un taglio va dopo la cartella"},
      {"carta A4\ncartella 0 0 1\ntaglio 0 0\n", "riga 3: la forma è «taglio"},
      {"carta A4\nintestazione larga\n", "riga 2: \"larga\" non va"},
      {"carta A4\n\n", "riga 2: manca almeno una «cartella»"},
      {"descrizione x\n", "riga 1: manca la riga «carta»"},
      // Cards that print over each other, or partly off the sheet.
      {"carta A4\ncartella 0 0 1\ncartella 0 0 1\n",
       "riga 3: la cartella si sovrappone a quella della riga 2"},
      {"carta A4\ncartella 0 0 1\n#\ncartella 10 700 1\n",
       "riga 4: la cartella si sovrappone a quella della riga 2"},
      {"carta A4\ncartella 80000 0 1\n", "riga 2: la cartella esce dal foglio"},
      {"carta A4\ncartella 0 2200 1\n", "riga 2: la cartella esce dal foglio"},
      {"carta A4\ncartella -200 0 1\n", "riga 2: la cartella esce dal foglio"},
      {"carta A5\ncartella 0 0 1\n", "riga 2: la cartella esce dal foglio"},
  };
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.text);
    try {
      ParseLayout(bad.text, "prova", "\"prova\"");
      ADD_FAILURE() << "accepted";
    } catch (const RunError& error) {
      EXPECT_THAT(error.what(), HasSubstr("Impaginazione \"prova\", "));
      EXPECT_THAT(error.what(), HasSubstr(bad.message));
    }
  }
}

TEST(ParseLayout, ReadsEveryStatementWithCommentsAndBlanks) {
  const SheetLayout layout = ParseLayout(
      "# a comment\r\n"
      "descrizione  Due per foglio, di prova  # not the description\n"
      "\n"
      "carta 1000 800 Custom\t\n"
      "intestazione fissa\n"
      "cartella 10 -20 0.5\n"
      "taglio 0 400 1000 400\n"
      "cartella 10 380 0.5\n",
      "prova", "prova");
  EXPECT_EQ(layout.name, "prova");
  EXPECT_EQ(layout.description, "Due per foglio, di prova");
  EXPECT_EQ(layout.paper, (Paper{1000, 800, "Custom"}));
  EXPECT_FALSE(layout.fit_header);
  ASSERT_EQ(layout.cards_per_sheet(), 2u);
  EXPECT_EQ(layout.card_slots[0],
            (CardSlot{PagePlace{10, -20, 0.5}, {PageLine{0, 400, 1000, 400}}}));
  EXPECT_EQ(layout.card_slots[1], (CardSlot{PagePlace{10, 380, 0.5}, {}}));
  EXPECT_EQ(
      ParseLayout("carta A6 orizzontale\ncartella 0 0 0.7", "a", "a").paper,
      (Paper{1480, 1050, "A6"}));
}

TEST(ParseLayout, AMissingFileIsNamed) {
  EXPECT_THAT([] { ReadLayoutFile("/nonexistent/mio.impaginazione"); },
              testing::ThrowsMessage<RunError>(
                  HasSubstr("\"/nonexistent/mio.impaginazione\": non c'è")));
}

// Sets XDG_DATA_HOME for one test.
class UserLayoutsTest : public testing::Test {
 protected:
  // The old value is copied before setenv, which may make the pointer from getenv invalid. had_
  // tells a variable that was unset from one that was empty, so that TearDown can restore either.
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
    user_ = folder_.path().string() + "/cartelle-tombola/impaginazioni";
    std::filesystem::create_directories(user_);
  }
  void TearDown() override {
    if (had_) {
      setenv("XDG_DATA_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // test looks for it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(user_ + "/" + name) << text;
  }

  ScratchFolder folder_{"layouts"};
  std::string user_;
  std::string old_;
  bool had_ = false;
};

TEST_F(UserLayoutsTest, AUserLayoutIsListedAndFoundByNameOrPath) {
  Write("mia.impaginazione",
        "descrizione La mia\ncarta A5\ncartella 0 0 0.7\n");
  Write("a5.impaginazione",
        "descrizione La mia A5\ncarta A5\ncartella 0 0 0.7\n");
  Write("classica.impaginazione", "carta A5\ncartella 0 0 0.7\n");
  Write("appunti.txt", "not a layout");

  std::vector<std::string> names;
  for (const SheetLayout& layout : AvailableLayouts()) {
    names.push_back(layout.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"classica", "a5", "cartoncino",
                                             "letter", "mia", "serie-a4"}));
  EXPECT_EQ(FindLayout("mia").description, "La mia");
  // The user's layout hides the program's of the same name, but the
  // classic layout stays the window's.
  EXPECT_EQ(FindLayout("a5").description, "La mia A5");
  EXPECT_EQ(FindLayout("classica"), ClassicLayout());
  EXPECT_EQ(FindLayout(user_ + "/mia.impaginazione").name, "mia");
  EXPECT_EQ(FindLayout(LayoutPath("serie-a4")).cards_per_sheet(), 6u);
}

// The fixture's empty folder matters here: layouts of whoever runs the test would otherwise show
// up in the message.
TEST_F(UserLayoutsTest, AnUnknownNameListsTheLayoutsThereAre) {
  EXPECT_THAT([] { FindLayout("nessuna"); },
              testing::ThrowsMessage<RunError>(HasSubstr(
                  "Impaginazione sconosciuta: \"nessuna\". Ci sono: classica, "
                  "a5, cartoncino, letter, serie-a4.")));
}

// A broken file of the user's is left out with one warning naming it and
// its line; every other layout stays, the program's of the same name too,
// and an unknown name lists them. Asked for by name, it stops the run.
TEST_F(UserLayoutsTest, ABrokenUserFileIsLeftOutAndTheOthersStay) {
  Write("rotta.impaginazione", "carta A4\ncartella 0 0 1\nbordo 3\n");
  Write("a5.impaginazione", "carta A5\ncartella 0 0 1\n");  // off the sheet
  Write("mia.impaginazione", "carta A5\ncartella 0 0 0.7\n");
  std::vector<std::string> warnings;
  std::vector<std::string> names;
  for (const SheetLayout& layout : AvailableLayouts(&warnings)) {
    names.push_back(layout.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"classica", "a5", "cartoncino",
                                             "letter", "mia", "serie-a4"}));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("a5.impaginazione\", riga 2: la cartella "
                                     "esce dal foglio"));
  EXPECT_THAT(warnings[1], HasSubstr("rotta.impaginazione\", riga 3: parola "
                                     "sconosciuta"));
  EXPECT_THAT(warnings[1], HasSubstr("lasciata da parte"));
  EXPECT_EQ(FindLayout("a5").cards_per_sheet(), 2u);  // the program's
  warnings.clear();
  EXPECT_THAT([&] { FindLayout("nessuna", &warnings); },
              testing::ThrowsMessage<RunError>(HasSubstr(
                  "Impaginazione sconosciuta: \"nessuna\". Ci sono: classica, "
                  "a5, cartoncino, letter, mia, serie-a4.")));
  EXPECT_THAT([] { FindLayout("rotta"); },
              testing::ThrowsMessage<RunError>(HasSubstr(
                  "Ci sono: classica, a5, cartoncino, letter, mia, serie-a4. "
                  "Impaginazione \"")));
  EXPECT_THAT([] { FindLayout("rotta"); },
              testing::ThrowsMessage<RunError>(
                  HasSubstr("rotta.impaginazione\", riga 3")));
}

// Layouts in a folder that another user could write are never read: a
// planted serie-a4 gives way to the program's, with one warning naming the
// folder, and so does a planted file itself writable by others, or a FIFO.
TEST_F(UserLayoutsTest, APlantedLayoutIsRefusedAndTheBuiltInsUsed) {
  Write("serie-a4.impaginazione",
        "carta A4\ncartella 0 0 1\ncartella 0 0 1\ncartella 80000 0 1\n");
  const std::string file = user_ + "/serie-a4.impaginazione";
  chmod(user_.c_str(), 0777);
  std::vector<std::string> warnings;
  EXPECT_EQ(FindLayout("serie-a4", &warnings).cards_per_sheet(), 6u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("La cartella \"" + user_ +
                                     "\" può essere scritta da altri utenti"));
  warnings.clear();
  EXPECT_EQ(AvailableLayouts(&warnings).size(), 5u);
  EXPECT_EQ(warnings.size(), 1u);
  // Given by its path, it is refused outright.
  EXPECT_THAT([&] { FindLayout(file); },
              testing::ThrowsMessage<RunError>(
                  HasSubstr("può essere scritta da altri utenti")));

  chmod(user_.c_str(), 0755);
  chmod(file.c_str(), 0666);
  warnings.clear();
  EXPECT_EQ(AvailableLayouts(&warnings).size(), 5u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("può essere scritto da altri utenti"));

  std::filesystem::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  warnings.clear();
  EXPECT_EQ(FindLayout("serie-a4", &warnings).cards_per_sheet(), 6u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("FIFO"));
}

using testing_support::CountingCards;
using testing_support::TestCard;

// The calls of one numbered serie run of seven cards with check codes, with
// a header and cut lines, on each built-in layout, against its golden file: one
// card more than a whole serie, so that every layout turns at least one sheet.
// CARTELLE_UPDATE_GOLDEN=1 writes the files anew, to be read and committed.
TEST(BuiltInLayouts, RecordedCallsMatchTheirGoldenFiles) {
  for (const BuiltIn& built_in : kBuiltIns) {
    SCOPED_TRACE(built_in.name);
    const SheetLayout layout = ReadLayoutFile(LayoutPath(built_in.name));
    FieldTexts values;
    values.header = "Tombolata";
    values.cut_lines = 1;
    FixedFieldSource fields(values);
    CountingCards cards(true);
    RecordedJob job;
    NumberedRunPlan plan{7, true, 41};
    plan.layout = &layout;
    // A code of its own after each serial, the same at every run.
    uint64_t next = 0;
    CardCodes codes([&next] { return next += 0x2f0e1d2c3b; });
    plan.codes = &codes;
    ASSERT_EQ(NumberedRun(plan, fields, cards, job), RunOutcome::kCompleted);
    job.EndJob();
    EXPECT_EQ(job.page_count(),
              static_cast<size_t>(layout.SheetsFor(plan.cards)));

    const std::string golden = std::string(CARTELLE_PRINTING_TEST_DATA) +
                               "/golden/" + built_in.name + ".ref";
    const std::string text = CallsText(job.calls());
    if (std::getenv("CARTELLE_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden) << text;
    }
    std::ifstream file(golden);
    ASSERT_TRUE(file) << golden;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(text, expected.str());
  }
}

// A card is placed in its sheet's slots in order, and a new page begins just
// before the first card of each further sheet, whatever the sheet holds.
TEST(PlaceCard, FillsEachSheetBeforeTurningThePage) {
  for (const BuiltIn& built_in : kBuiltIns) {
    SCOPED_TRACE(built_in.name);
    const SheetLayout layout = ReadLayoutFile(LayoutPath(built_in.name));
    RecordedJob job;
    job.BeginJob();
    const size_t n = layout.cards_per_sheet();
    // Cards count from 1. Thirteen fill two sheets and begin a third even at six a sheet, so every
    // layout turns the page at least twice.
    for (int64_t k = 1; k <= 13; ++k) {
      const CardSlot& slot = PlaceCard(job, layout, k);
      // Addresses are compared, so PlaceCard must return the layout's own slot and not a copy. At
      // three a sheet, card 7 gets slot 6 % 3 = 0 on page 6 / 3 + 1 = 3.
      EXPECT_EQ(&slot, &layout.card_slots[(k - 1) % n]);
      EXPECT_EQ(job.page_count(), (k - 1) / n + 1);
    }
  }
}

TEST(RecordedJobPaper, PaperIsChosenBeforeAnythingIsDrawn) {
  RecordedJob job;
  job.BeginJob();
  // A job begins with the classic layout's paper, so a caller that prints on it need not choose.
  EXPECT_EQ(job.paper(), ClassicLayout().paper);
  job.SetPaper({1480, 2100, "A5"});
  EXPECT_EQ(job.paper(), (Paper{1480, 2100, "A5"}));
  job.DrawLine(0, 0, 10, 10);
  EXPECT_THROW(job.SetPaper({2100, 2970, "A4"}), RunError);
  // Beginning again forgets the A5 chosen for the job before.
  job.BeginJob();
  EXPECT_EQ(job.paper(), ClassicLayout().paper);
}

}  // namespace
}  // namespace cartelle
