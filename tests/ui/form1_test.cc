// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "ui/form1.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "common/message.h"
#include "common/run_error.h"
#include "desktop/italian_translations.h"
#include "desktop/print_path.h"
#include "printing/print_run.h"
#include "printing/qt/page_painter.h"
#include "support/mnemonics.h"
#include "support/pdf_reader.h"
#include "support/printed_cards.h"
#include "support/when_shown.h"

namespace cartelle {
namespace {

using testing_support::WhenShown;

// A repeatable random source, so that a window's run can be compared call for
// call with a run made outside the window.
class SeededRandom : public RandomSource {
 public:
  // A zero `delay`, the default, draws at full speed. A positive one slows each draw down, so that
  // a run lasts long enough for a test to act while it is under way.
  explicit SeededRandom(unsigned seed, std::chrono::microseconds delay = {})
      : engine_(seed), delay_(delay) {}
  // The sleep comes before the draw and leaves the engine alone, so a delayed source yields the
  // same numbers as an undelayed one with the same seed. The distribution is built anew at each
  // call: what comes next depends on `engine_` alone.
  float NextRandom() override {
    if (delay_.count() > 0) std::this_thread::sleep_for(delay_);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
  }

 private:
  std::mt19937 engine_;
  std::chrono::microseconds delay_;
};

// Returns one constant, so that two runs given the same seed cannot differ through the time at
// which they were made.
class FixedClock : public Clock {
 public:
  float ClockSeconds() override { return 36000.25f; }
};

// The window with its dialogs answered by the test: the preview records the
// job it was given and hands it to `print_from_preview` when set, the message
// box records its text. With `real_preview` the genuine preview dialog opens.
class TestForm : public Form1 {
 public:
  // The platform carries plain pointers to the random source, the clock and the print path. The
  // test must declare those before the window, so that they are destroyed after it.
  explicit TestForm(WindowPlatform platform, bool real_preview = false)
      : Form1(std::move(platform)), real_preview_(real_preview) {}

  std::vector<std::vector<PrintCommand>> previews;  // calls of each job shown
  std::vector<size_t> preview_pages;
  QStringList messages;      // warnings
  QStringList informations;  // information messages
  std::function<void(const RecordedJob&)> print_from_preview;

 protected:
  // The job is recorded before anything else happens, so `previews` and `preview_pages` are filled
  // even when the callback prints the job or the real dialog is dismissed. The two lists grow
  // together: entry i of both belongs to the same job.
  void ShowPreview(const RecordedJob& job) override {
    previews.push_back(job.calls());
    preview_pages.push_back(job.page_count());
    if (print_from_preview) print_from_preview(job);
    if (real_preview_) Form1::ShowPreview(job);
  }
  // No box is opened here, so a click on Genera comes back without anyone to dismiss it. Whatever
  // is not kInformation is filed under `messages`, which is why tests check both lists: an empty
  // `messages` alone does not say that the user was told nothing.
  void ShowMessage(const QString& message, MessageKind kind) override {
    (kind == MessageKind::kInformation ? informations : messages) << message;
  }

 private:
  // Off in most tests, which need the job alone; on when the preview's toolbar or the print dialog
  // behind it is what is tested.
  bool real_preview_;
};

// Finds a control by object name and type together, so a control of the right name but another
// class is reported as absent. The failed expectation does not stop the test: a caller that uses
// the result at once relies on the control being there, and one that wants to go on without it
// must check for null.
template <typename T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Holds the random source and the clock for the windows of one test. As members of the fixture
// they outlive the windows, which are locals of the test's body.
class Form1Test : public ::testing::Test {
 protected:
  // Restarts the sequence: a second call replaces the generator that an earlier platform still
  // points to, so two windows that need separate sequences cannot both come from here. The tests
  // that call it again do so once the window before has gone.
  WindowPlatform Seeded(unsigned seed) {
    WindowPlatform platform;
    random_.emplace(seed);
    platform.random = &*random_;
    platform.clock = &clock_;
    return platform;
  }

  // Empty until Seeded() is called, since the seed is chosen by the test and not by the fixture.
  std::optional<SeededRandom> random_;
  FixedClock clock_;
};

// What a control shows in a window just opened: its object name, the Qt class it must be or derive
// from, and its caption or content.
struct ControlDefault {
  const char* name;
  const char* class_name;
  QString text;
};

// The window's three lines of controls, top to bottom, each left to right:
// a reader meets them in this order, and no control covers another.
const std::vector<std::vector<const char*>> kLines = {
    {"Command1", "Check1", "Label4", "Combo1", "Text4"},
    {"Label2", "Text2", "Label3", "Text5"},
    {"Label1", "Text1"},
};

// Each label and the field it names: on the field's line, just left of it.
const std::pair<const char*, const char*> kLabelled[] = {
    {"Label4", "Combo1"},
    {"Label2", "Text2"},
    {"Label3", "Text5"},
    {"Label1", "Text1"},
};

// No two controls of the card window share an Alt letter.
TEST_F(Form1Test, EveryAltLetterBelongsToOneControl) {
  Form1 window(Seeded(1));
  // Compared with an empty list rather than tested for emptiness, so that a failure prints what
  // was found.
  EXPECT_EQ(testing_support::SharedMnemonics(window), QStringList());
}

// Holds the fresh window to its whole design: the frame, the class and text of its controls, their
// placing relative to one another, and the values the window reports. The placing is checked as
// relations between rectangles, so most of it does not depend on exact pixel positions.
TEST_F(Form1Test, ShouldHaveDefaultValue) {
  Form1 window(Seeded(1));
  EXPECT_EQ(window.objectName(), "Form1");
  EXPECT_EQ(window.windowTitle(), "Generatore Cartelle Tombola");
  // At 96 dots to the inch a pixel is 15 twips: 6900 / 15 = 460, and 1356 / 15 = 90.4, which
  // rounds to 90.
  EXPECT_EQ(window.size(), QSize(460, 90));  // 6900 x 1356 twips
  EXPECT_FALSE(window.windowIcon().isNull());
  // An icon object can be non-null and still have no picture to draw, so a pixmap is asked of it
  // too.
  EXPECT_FALSE(window.windowIcon().pixmap(48).isNull());
  // The standard resizable frame: no fixed size, minimize and maximize.
  EXPECT_NE(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);

  // The order of the rows matters further down: the rectangles taken before the resize are matched
  // to these rows by index.
  const ControlDefault controls[] = {
      {"Command1", "QPushButton", "Genera"},
      {"Check1", "QCheckBox", "Linee taglio"},
      {"Label4", "QLabel", "Font:"},
      {"Combo1", "QComboBox", "Times New Roman"},
      {"Text4", "QLineEdit", "24"},
      {"Label2", "QLabel", "Numero cartelle:"},
      {"Text2", "QLineEdit", ""},
      {"Label3", "QLabel", "Scostamento verticale numeri"},
      {"Text5", "QLineEdit", "170"},
      {"Label1", "QLabel", "Intestazione cartelle:"},
      {"Text1", "QLineEdit", ""},
      {"tab1", "QTableWidget", ""},
  };
  for (const ControlDefault& control : controls) {
    SCOPED_TRACE(control.name);
    QWidget* widget = Child<QWidget>(window, control.name);
    ASSERT_NE(widget, nullptr);
    // Being a direct child of the window makes geometry() a rectangle in the window's own
    // coordinates. The comparisons between controls below depend on it.
    EXPECT_EQ(widget->parentWidget(), &window);
    EXPECT_TRUE(widget->inherits(control.class_name));
    QString text;
    // The text is read according to the control's kind. The grid matches none of the branches, so
    // its text stays empty, as its row in the table expects.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      text = combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      text = edit->text();
      // A QLineEdit stops at 32767 characters unless told otherwise, so this holds only if the
      // window has raised the limit.
      EXPECT_GE(edit->maxLength(), 1 << 30);  // no length limit
    }
    EXPECT_EQ(text, control.text);
    // Fields and the grid are left out, as their content may be wider than they are and scroll. A
    // caption or a button has no such way out: its preferred width must fit in the width it was
    // given.
    if (!qobject_cast<QLineEdit*>(widget) &&
        !qobject_cast<QComboBox*>(widget) &&
        !qobject_cast<QTableWidget*>(widget)) {
      EXPECT_LE(widget->sizeHint().width(), widget->width());  // not cut short
    }
    // Qt marks an access key with "&" in the text itself, so text() would show the mark.
    EXPECT_FALSE(text.contains('&'));  // no access keys
  }
  // The visible controls lie within the client area, the grid wholly below.
  for (QWidget* widget :
       window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (widget->objectName() == "tab1") {
      // At its default height the window ends above the grid, so the user sees the grid only after
      // making the window taller.
      EXPECT_GT(widget->y(), window.height());
    } else {
      EXPECT_TRUE(window.rect().contains(widget->geometry()))
          << widget->objectName().toStdString();
    }
  }

  // Dereferences what Child() returns, so it may be asked only for controls that exist; the loop
  // above has already stopped the test if one is missing.
  const auto geometry = [&window](const char* name) {
    return Child<QWidget>(window, name)->geometry();
  };
  for (size_t line = 0; line < kLines.size(); ++line) {
    for (size_t i = 0; i < kLines[line].size(); ++i) {
      const QRect here = geometry(kLines[line][i]);
      SCOPED_TRACE(kLines[line][i]);
      // A line's controls stand on one top edge.
      EXPECT_EQ(here.top(), geometry(kLines[line][0]).top());
      if (i > 0) {
        // QRect::right() is the last column inside, left + width - 1. A control at 10 that is 5
        // wide ends at 14, so the next may begin at 14, sharing that column, but not at 13.
        const QRect left = geometry(kLines[line][i - 1]);
        // Twips rounded to pixels may share the one column of their edge.
        EXPECT_LE(left.right(), here.left());
        // Two spans overlap when each begins no later than the other ends.
        EXPECT_TRUE(left.top() <= here.bottom() && here.top() <= left.bottom())
            << "not on the line of " << kLines[line][i - 1];
      }
      if (line > 0) {
        for (const char* above : kLines[line - 1]) {
          EXPECT_LT(geometry(above).bottom(), here.top()) << above;
        }
      }
    }
  }
  for (const auto& [label, field] : kLabelled) {
    SCOPED_TRACE(label);
    const QRect caption = geometry(label);
    const QRect box = geometry(field);
    EXPECT_LE(caption.right(), box.left());
    EXPECT_LE(box.left() - caption.right(), 16);  // a gap, not a column away
    // The boxes of a label and its field may differ in height, so their middles are compared, with
    // 2 pixels allowed for rounding.
    EXPECT_LE(std::abs(caption.center().y() - box.center().y()), 2);
  }
  // Each field shows whole what it is for: the largest count, the defaults,
  // and a header across most of the window.
  for (const auto& [name, sample] :
       {std::pair{"Text2", "10000"}, std::pair{"Text4", "24"},
        std::pair{"Text5", "170"}}) {
    auto* field = Child<QLineEdit>(window, name);
    // The sample must leave more than 4 pixels of the field's width free, so that its digits do
    // not run up to the frame.
    EXPECT_LT(field->fontMetrics().horizontalAdvance(sample),
              field->width() - 4)
        << name;
  }
  // In whole numbers 460 * 2 / 3 is 306, so the header's field must be at least 307 pixels wide.
  EXPECT_GT(geometry("Text1").width(), window.width() * 2 / 3);
  // Each line, and the grid below them, begins at the one left margin.
  for (const char* first : {"Label2", "Label1", "tab1"}) {
    EXPECT_EQ(geometry(first).left(), geometry("Command1").left()) << first;
  }

  // Nothing moves or resizes with the window.
  std::vector<QRect> placed;
  for (const ControlDefault& control : controls) {
    placed.push_back(geometry(control.name));
  }
  // Much larger than the default 460 x 90 both ways, so a layout that stretched or moved the
  // controls would show in the rectangles compared next.
  window.resize(900, 400);
  for (size_t i = 0; i < std::size(controls); ++i) {
    EXPECT_EQ(geometry(controls[i].name), placed[i]) << controls[i].name;
  }

  EXPECT_FALSE(Child<QCheckBox>(window, "Check1")->isChecked());
  auto* command1 = Child<QPushButton>(window, "Command1");
  // In a dialog, Enter presses a default or auto-default button. With both off, a stray Enter in a
  // field cannot start a run; the keyboard test below tries it.
  EXPECT_FALSE(command1->autoDefault());
  EXPECT_FALSE(command1->isDefault());
  auto* combo1 = Child<QComboBox>(window, "Combo1");
  EXPECT_TRUE(combo1->isEditable());
  // Without NoInsert, Enter in the editable box would add the typed name to the list, which must
  // hold the platform's families alone.
  EXPECT_EQ(combo1->insertPolicy(), QComboBox::NoInsert);

  auto* tab1 = Child<QTableWidget>(window, "tab1");
  EXPECT_EQ(tab1->rowCount(), 3);
  EXPECT_EQ(tab1->columnCount(), 9);
  EXPECT_TRUE(tab1->horizontalHeader()->isHidden());
  EXPECT_TRUE(tab1->verticalHeader()->isHidden());
  for (int c = 0; c < 9; ++c) {
    // 600 twips at 15 to the pixel.
    EXPECT_EQ(tab1->columnWidth(c), 40) << c;  // 600 twips
    for (int r = 0; r < 3; ++r) {
      // A cell that was never filled has no item at all, and item() returns null for it. Either
      // that or an item with empty text counts as an empty cell.
      EXPECT_TRUE(!tab1->item(r, c) || tab1->item(r, c)->text().isEmpty());
    }
  }
  // The same defaults, read through the window's own accessors: they must agree with the controls
  // checked above, an unticked Check1 giving 0.
  EXPECT_EQ(window.CardCountText(), "");
  EXPECT_EQ(window.FaceText(), "Times New Roman");
  EXPECT_EQ(window.SizeText(), "24");
  EXPECT_EQ(window.OffsetText(), "170");
  EXPECT_EQ(window.HeaderText(), "");
  EXPECT_EQ(window.CutLinesValue(), 0);
}

// The name of the control that holds `widget`, the combo box's own line edit
// included.
QString ControlOf(QWidget* widget) {
  // A part that Qt creates inside a control has no object name, so the walk goes up to the first
  // ancestor that has one. With no focus widget at all, or no named ancestor, the result is an
  // empty string, which then shows up in the compared list.
  while (widget && widget->objectName().isEmpty()) {
    widget = widget->parentWidget();
  }
  return widget ? widget->objectName() : QString();
}

// Walks the whole Tab cycle with real key events, then presses Enter and Escape in the fields and
// checks that neither started a run, added a font, gave a message or closed the window.
TEST_F(Form1Test, TabMovesThroughTheFieldsInOrderAndEnterPressesNothing) {
  TestForm window(Seeded(1));
  window.show();
  QApplication::setActiveWindow(&window);
  // Keys are sent to the focus widget, which is null while the window is not active, so the test
  // stops here if activation fails.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Starting from the last stop makes the first Tab show that the cycle wraps round to Command1.
  // It also shows that Tab leaves the grid, where a table by default would use it to move from
  // cell to cell.
  Child<QWidget>(window, "tab1")->setFocus();
  QStringList order{ControlOf(QApplication::focusWidget())};
  // There are eight stops, so the eighth Tab must come back to tab1; a stop added or lost would
  // shift the list.
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << ControlOf(QApplication::focusWidget());
  }
  EXPECT_EQ(order, QStringList({"tab1", "Command1", "Text1", "Text2", "Check1",
                                "Text4", "Text5", "Combo1", "tab1"}));

  // With a card to make, a pressed Genera would reach the preview.
  Child<QLineEdit>(window, "Text2")->setText("1");
  for (const char* field : {"Text1", "Text2", "Text4", "Text5", "Combo1"}) {
    QWidget* widget = Child<QWidget>(window, field);
    widget->setFocus();
    // The key goes to the widget that really has the focus, which need not be the one setFocus()
    // was called on when a control is made of several parts.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
  EXPECT_TRUE(window.previews.empty());
  EXPECT_EQ(Child<QComboBox>(window, "Combo1")->count(),
            QFontDatabase::families().size());  // Enter added no entry
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(window.isVisible());
}

// The three lists cover no family at all, families without the default face, and the default face
// in the middle. None is in alphabetical order except the empty one, so a window that sorted them
// would fail.
TEST_F(Form1Test, FontListHoldsExactlyThePlatformFamilies) {
  const QStringList cases[] = {
      {},
      {"DejaVu Sans", "Liberation Serif", "Abyssinica"},
      {"Zeta", "Times New Roman", "Alpha"},
  };
  for (const QStringList& families : cases) {
    SCOPED_TRACE(families.join(',').toStdString());
    WindowPlatform platform = Seeded(1);
    // The list is captured by copy, so the function stays valid however long the window keeps it.
    platform.font_families = [families] { return families; };
    Form1 window(platform);
    auto* combo1 = Child<QComboBox>(window, "Combo1");
    QStringList listed;
    for (int i = 0; i < combo1->count(); ++i) listed << combo1->itemText(i);
    EXPECT_EQ(listed, families);
    EXPECT_EQ(combo1->currentText(), "Times New Roman");
    // The default face is shown even when the platform lacks it. For the first two lists indexOf()
    // gives -1, the index of a text that is not an entry; for the third it gives 1.
    EXPECT_EQ(combo1->currentIndex(), families.indexOf("Times New Roman"));
  }

  // With `font_families` left unset the window must fall back on the families that Qt reports.
  Form1 system(Seeded(1));
  auto* combo1 = Child<QComboBox>(system, "Combo1");
  ASSERT_EQ(combo1->count(), QFontDatabase::families().size());
  EXPECT_EQ(combo1->itemText(0), QFontDatabase::families().first());
}

// Compares the window's job with one made by the core directly from the same field texts, seed and
// clock. Equal jobs show that the window passes on its fields unchanged and draws no random number
// of its own.
TEST_F(Form1Test, ClickMakesTheRunsJobAndShowsTheLastCard) {
  TestForm window(Seeded(7));
  QTest::keyClicks(Child<QLineEdit>(window, "Text2"), "4");
  Child<QLineEdit>(window, "Text1")->setText("Festa dell’Unità — 2026");
  Child<QLineEdit>(window, "Text4")->setText("20");
  Child<QLineEdit>(window, "Text5")->setText("180");
  Child<QComboBox>(window, "Combo1")->setEditText("DejaVu Serif");
  Child<QCheckBox>(window, "Check1")->setChecked(true);
  QTest::mouseClick(Child<QPushButton>(window, "Command1"), Qt::LeftButton);

  // The same run outside the window, from the same random sequence.
  FieldTexts values;
  values.card_count = "4";
  values.header = "Festa dell’Unità — 2026";
  values.size = "20";
  values.offset = "180";
  values.face = "DejaVu Serif";
  values.cut_lines = 1;
  FixedFieldSource fields(values);
  // A fresh source with the window's seed: `random_` has already been advanced by the click, so
  // reusing it would give other cards.
  SeededRandom random(7);
  CardGenerator generator(random, clock_);
  CardGrid grid;
  RecordedJob expected;
  // Fills both `expected`, the job to compare, and `grid`, which keeps the last card for the check
  // of the window's own grid.
  ASSERT_EQ(PrintRun(fields, grid, generator, expected),
            RunOutcome::kCompleted);

  ASSERT_EQ(window.previews.size(), 1u);
  // Three cards go on a page, so four cards take two pages.
  EXPECT_EQ(window.preview_pages[0], 2u);
  EXPECT_TRUE(window.previews[0] == expected.calls());
  EXPECT_TRUE(window.messages.empty());
  auto* tab1 = Child<QTableWidget>(window, "tab1");
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 9; ++c) {
      // After a run the blank cells of a card have an item too, with empty text, unlike those of a
      // window that has made no run.
      ASSERT_NE(tab1->item(r, c), nullptr);
      EXPECT_EQ(tab1->item(r, c)->text().toStdString(), grid.CellText(r, c));
    }
  }
}

// A print path that keeps what it was asked to print, and prints nothing.
class RecordingPrintPath : public PrintPath {
 public:
  // Reporting kDone makes the window take the job as printed, with nothing to tell the user.
  JobState Print(const RecordedJob& job, const PrintChoice& choice) override {
    choices.push_back(choice);
    pages.push_back(job.page_count());
    return JobState::kDone;
  }
  std::vector<PrintChoice> choices;
  std::vector<size_t> pages;
};

// A count that comes to less than one card is no error: it gives an information message that
// quotes what was typed and says what to type instead. Neither the preview nor the print path is
// reached.
TEST_F(Form1Test, ClickWithoutCardsSaysWhatToType) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "«Numero cartelle:» è vuoto, e vale 0"},
      {"0", "«Numero cartelle:» contiene «0», che vale 0 cartelle"},
      {"0.5", "«0.5»"},
      {"-3", "«-3»"},
      {"abc", "«abc», che vale 0 cartelle"},
  };
  // `reading` is the part of the message that says how the typed text was understood. An empty
  // field has its own wording, as there is nothing to quote.
  for (const auto& [count, reading] : cases) {
    SCOPED_TRACE(count);
    RecordingPrintPath path;
    WindowPlatform platform = Seeded(1);
    platform.print_path = &path;
    TestForm window(platform);
    Child<QLineEdit>(window, "Text2")->setText(count);
    Child<QPushButton>(window, "Command1")->click();
    EXPECT_TRUE(window.previews.empty());
    EXPECT_TRUE(path.choices.empty());
    EXPECT_TRUE(window.messages.empty());
    ASSERT_EQ(window.informations.size(), 1);
    const QString& message = window.informations[0];
    EXPECT_TRUE(message.startsWith("Nessuna cartella è stata fatta"))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(reading)))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Scrivere in «Numero cartelle:»"));
    EXPECT_TRUE(message.contains("per esempio 12"));
    // The run was made as any other: a job with no cards, the grid empty.
    EXPECT_TRUE(Child<QTableWidget>(window, "tab1")->item(0, 0)->text() == "");
  }
}

// A text that makes the run fail, with the reason expected and the words that lead the user to the
// field. Text4 has no label of its own, so it is described by its place to the right of «Font:».
struct RunErrorCase {
  const char* field;
  const char* text;
  const char* message;  // the reason, as the core words it
  const char* named_in_message;
};

// After a failed run the user must be able to correct one field and try again. So the test checks
// the message, then that the window and what was typed are intact, and at last makes a good run in
// the same window.
TEST_F(Form1Test, RunErrorShowsTheFieldAndPrintsNothing) {
  const RunErrorCase cases[] = {
      {"Text4", "1e12",
       "La dimensione dei numeri «1e12» è troppo grande. Scrivere un numero "
       "di punti, per esempio 24.",
       "la casella a destra di «Font:»"},
      {"Text5", "-1e12",
       "Lo scostamento verticale dei numeri «-1e12» è troppo piccolo. "
       "Scrivere un numero di decimi di millimetro, per esempio 170.",
       "«Scostamento verticale numeri»"},
  };
  for (const RunErrorCase& error : cases) {
    SCOPED_TRACE(error.field);
    TestForm window(Seeded(1));
    // Shown first, so that isVisible() after the error tells whether the window stayed open.
    window.show();
    Child<QLineEdit>(window, "Text2")->setText("5");
    Child<QLineEdit>(window, "Text1")->setText("Intestazione");
    Child<QLineEdit>(window, error.field)->setText(error.text);
    Child<QPushButton>(window, "Command1")->click();

    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_TRUE(window.messages[0].contains(QString::fromUtf8(error.message)))
        << window.messages[0].toStdString();
    for (const char* jargon : {"overflow", "32 bit", "decimi di punto"}) {
      EXPECT_FALSE(window.messages[0].contains(jargon)) << jargon;
    }
    EXPECT_TRUE(window.messages[0].contains(error.named_in_message))
        << window.messages[0].toStdString();
    EXPECT_TRUE(window.previews.empty());
    EXPECT_TRUE(window.isVisible());
    // Null when no override is in force, so a wait cursor set for the run has been taken off on
    // the error path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Child<QLineEdit>(window, "Text2")->text(), "5");
    EXPECT_EQ(Child<QLineEdit>(window, "Text1")->text(), "Intestazione");
    EXPECT_EQ(Child<QLineEdit>(window, error.field)->text(), error.text);

    // The unfinished job is gone: the next run starts a job of its own.
    Child<QLineEdit>(window, error.field)->setText("24");
    Child<QLineEdit>(window, "Text2")->setText("1");
    Child<QPushButton>(window, "Command1")->click();
    // The failed run added nothing to `previews`, so the job found here is the second run's. It is
    // one page for one card, and its first and last calls must be the beginning and end of a job,
    // with no remains of the first.
    ASSERT_EQ(window.previews.size(), 1u);
    EXPECT_EQ(window.preview_pages[0], 1u);
    EXPECT_TRUE(
        std::holds_alternative<command::BeginJob>(window.previews[0].front()));
    EXPECT_TRUE(
        std::holds_alternative<command::EndJob>(window.previews[0].back()));
  }
}

// Tries counts on both sides of the bound of 10,000. 1e400 is beyond the range of a double and
// must be refused like the others, not read as some smaller number.
TEST_F(Form1Test, CountAboveTheBoundIsRefused) {
  for (const char* count : {"10001", "1e12", "1e400"}) {
    SCOPED_TRACE(count);
    TestForm window(Seeded(1));
    Child<QLineEdit>(window, "Text2")->setText(count);
    Child<QPushButton>(window, "Command1")->click();
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_TRUE(window.messages[0].contains("10.000"));
    EXPECT_TRUE(window.messages[0].contains("«Numero cartelle:»"));
    EXPECT_TRUE(window.previews.empty());
    // No item means that the grid was not touched: the count is refused before the run begins. A
    // run of zero cards, by contrast, leaves items with empty text.
    EXPECT_TRUE(Child<QTableWidget>(window, "tab1")->item(0, 0) == nullptr);
  }

  TestForm window(Seeded(1));
  // The fraction is dropped before the count is held to the bound, so 10000.9 is 10000 and is
  // accepted. It takes 3334 pages: 3333 full ones hold 9999 cards, and one more holds the last.
  Child<QLineEdit>(window, "Text2")->setText("10000.9");
  Child<QPushButton>(window, "Command1")->click();
  EXPECT_TRUE(window.messages.empty());
  ASSERT_EQ(window.preview_pages.size(), 1u);
  EXPECT_EQ(window.preview_pages[0], 3334u);
}

TEST_F(Form1Test, CancellingALongRunDiscardsIt) {
  // A slow random source makes 400 cards last many seconds.
  SeededRandom slow(3, std::chrono::microseconds(200));
  // Filled by hand instead of by Seeded(), whose source has no delay.
  WindowPlatform platform;
  platform.random = &slow;
  platform.clock = &clock_;
  TestForm window(platform);
  window.show();
  Child<QLineEdit>(window, "Text2")->setText("400");

  bool answered = false;
  // Set up before the click, because click() comes back only when the run is over. The same order,
  // answer first and click after, is kept wherever a test meets a real dialog.
  WhenShown<QProgressDialog>([&](QProgressDialog& progress) {
    answered = true;
    EXPECT_EQ(progress.labelText(), "Generazione cartelle...");
    EXPECT_EQ(progress.maximum(), 400);
    // A modal dialog keeps the user from changing the fields or starting a second run while this
    // one is working.
    EXPECT_NE(progress.windowModality(), Qt::NonModal);
    auto* cancel = progress.findChild<QPushButton*>();
    // An ASSERT inside a lambda leaves the lambda and not the test, so the test goes on after the
    // click with whatever was recorded so far.
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Annulla");
    cancel->click();
  });
  Child<QPushButton>(window, "Command1")->click();

  // Without this the test could pass on a run that failed to show its progress dialog, since the
  // other checks look for things that did not happen.
  EXPECT_TRUE(answered);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(window.previews.empty());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(window.isVisible());
}

// The print dialog's list of printers: the system's queues, a separator,
// then "Stampa su file (PDF)".
QComboBox* PrinterList(QPrintDialog& dialog) {
  // "printers", like the other names looked up in the print dialog, is an object name inside Qt's
  // own dialog. A Qt that renamed it would fail here and not in the window.
  auto* printers = dialog.findChild<QComboBox*>("printers");
  EXPECT_NE(printers, nullptr);
  return printers;
}

// Asks Qt's translator for the entry's text, so it is found in whichever language the dialogs
// speak; -1 if the list has no such entry.
int PdfFileEntry(QPrintDialog& dialog) {
  return PrinterList(dialog)->findText(
      QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
}

void PressPrint(QPrintDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  // Found by its standard role, as its caption changes with the language.
  buttons->button(QDialogButtonBox::Ok)->click();
}

// Answers the print dialog of the next preview with `answer`, opened by the
// preview's print action; a preview still open after the answer is closed.
void OnPrintDialog(std::function<void(QPrintDialog&)> answer) {
  // `answer` is copied into both lambdas because they run after this function has returned. What
  // `answer` itself captures by reference are the test's locals, which are still alive: the click
  // that opens the dialogs has not come back yet.
  WhenShown<QPrintPreviewDialog>([answer](QPrintPreviewDialog& preview) {
    WhenShown<QPrintDialog>([answer, &preview](QPrintDialog& dialog) {
      answer(dialog);
      // An answer may return without pressing a button, to look at the dialog or because its
      // printer is missing. Rejecting the dialog then lets the click return.
      if (dialog.isVisible()) dialog.reject();
      // The print dialog was opened from the preview's own action, which is still running here.
      // The zero timer puts off closing the preview until control is back in the event loop, and
      // tying it to `preview` drops it if the preview has gone.
      QTimer::singleShot(0, &preview, [&preview] {
        if (preview.isVisible()) preview.reject();
      });
    });
    auto* print = preview.findChild<QAction*>("print");
    ASSERT_NE(print, nullptr);
    print->trigger();
  });
}

// Goes the user's whole way, from the click through the real preview and print dialog to a PDF
// file, and reads that file back. What the dialogs show is stored in locals and checked after the
// click, when they have closed.
TEST_F(Form1Test, PreviewShowsItsWholeToolbarAndPrintsToPdfOnCtrlP) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("cartelle.pdf");
  TestForm window(Seeded(5), /*real_preview=*/true);
  window.show();
  Child<QLineEdit>(window, "Text2")->setText("7");
  Child<QLineEdit>(window, "Text1")->setText("Tombola");

  // Starts from a value that no preview can have, so a preview that failed to open makes the check
  // below fail.
  int preview_pages = -1;
  QCursor* cursor_while_shown = nullptr;
  bool portrait = false;
  bool toolbar_fits = false;
  QStringList tooltips;
  QStringList labels;
  QKeySequence print_key;
  bool print_within_screen = false;
  WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    preview_pages = widget->pageCount();
    cursor_while_shown = QApplication::overrideCursor();
    portrait = widget->orientation() == QPageLayout::Portrait;
    for (QAction* action : preview.findChildren<QAction*>()) {
      // Actions that the window hides stay children of the preview, so the visible ones alone say
      // what the user is offered.
      if (action->isVisible()) tooltips << action->toolTip();
    }
    auto* toolbar = preview.findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    // Nothing of it hides behind the toolbar's extension button.
    toolbar_fits = toolbar->sizeHint().width() <= toolbar->width();
    for (QLabel* label : toolbar->findChildren<QLabel*>()) {
      if (label->isVisible()) labels << label->text();
    }
    auto* print = preview.findChild<QAction*>("print");
    ASSERT_NE(print, nullptr);
    print_key = print->shortcut();
    // Must be in place before Ctrl+P is sent below, since that key opens the print dialog and
    // waits for it.
    WhenShown<QPrintDialog>([&pdf, &print_within_screen](QPrintDialog& dialog) {
      // Opened low on the screen, the dialog grows on "Opzioni >>" and
      // keeps "Stampa" within the screen.
      const QRect room = dialog.screen()->availableGeometry();
      // Puts the dialog's frame against the lower edge of the screen, so that growth downwards
      // would push its buttons out of sight unless the dialog moves up.
      dialog.move(dialog.x(), room.bottom() - dialog.frameGeometry().height());
      for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text().startsWith("&Opzioni")) button->click();
      }
      // Lets the pending layout and move events take effect before the frame is measured.
      QApplication::processEvents();
      print_within_screen = room.contains(dialog.frameGeometry());
      // The file entry comes first: the file name belongs to that entry and not to a queue.
      PrinterList(dialog)->setCurrentIndex(PdfFileEntry(dialog));
      dialog.findChild<QLineEdit*>("filename")->setText(pdf);
      PressPrint(dialog);
    });
    QApplication::setActiveWindow(&preview);
    QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
    // Should the key do nothing, the test fails instead of waiting.
    QTimer::singleShot(10000, &preview, [&preview] { preview.reject(); });
  });
  Child<QPushButton>(window, "Command1")->click();

  // Seven cards at three to a page: 3 + 3 + 1.
  EXPECT_EQ(preview_pages, 3);
  EXPECT_EQ(cursor_while_shown, nullptr);  // the wait cursor has gone
  EXPECT_TRUE(portrait);
  EXPECT_TRUE(toolbar_fits);
  EXPECT_TRUE(labels.contains("/ 3")) << labels.join('|').toStdString();
  EXPECT_EQ(print_key, QKeySequence(QKeySequence::Print));
  EXPECT_TRUE(print_within_screen);
  EXPECT_TRUE(tooltips.contains("Stampa"));
  EXPECT_TRUE(tooltips.contains("Pagina successiva"));
  EXPECT_FALSE(tooltips.contains("Orizzontale"));  // only A4 portrait
  EXPECT_FALSE(tooltips.contains("Impostazione pagina"));
  ASSERT_TRUE(QFile::exists(pdf));
  // Page sizes come back in tenths of a millimetre: A4, 210 x 297 mm, reads as 2100 x 2970.
  const std::vector<pdf_test::PdfPage> pages =
      pdf_test::ReadPdfText(pdf.toStdString());
  ASSERT_EQ(pages.size(), 3u);
  int headers = 0;
  for (const pdf_test::PdfPage& page : pages) {
    EXPECT_NEAR(page.width, 2100, 2);  // A4 portrait
    EXPECT_NEAR(page.height, 2970, 2);
    for (const pdf_test::PdfWord& word : page.words) {
      // Adds 1 for a word equal to the header. The header is a single word, so seven cards must
      // give seven.
      headers += word.text == "Tombola";
    }
  }
  EXPECT_EQ(headers, 7);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Changes the dialog's settings from what it offers, so that a setting lost on the way to the
// print path would show. Then runs again in the same window to see which choices it kept.
TEST_F(Form1Test, DialogChoiceReachesThePrintPathAndThePrinterStaysChosen) {
  RecordingPrintPath path;
  WindowPlatform platform = Seeded(5);
  platform.print_path = &path;
  TestForm window(platform, /*real_preview=*/true);
  window.show();
  Child<QLineEdit>(window, "Text2")->setText("7");

  QString chosen;
  OnPrintDialog([&chosen](QPrintDialog& dialog) {
    QComboBox* printers = PrinterList(dialog);
    // Prefers the test queue and otherwise takes the first entry. With no queue on the system that
    // entry is the PDF file or the separator; `chosen` then stays empty and the test is skipped
    // after the click.
    const int test_queue = printers->findText("cartelle-pdf");
    const int queue = test_queue >= 0 ? test_queue : 0;
    if (queue == PdfFileEntry(dialog) || printers->itemText(queue).isEmpty()) {
      return;  // no queue to choose
    }
    printers->setCurrentIndex(queue);
    chosen = printers->currentText();
    // Qt refuses every list typed in its free "Pagine" field, in English:
    // the dialog offers only the range.
    auto* free_list = dialog.findChild<QRadioButton*>("pagesRadioButton");
    EXPECT_TRUE(free_list == nullptr || free_list->isHidden());
    EXPECT_EQ(dialog.findChild<QSpinBox*>("to")->value(), 3);  // the job's
    dialog.findChild<QSpinBox*>("copies")->setValue(3);
    dialog.findChild<QCheckBox*>("collate")->setChecked(false);
    dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
    // "from" is set before "to", and both lie within the job's three pages.
    dialog.findChild<QSpinBox*>("from")->setValue(2);
    dialog.findChild<QSpinBox*>("to")->setValue(3);
    auto* pdfa = dialog.findChild<QCheckBox*>("pdfa");
    ASSERT_NE(pdfa, nullptr);
    EXPECT_EQ(pdfa->text(), "PDF/A per la tipografia");
    EXPECT_FALSE(pdfa->isChecked());
    pdfa->setChecked(true);
    PressPrint(dialog);
  });
  Child<QPushButton>(window, "Command1")->click();
  if (chosen.isEmpty()) GTEST_SKIP() << "CUPS lists no printer here.";

  ASSERT_EQ(path.choices.size(), 1u);
  // The path is given the whole job of three pages although two were chosen: the range travels
  // apart, in the settings, and is for the path to apply.
  EXPECT_EQ(path.pages[0], 3u);
  const PrintChoice& choice = path.choices[0];
  EXPECT_EQ(choice.printer, chosen.toStdString());
  EXPECT_EQ(choice.pdf_file, "");
  EXPECT_EQ(choice.settings.copies, 3);
  EXPECT_EQ(choice.settings.page_ranges, "2-3");
  EXPECT_FALSE(choice.settings.collate);
  EXPECT_TRUE(choice.pdfa);
  EXPECT_TRUE(window.messages.empty());

  // The next run's print dialog opens on the same printer, and PDF/A.
  QString offered;
  bool pdfa_offered = false;
  // Looks at the dialog and presses nothing, so OnPrintDialog() rejects it; that is why the number
  // of recorded choices stays at one.
  OnPrintDialog([&offered, &pdfa_offered](QPrintDialog& dialog) {
    offered = PrinterList(dialog)->currentText();
    pdfa_offered = dialog.findChild<QCheckBox*>("pdfa")->isChecked();
  });
  Child<QPushButton>(window, "Command1")->click();
  EXPECT_EQ(offered, chosen);
  EXPECT_TRUE(pdfa_offered);
  EXPECT_EQ(path.choices.size(), 1u);  // cancelled: nothing printed
}

// The printout from the preview and the batch command's PDF file put the
// cards in the same places: the job printed to a file by the window's print
// path, read back and held to the checks of the batch command's tests.
TEST_F(Form1Test, PrintoutFromThePreviewLaysOutTheCardsAsTheBatchCommand) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("cartelle.pdf");
  const std::string header = "Tombola della Befana – è più bella";
  TestForm window(Seeded(9));
  // Prints from inside ShowPreview(), while the job is still at hand, and opens no dialog. The
  // printer's name is left empty and the file is given.
  window.print_from_preview = [&pdf](const RecordedJob& job) {
    PrintChoice choice;
    choice.pdf_file = pdf.toStdString();
    SystemPrintPath().Print(job, choice);
  };
  Child<QLineEdit>(window, "Text2")->setText("7");
  Child<QLineEdit>(window, "Text1")->setText(QString::fromStdString(header));
  QTest::mouseClick(Child<QPushButton>(window, "Command1"), Qt::LeftButton);

  ASSERT_EQ(window.previews.size(), 1u);
  EXPECT_TRUE(window.messages.empty());
  ASSERT_TRUE(QFile::exists(pdf));
  // {3, 3, 1} are the cards on the three pages, and 170 is the offset that Text5 holds by default,
  // as this test does not change it.
  pdf_test::ExpectCardPages(pdf_test::ReadPdfText(pdf.toStdString()), {3, 3, 1},
                            170, header);
  QProcess info;
  // The title is in the document's properties and not on its pages, so the text reader would not
  // find it; pdfinfo prints it, padded with spaces after "Title:".
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(20000));
  const QString said = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(said.contains(QRegularExpression("Title: +Cartelle Tombola\n")))
      << said.toStdString();
}

// Pages chosen outside the job are refused before anything is written, in
// the language of the messages, which the program sets with the windows'.
TEST_F(Form1Test, PagesOutsideTheJobAreRefusedInTheMessagesLanguage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string pdf = dir.filePath("cartelle.pdf").toStdString();
  std::vector<std::string> said;
  TestForm window(Seeded(9));
  window.print_from_preview = [&pdf, &said](const RecordedJob& job) {
    PrintChoice choice;
    choice.pdf_file = pdf;
    choice.settings.page_ranges = "5-6";
    // The same refusal is asked for twice, once in each language. A call that did not throw would
    // leave `said` one text short, and the comparison below would fail.
    for (const Language language : {Language::kItalian, Language::kEnglish}) {
      SetMessageLanguage(language);
      try {
        SystemPrintPath().Print(job, choice);
      } catch (const RunError& error) {
        said.emplace_back(error.what());
      }
    }
    // The language is shared by the whole program, so it is put back for the tests that follow.
    SetMessageLanguage(Language::kItalian);
  };
  Child<QLineEdit>(window, "Text2")->setText("4");  // two pages
  QTest::mouseClick(Child<QPushButton>(window, "Command1"), Qt::LeftButton);

  EXPECT_EQ(said, (std::vector<std::string>{
                      "Nessuna delle pagine scelte per il file " + pdf +
                          " (5-6) è tra le 2 pagine delle cartelle: scegliere "
                          "pagine da 1 a 2.",
                      "None of the pages chosen for the file " + pdf +
                          " (5-6) is among the 2 pages of tickets: choose "
                          "pages from 1 to 2."}));
  // An empty folder shows that not even an unfinished file was left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
}

// Runs a CUPS command line tool; its exit status, and its output in `out`.
int RunCups(const QString& program, const QStringList& args,
            QString* out = nullptr) {
  // -1 stands for a tool that could not be started, crashed or took more than 20 s, so a caller
  // that compares with 0 treats those like a failing exit status. `out` is left as it was when the
  // tool did not finish.
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(20000)) return -1;
  if (out != nullptr)
    *out = QString::fromLocal8Bit(process.readAllStandardOutput());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A private queue of this test, refusing jobs or paused, removed with the
// jobs it holds at the end.
class PrivateQueue {
 public:
  // `state` is "cupsreject" (refuses every job) or "cupsdisable" (takes
  // jobs and holds them).
  explicit PrivateQueue(const QString& state)
      : name_(QStringLiteral("cartelle-%1-%2")
                  .arg(state)
                  .arg(QCoreApplication::applicationPid())) {
    // "-E" leaves the new queue enabled and accepting jobs, so the command that makes it refuse or
    // pause has to come after. It runs only if the queue was added. The process id in the name
    // keeps two test programs running at once from sharing a queue.
    made_ =
        RunCups("lpadmin", {"-p", name_, "-E", "-v", "cups-pdf:/cartelle", "-P",
                            "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"}) == 0 &&
        RunCups(state, {name_}) == 0;
  }
  // The held jobs are cancelled first, while the queue's name still stands for something. Results
  // are ignored, as the queue may not have been made at all.
  ~PrivateQueue() {
    RunCups("cancel", {"-a", name_});
    RunCups("lpadmin", {"-x", name_});
  }
  bool made() const { return made_; }
  const QString& name() const { return name_; }

 private:
  QString name_;
  bool made_ = false;
};

// Prints a run of four cards from the real preview and print dialog to
// `queue` through the system's print path.
void PrintToQueue(TestForm& window, const QString& queue, bool* listed) {
  // `*listed` tells the caller whether the dialog offered the queue. If it did not, the answer
  // returns early, the dialog is rejected and nothing is printed, so the caller must check it
  // before looking at messages or jobs.
  window.show();
  Child<QLineEdit>(window, "Text2")->setText("4");
  *listed = false;
  OnPrintDialog([&queue, listed](QPrintDialog& dialog) {
    const int entry = PrinterList(dialog)->findText(queue);
    *listed = entry >= 0;
    if (!*listed) return;
    PrinterList(dialog)->setCurrentIndex(entry);
    PressPrint(dialog);
  });
  Child<QPushButton>(window, "Command1")->click();
}

// Tests that need a running CUPS scheduler. Skipping in SetUp() keeps the test's body from
// running, so the bodies need not ask again.
class QueueTest : public Form1Test {
 protected:
  void SetUp() override {
    QString state;
    // Both the exit status and the words are checked, as the tool can answer successfully that the
    // scheduler is not running.
    if (RunCups("lpstat", {"-r"}, &state) != 0 ||
        !state.startsWith("scheduler is running")) {
      GTEST_SKIP() << "No CUPS scheduler runs here: scripts/test starts one "
                      "when it can be root or use sudo.";
    }
  }

  // One line for each job of the queue, finished ones included, so a job that slipped through and
  // was done with at once would be seen too.
  static QString Jobs(const QString& queue) {
    QString jobs;
    EXPECT_EQ(RunCups("lpstat", {"-W", "all", "-o", queue}, &jobs), 0);
    return jobs;
  }
};

// A refusing queue is a failure for the user: a warning that names the printer, no job left in the
// queue, and no dialog or wait cursor left over the window.
TEST_F(QueueTest, RefusingQueueGivesTheMessageAndSendsNothing) {
  PrivateQueue queue("cupsreject");
  if (!queue.made()) GTEST_SKIP() << "Only root may add a CUPS queue.";
  TestForm window(Seeded(5), /*real_preview=*/true);  // the system's path
  bool listed = false;
  PrintToQueue(window, queue.name(), &listed);
  ASSERT_TRUE(listed) << "the print dialog lists "
                      << queue.name().toStdString();

  ASSERT_EQ(window.messages.size(), 1);
  const QString& message = window.messages[0];
  EXPECT_TRUE(message.startsWith("Le cartelle non sono state stampate"))
      << message.toStdString();
  EXPECT_TRUE(message.contains("La stampante " + queue.name()))
      << message.toStdString();
  EXPECT_TRUE(message.contains("Controllare la stampante"));
  EXPECT_EQ(Jobs(queue.name()), "") << "the refusing queue holds a job";
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A paused queue does take the job, so this is no warning: the user gets an information message
// that the printer is paused, and the job stays in the queue.
TEST_F(QueueTest, PausedQueueKeepsTheJobAndSaysSo) {
  PrivateQueue queue("cupsdisable");
  if (!queue.made()) GTEST_SKIP() << "Only root may add a CUPS queue.";
  TestForm window(Seeded(5), /*real_preview=*/true);
  bool listed = false;
  PrintToQueue(window, queue.name(), &listed);
  ASSERT_TRUE(listed) << "the print dialog lists "
                      << queue.name().toStdString();

  EXPECT_TRUE(window.messages.empty())
      << window.messages.join('\n').toStdString();
  ASSERT_EQ(window.informations.size(), 1);
  EXPECT_TRUE(window.informations[0].contains("stampante " + queue.name() +
                                              ", che però è in pausa"))
      << window.informations[0].toStdString();
  EXPECT_EQ(Jobs(queue.name()).count('\n'), 1) << "the queue holds the job";
}

// The files of the queue that scripts/test sets up: cups-pdf writes each job
// it prints there.
constexpr char kTestQueue[] = "cartelle-pdf";
constexpr char kTestQueueFolder[] = "/var/spool/cartelle-pdf/root";

// Full paths of the PDF files directly in `folder`; an empty list if the folder does not exist.
QStringList PdfFilesOf(const QString& folder) {
  QStringList files;
  for (const QString& name : QDir(folder).entryList({"*.pdf"}, QDir::Files)) {
    files << QDir(folder).filePath(name);
  }
  return files;
}

// Follows a page range through the real dialog, the system's print path and the test queue to the
// file that the queue writes. That file's name is not known beforehand, so it is recognised by a
// header unique to this test program.
TEST_F(QueueTest, PagesChosenInTheDialogArePrintedWhereTheyStand) {
  if (getuid() != 0 || RunCups("lpstat", {"-p", kTestQueue}) != 0) {
    GTEST_SKIP() << "CUPS has no queue " << kTestQueue
                 << ": scripts/test adds it as root.";
  }
  // Taken before the click, so files left by earlier jobs can be passed over in the search.
  const QStringList before = PdfFilesOf(kTestQueueFolder);
  // Letters only, and no "f": the driver chain sets "fi" as a ligature.
  QString mark;
  // Turns each digit of the process id into the letter at that place: 4210 becomes "ecba".
  // Different ids give different headers.
  for (QChar digit : QString::number(QCoreApplication::applicationPid())) {
    mark += QChar("abcdeghjkm"[digit.digitValue()]);
  }
  const QString header = "Tombola dal dialogo " + mark;
  TestForm window(Seeded(8), /*real_preview=*/true);
  window.show();
  Child<QLineEdit>(window, "Text2")->setText("7");  // three pages
  Child<QLineEdit>(window, "Text1")->setText(header);
  bool listed = false;
  OnPrintDialog([&listed](QPrintDialog& dialog) {
    const int entry = PrinterList(dialog)->findText(kTestQueue);
    listed = entry >= 0;
    if (!listed) return;
    PrinterList(dialog)->setCurrentIndex(entry);
    dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
    dialog.findChild<QSpinBox*>("from")->setValue(2);
    dialog.findChild<QSpinBox*>("to")->setValue(3);
    auto* pdfa = dialog.findChild<QCheckBox*>("pdfa");
    ASSERT_NE(pdfa, nullptr);
    EXPECT_EQ(pdfa->text(), "PDF/A per la tipografia");
    EXPECT_FALSE(pdfa->isChecked());
    pdfa->setChecked(true);
    PressPrint(dialog);
  });
  Child<QPushButton>(window, "Command1")->click();
  ASSERT_TRUE(listed);
  ASSERT_TRUE(window.messages.empty())
      << window.messages.join('\n').toStdString();

  // The file of this job is the new one whose first card has the header.
  std::vector<pdf_test::PdfPage> printed;
  QString printed_file;
  // The queue writes its file after the click has returned, so the folder is polled for up to 60
  // s. The steady clock keeps a change of the system's time from stretching or cutting the wait.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (printed_file.isEmpty() &&
         std::chrono::steady_clock::now() < deadline) {
    for (const QString& file : PdfFilesOf(kTestQueueFolder)) {
      if (before.contains(file)) continue;
      std::vector<pdf_test::PdfPage> pages;
      try {
        pages = pdf_test::ReadPdfText(file.toStdString());
      } catch (const std::runtime_error&) {
        continue;  // still being written
      }
      // A file may be read with no pages, so that is checked before the first page is used; it
      // then counts as a file without cards.
      const auto cards = pages.empty() ? std::vector<pdf_test::PrintedCard>()
                                       : pdf_test::CardsOnPage(pages[0]);
      if (!cards.empty() && cards[0].Header() == header.toStdString()) {
        printed = std::move(pages);
        printed_file = file;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_FALSE(printed_file.isEmpty()) << "no file from the queue in 60 s";
  // Removed once read, so repeated runs do not fill the queue's folder.
  QFile::remove(printed_file);
  // Pages 2 and 3 of the run: three cards, then the seventh. The driver
  // chain renders the texts again, which moves the tops that pdftotext reads
  // by the fonts' own margins; the layout is checked as the batch command's
  // printer test checks it.
  ASSERT_EQ(printed.size(), 2u);
  // Cards 4 to 6 stand on the run's second page and card 7 on its third.
  const size_t cards_per_page[] = {3, 1};
  for (size_t p = 0; p < printed.size(); ++p) {
    const std::vector<pdf_test::PrintedCard> cards =
        pdf_test::CardsOnPage(printed[p]);
    ASSERT_EQ(cards.size(), cards_per_page[p]) << "page " << p + 1;
    for (const pdf_test::PrintedCard& card : cards) {
      pdf_test::ExpectCardLayout(card, -1);
      EXPECT_EQ(card.Header(), header.toStdString());
    }
  }
}

TEST(ItalianTranslationsTest, QtDialogsSpeakItalian) {
  // Installed by the test main, as the program's main does.
  EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print"),
            "Stampa");
  // Looked up in another context than the text above, that of the standard buttons, whose captions
  // Qt keeps apart from its print dialogs.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annulla");
}

// Every text a user sees in `dialog` now: captions, titles, list entries,
// tab names, column headings, tooltips and the entries of its file lists.
QStringList VisibleTexts(QWidget& dialog) {
  QStringList texts{dialog.windowTitle()};
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    // Asks whether the widget would show if the dialog did. The pages of tabs not in front are
    // hidden, so a caller that wants them must bring each tab to the front and call again.
    if (!widget->isVisibleTo(&dialog)) continue;
    texts << widget->toolTip();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      texts << button->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      texts << label->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      texts << group->title();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // Takes the entries of the closed list too, as the user meets them on opening it.
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
      for (int i = 0; i < header->count(); ++i) {
        texts
            << header->model()->headerData(i, header->orientation()).toString();
      }
    } else if (auto* tree = qobject_cast<QTreeView*>(widget)) {
      const QAbstractItemModel* model = tree->model();
      // Goes through the rows directly under the folder on display, without descending into
      // subfolders.
      for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
          texts
              << model->index(row, column, tree->rootIndex()).data().toString();
        }
      }
    }
  }
  return texts;
}

// The English texts of Qt's print and file dialogs, as a user would meet
// them without a translation.
QStringList EnglishAmong(const QStringList& texts) {
  static const QStringList kEnglish = {"Pages",
                                       "Double Sided Printing",
                                       "Off",
                                       "Long side binding",
                                       "Short side binding",
                                       "Folder",
                                       "Print",
                                       "Printer",
                                       "Cancel",
                                       "Options >>",
                                       "Options <<",
                                       "Copies",
                                       "Collate",
                                       "Reverse",
                                       "Print all",
                                       "Pages from",
                                       "Page Set",
                                       "All Pages",
                                       "Print range",
                                       "Output Settings",
                                       "Duplex Printing",
                                       "Color Mode",
                                       "Properties",
                                       "Output file",
                                       "Location",
                                       "Save",
                                       "Look in",
                                       "File name",
                                       "Files of type",
                                       "Name",
                                       "Size",
                                       "Type",
                                       "Date Modified",
                                       "Drive",
                                       "Advanced"};
  QStringList english;
  for (QString text : texts) {
    // Access marks and a final colon are taken off before the comparison, so "&Copies:" is found
    // as "Copies". The rest must match a whole entry exactly, since a part of an Italian text
    // could look like an English word.
    text.remove('&');
    if (text.endsWith(':')) text.chop(1);
    if (kEnglish.contains(text) || text.startsWith("Specify pages")) {
      english << text;
    }
  }
  return english;
}

// Opens the print dialog and its file dialog, gathers what they show and looks for Qt's English
// texts among it. The translations are installed by main().
TEST(ItalianTranslationsTest, PrintAndFileDialogsShowNoEnglish) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Gives the file dialog one row to show, whose type column is a text that needs translating.
  ASSERT_TRUE(QDir(dir.path()).mkdir("sottocartella"));
  // An empty platform is enough: this test looks at the dialogs and not at which cards were made.
  TestForm window(WindowPlatform{}, /*real_preview=*/true);
  window.show();
  Child<QLineEdit>(window, "Text2")->setText("1");

  QStringList print_texts;
  QStringList file_texts;
  QStringList cut_headings;
  OnPrintDialog([&](QPrintDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text().startsWith("&Opzioni")) button->click();  // expand
    }
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
      // Texts are gathered once for each tab, as the page in front is the one that counts as
      // visible.
      tabs->setCurrentIndex(i);  // the copies page, then the options page
      print_texts << VisibleTexts(dialog);
    }
    // The file dialog of "Stampa su file (PDF)", opened in a folder that
    // holds a folder.
    PrinterList(dialog)->setCurrentIndex(PdfFileEntry(dialog));
    dialog.findChild<QLineEdit*>("filename")
        ->setText(dir.filePath("cartelle.pdf"));
    WhenShown<QFileDialog>([&](QFileDialog& files) {
      auto* tree = files.findChild<QTreeView*>();
      ASSERT_NE(tree, nullptr);
      // The file dialog reads its folder in the background, so the row is waited for; texts taken
      // at once could lack it.
      QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) == 1);
      file_texts = VisibleTexts(files);
      const QHeaderView* header = tree->header();
      for (int i = 0; i + 1 < header->count(); ++i) {
        // A section narrower than its own hint shows its heading cut short. The loop stops before
        // the last column, which is not measured.
        if (header->sectionSize(i) < header->sectionSizeHint(i)) {
          cut_headings
              << header->model()->headerData(i, Qt::Horizontal).toString();
        }
      }
      files.reject();
    });
    auto* browse = dialog.findChild<QToolButton*>("fileBrowser");
    ASSERT_NE(browse, nullptr);
    browse->click();
  });
  Child<QPushButton>(window, "Command1")->click();

  ASSERT_FALSE(print_texts.isEmpty());
  // Shows that the gathering reached the options page. Without it, the search for English could
  // pass on texts that were not collected.
  EXPECT_TRUE(print_texts.contains("Stampa fronte/retro"))
      << "the options page was walked";
  // Joined into one string, so that a failure prints the very words left in English.
  EXPECT_EQ(EnglishAmong(print_texts).join(" | ").toStdString(), "");
  ASSERT_FALSE(file_texts.isEmpty());
  EXPECT_TRUE(file_texts.contains("Cartella")) << "the folder's type";
  EXPECT_EQ(EnglishAmong(file_texts).join(" | ").toStdString(), "");
  EXPECT_EQ(cut_headings.join(" | ").toStdString(), "");
}

}  // namespace
}  // namespace cartelle

// Qt's widgets need an application object, so this main() makes one before the tests run, and it
// lives until they end.
int main(int argc, char* argv[]) {
  // The platform is read when QApplication is built, so it must be set before. A value already in
  // the environment is kept, which allows the tests to run on a real screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // A missing translation is reported and the tests still run; those that look for Italian
  // captions in Qt's dialogs then fail, and this line says why.
  if (!cartelle::InstallItalianTranslations(app)) {
    qWarning("qtbase_it non trovato: i dialoghi di Qt restano in inglese");
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
