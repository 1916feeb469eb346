// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/night_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cards/register_file.h"
#include "cards/system_sources.h"
#include "common/run_error.h"
#include "support/pdf_reader.h"
#include "support/pdf_register.h"
#include "support/when_shown.h"
#include "tabellone/game_night.h"
#include "tabellone/night_menu.h"
#include "tabellone/tabellone_window.h"

namespace cartelle {
namespace {

using pdf_test::RegisterOfPdf;
using testing_support::WhenShown;

// Returns the bytes of the file as they are, line ends included. A file that cannot be opened
// gives an empty string and no failure here, so tests check existence separately where it matters.
std::string ReadFile(const QString& path) {
  std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A print path that takes every job, or refuses it as a queue would.
class TestPrintPath : public PrintPath {
 public:
  JobState Print(const RecordedJob& job, const PrintChoice& choice) override {
    // Thrown before anything is recorded, so a refused job leaves `jobs` and `choices` as they
    // were.
    if (refuse) throw RunError("la stampante prova rifiuta il lavoro");
    jobs.push_back(job.calls());
    choices.push_back(choice);
    return JobState::kDone;
  }
  bool refuse = false;
  // The drawing commands of each job taken, in order. Two jobs with equal lists draw the same
  // pages, which is how the tests tell whether the same cards were printed. The entry at the same
  // index of `choices` belongs to the same job.
  std::vector<std::vector<PrintCommand>> jobs;
  std::vector<PrintChoice> choices;
};

// The dialog with its own dialogs answered by the test.
class TestDialog : public NightDialog {
 public:
  // Without a print path the dialog writes real PDF files, which the tests that read a PDF back
  // depend on. A path or random source that is passed in is held by pointer, so the tests declare
  // it before the dialog and it outlives it.
  TestDialog(NightBoard board, PrintPath* path = nullptr,
             RandomSource* random = nullptr)
      : NightDialog(std::move(board), path, random) {}

  // The file name that the next SavePdf receives, in place of the user's choice. It must be set
  // before the call.
  QString pdf_answer;
  QString suggested_pdf;
  QStringList messages;
  std::vector<std::vector<PrintCommand>> previews;
  bool real_preview = false;  // Qt's own preview, opened for real
  QStringList questions;      // before a register is replaced
  // One entry for each entry of `questions`: whether the register to be replaced was that of a
  // game in progress.
  std::vector<bool> asked_in_play;
  ReplaceAnswer replace_answer = ReplaceAnswer::kReplace;

  template <typename T>
  T* Field(const char* name) {
    // Looks up a widget by type and object name. A name that does not exist, or belongs to another
    // type, is reported here with the name and gives a null pointer.
    T* widget = findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

 protected:
  QString ChoosePdfFile(const QString& suggested) override {
    suggested_pdf = suggested;
    return pdf_answer;
  }
  void ShowMessage(const QString& message) override { messages << message; }
  ReplaceAnswer AskReplace(const QString& question, bool in_play) override {
    questions << question;
    asked_in_play.push_back(in_play);
    return replace_answer;
  }
  // Records the job before anything is shown, so `previews` fills in the same way with the real
  // preview and without it. The empty result is that of a preview closed without printing.
  std::optional<PrintResult> ShowPreview(const RecordedJob& job) override {
    previews.push_back(job.calls());
    // The qualified call runs the base class's preview; an unqualified one would come back to this
    // override.
    if (real_preview) return NightDialog::ShowPreview(job);
    return std::nullopt;
  }
};

// GoogleTest builds a new fixture for each test, so each has an empty home folder and an empty
// list of opened registers. The environment must be set before a dialog is made, because the
// dialog takes its folder and remembered values from there.
class NightDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    // The documents folder, the settings: the test's own.
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + "/.config"));
    qputenv("XDG_DOCUMENTS_DIR",
            QFile::encodeName(home_.path() + "/Documenti"));
  }

  // The board given to the dialog has one callback, which notes the path of each register the
  // dialog reports as written. It captures the fixture, so the dialog must not outlive the test.
  std::unique_ptr<TestDialog> MakeDialog(PrintPath* path = nullptr,
                                         RandomSource* random = nullptr) {
    return std::make_unique<TestDialog>(
        NightBoard([this](const QString& opened) { opened_ << opened; }), path,
        random);
  }

  QString Path(const QString& name) const { return home_.filePath(name); }

  // Deleted with its contents when the fixture goes.
  QTemporaryDir home_;
  QStringList opened_;
};

TEST_F(NightDialogTest, OpensWithItsDefaultsAndEveryFieldNamedByItsLabel) {
  const QString date = QDate::currentDate().toString("yyyy-MM-dd");
  const QString folder = home_.path() + "/Documents/Tombola/";
  QDir().mkpath(folder);
  // With the plain name and "-2" both taken, the dialog has to propose "-3".
  for (const QString& taken : {QString(".csv"), QString("-2.csv")}) {
    QFile file(folder + "registro-" + date + taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  auto dialog = MakeDialog();
  EXPECT_EQ(dialog->windowTitle(), "Cartelle della serata");
  EXPECT_EQ(dialog->Field<QSpinBox>("series_field")->value(), 20);
  EXPECT_EQ(dialog->Field<QSpinBox>("series_field")->maximum(), 166666);
  EXPECT_EQ(dialog->Field<QSpinBox>("cards_field")->maximum(), 1000000);
  EXPECT_EQ(dialog->Field<QSpinBox>("first_field")->value(), 1);
  EXPECT_EQ(dialog->Field<QLineEdit>("header_field")->text(), "");
  EXPECT_EQ(dialog->Field<QComboBox>("face_field")->currentText(),
            "Times New Roman");
  EXPECT_EQ(dialog->Field<QLineEdit>("size_field")->text(), "24");
  EXPECT_EQ(dialog->Field<QLineEdit>("offset_field")->text(), "170");
  EXPECT_FALSE(dialog->Field<QCheckBox>("cut_lines_check")->isChecked());
  EXPECT_FALSE(dialog->Field<QCheckBox>("loose_check")->isChecked());
  EXPECT_FALSE(dialog->Field<QCheckBox>("append_check")->isChecked());
  EXPECT_EQ(dialog->Field<QLineEdit>("register_field")->text(),
            folder + "registro-" + date + "-3.csv");

  // Each label is its field's accessible name, without its mnemonic.
  QStringList names;
  // Walks the labels that have a buddy, the field their Alt key leads to. A field whose label
  // lacks a buddy is missed here and is then absent from the list of names below.
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (label->buddy() == nullptr) continue;
    EXPECT_EQ(label->buddy()->accessibleName(),
              label->text().remove(QLatin1Char('&')));
    // A screen reader on AT-SPI names a combo box by its text, and reads
    // the label from the field that is typed into.
    if (auto* combo = qobject_cast<QComboBox*>(label->buddy());
        combo != nullptr && combo->lineEdit() != nullptr) {
      EXPECT_EQ(combo->lineEdit()->accessibleName(),
                label->buddy()->accessibleName());
    }
    names << label->buddy()->accessibleName();
  }
  // Sorted, so that the comparison does not depend on the order in which the dialog creates its
  // labels.
  names.sort();
  EXPECT_EQ(names,
            (QStringList{"Carattere", "Cartelle", "Dimensione", "Impaginazione",
                         "Intestazione", "Logo", "Primo numero", "Registro",
                         "Scostamento", "Serie"}));
  EXPECT_EQ(dialog->Field<QComboBox>("layout_field")->currentData(),
            "classica");
  QStringList buttons;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    // Tests find buttons by object name, so each must have one, those made by Qt inside the dialog
    // included.
    EXPECT_FALSE(button->objectName().isEmpty())
        << button->text().toStdString();
    buttons << button->text().remove(QLatin1Char('&'));
  }
  for (const char* text :
       {"Anteprima", "Stampa...", "Salva PDF...", "Chiudi", "Sfoglia...",
        "Cartelle sciolte", "Linee taglio", "Aggiungi al registro"}) {
    EXPECT_TRUE(buttons.contains(QString::fromUtf8(text))) << text;
  }
  // "Cartelle sciolte" trades the serie for plain cards.
  dialog->show();
  // isVisible() is true only when the window itself is shown, hence the show() before these
  // checks.
  EXPECT_TRUE(dialog->Field<QSpinBox>("series_field")->isVisible());
  EXPECT_FALSE(dialog->Field<QSpinBox>("cards_field")->isVisible());
  dialog->Field<QCheckBox>("loose_check")->setChecked(true);
  EXPECT_FALSE(dialog->Field<QSpinBox>("series_field")->isVisible());
  EXPECT_TRUE(dialog->Field<QSpinBox>("cards_field")->isVisible());
}

// The preview, every PDF and every print show the one set of cards drawn
// for the fields as they stand; the register of exactly those cards is
// written with the first output.
TEST_F(NightDialogTest, OneSetOfCardsForThePreviewThePdfAndTheRegister) {
  // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
  // dialog.
  TestPrintPath path;
  auto dialog = MakeDialog(&path);
  dialog->Field<QSpinBox>("series_field")->setValue(2);
  dialog->Field<QSpinBox>("first_field")->setValue(41);
  dialog->Field<QLineEdit>("header_field")->setText("Tombolata");
  const QString register_path = Path("registro.csv");
  dialog->Field<QLineEdit>("register_field")->setText(register_path);

  dialog->Preview();
  ASSERT_EQ(dialog->previews.size(), 1u);
  // A preview draws the cards but commits nothing: neither the register nor the board's callback
  // is touched until the first output.
  EXPECT_FALSE(QFile::exists(register_path)) << "written by a preview alone";
  EXPECT_TRUE(opened_.isEmpty());

  dialog->pdf_answer = Path("cartelle.pdf");
  dialog->SavePdf();
  EXPECT_TRUE(dialog->messages.isEmpty())
      << dialog->messages.join("\n").toStdString();
  ASSERT_EQ(path.jobs.size(), 1u);
  // Comparing inside EXPECT_TRUE keeps a failure to one short message, where EXPECT_EQ would print
  // two long lists of commands.
  EXPECT_TRUE(path.jobs[0] == dialog->previews[0]) << "not the previewed cards";
  EXPECT_EQ(path.choices[0].pdf_file,
            QFile::encodeName(Path("cartelle.pdf")).toStdString());
  // The name proposed for the PDF is that of the register with the other extension, in the same
  // folder.
  EXPECT_EQ(dialog->suggested_pdf, Path("registro.pdf"));
  EXPECT_EQ(opened_, QStringList{register_path});
  const std::string written = ReadFile(register_path);
  // Two serie of six cards each.
  ASSERT_EQ(dialog->cards().size(), 12u);
  // The first 46 characters are the header line, 39 characters and its "\r\n", and then "41,1,":
  // the first card has the number typed in "Primo numero" and belongs to serie 1.
  EXPECT_EQ(written.substr(0, 46),
            "cartella,serie,codice,riga1,riga2,riga3\r\n41,1,");

  // Again: copies of the same cards, the register left as it is; now as
  // PDF/A, for the print shop.
  EXPECT_FALSE(path.choices[0].pdfa);
  dialog->Field<QCheckBox>("pdfa_check")->setChecked(true);
  // No field that decides the cards has changed, so neither call draws again.
  dialog->Preview();
  dialog->SavePdf();
  ASSERT_EQ(path.jobs.size(), 2u);
  EXPECT_TRUE(path.choices[1].pdfa);
  EXPECT_TRUE(path.jobs[1] == path.jobs[0]);
  EXPECT_TRUE(dialog->previews[1] == dialog->previews[0]);
  EXPECT_EQ(ReadFile(register_path), written);

  // A changed look prints the same cards, their register as written.
  const std::vector<RegisterEntry> cards = dialog->cards();
  // The header and the layout change the drawing and not the cards, so the job differs from the
  // first while cards() stays equal and the register is not written a second time.
  dialog->Field<QLineEdit>("header_field")->setText("Tombolata di Natale");
  auto* layout = dialog->Field<QComboBox>("layout_field");
  // The entry is found by the key stored with it, not by the text shown to the user.
  layout->setCurrentIndex(layout->findData("serie-a4"));
  dialog->SavePdf();
  ASSERT_EQ(path.jobs.size(), 3u);
  EXPECT_FALSE(path.jobs[2] == path.jobs[0]);
  EXPECT_TRUE(dialog->cards() == cards);
  EXPECT_EQ(ReadFile(register_path), written);
  EXPECT_EQ(opened_, QStringList{register_path});

  // A changed count draws new cards, with a register of their own on the
  // next free name.
  dialog->Field<QSpinBox>("series_field")->setValue(3);
  EXPECT_EQ(dialog->Field<QLineEdit>("register_field")->text(),
            Path("registro-2.csv"));
  dialog->SavePdf();
  ASSERT_EQ(path.jobs.size(), 4u);
  EXPECT_EQ(ReadFile(register_path), written);
  // Three serie of six cards; the result label below gives the same count.
  EXPECT_EQ(dialog->cards().size(), 18u);
  EXPECT_EQ(opened_, (QStringList{register_path, Path("registro-2.csv")}));
  EXPECT_EQ(dialog->Field<QLabel>("result_label")->text(),
            "Salvato: cartelle.pdf (18 cartelle)");
}

// The default register's folder, Documents/Tombola, is made when the first
// register goes there.
TEST_F(NightDialogTest, TheFirstRegisterMakesTheNightsFolder) {
  auto dialog = MakeDialog();
  dialog->Field<QSpinBox>("series_field")->setValue(1);
  const QString register_path =
      dialog->Field<QLineEdit>("register_field")->text();
  ASSERT_TRUE(register_path.startsWith(home_.path() + "/Documents/Tombola/"));
  // Opening the dialog and proposing a name there must not create the folder; only the save does.
  ASSERT_FALSE(QFileInfo::exists(home_.path() + "/Documents/Tombola"));
  dialog->pdf_answer = Path("cartelle.pdf");
  dialog->SavePdf();
  ASSERT_TRUE(dialog->messages.isEmpty())
      << dialog->messages.join("\n").toStdString();
  // RegisterOfPdf rebuilds the register's text from the printed cards, so the equality covers each
  // number on each card, as well as the serials and the line ends.
  EXPECT_EQ(RegisterOfPdf(Path("cartelle.pdf").toStdString()),
            ReadFile(register_path));
  EXPECT_EQ(opened_, QStringList{register_path});
}

// Read back from the PDF itself: the register holds the printed cards, card
// for card, numbered and in serie; a second batch goes on from it.
TEST_F(NightDialogTest, PdfAndRegisterAgreeAndASecondBatchIsAdded) {
  auto dialog = MakeDialog();
  dialog->Field<QSpinBox>("series_field")->setValue(3);
  const QString register_path = Path("registro.csv");
  dialog->Field<QLineEdit>("register_field")->setText(register_path);
  dialog->pdf_answer = Path("prima.pdf");
  dialog->SavePdf();
  ASSERT_TRUE(dialog->messages.isEmpty())
      << dialog->messages.join("\n").toStdString();
  const std::string first = ReadFile(register_path);
  EXPECT_EQ(RegisterOfPdf(Path("prima.pdf").toStdString()), first);

  dialog->Field<QSpinBox>("series_field")->setValue(1);
  // Adding takes the next free serial from the register at once: 3 serie make 18 cards, so "Primo
  // numero" becomes 19 before anything is saved.
  dialog->Field<QCheckBox>("append_check")->setChecked(true);
  EXPECT_EQ(dialog->Field<QSpinBox>("first_field")->value(), 19);
  dialog->pdf_answer = Path("seconda.pdf");
  dialog->SavePdf();
  ASSERT_TRUE(dialog->messages.isEmpty())
      << dialog->messages.join("\n").toStdString();
  const std::string both = ReadFile(register_path);
  // The earlier text must stay byte for byte at the start of the file; what follows it is the
  // second batch.
  ASSERT_EQ(both.substr(0, first.size()), first);
  const std::string added = RegisterOfPdf(Path("seconda.pdf").toStdString());
  // The register rebuilt from the second PDF has a header line of its own, while the added part
  // has none, so the text is compared from after the first line end.
  EXPECT_EQ(both.substr(first.size()), added.substr(added.find('\n') + 1));
  // Card 19 is in serie 4: the serie go on from the register's last one, as the serials do.
  EXPECT_EQ(both.substr(first.size(), 5), "19,4,");
  // The register is reported after an addition too, so the same path appears twice.
  EXPECT_EQ(opened_, (QStringList{register_path, register_path}));

  // On the layout of a serie to a sheet, the same run fills one page a
  // serie.
  auto* layout = dialog->Field<QComboBox>("layout_field");
  layout->setCurrentIndex(layout->findData("serie-a4"));
  // findData gives -1 for an unknown key, and the box would then have no entry selected; the check
  // stops the test there.
  ASSERT_GE(layout->currentIndex(), 0);
  // Switched off before the new name is typed, since adding requires a register that already
  // exists.
  dialog->Field<QCheckBox>("append_check")->setChecked(false);
  dialog->Field<QSpinBox>("series_field")->setValue(2);
  dialog->Field<QLineEdit>("register_field")->setText(Path("altro.csv"));
  dialog->pdf_answer = Path("sei.pdf");
  dialog->SavePdf();
  ASSERT_TRUE(dialog->messages.isEmpty());
  // ReadPdfText gives one entry a page, and two serie at one page each make two.
  EXPECT_EQ(pdf_test::ReadPdfText(Path("sei.pdf").toStdString()).size(), 2u);

  // With a logo, every header carries the image, and the cards stay the
  // register's.
  layout->setCurrentIndex(layout->findData("classica"));
  dialog->Field<QLineEdit>("logo_field")
      ->setText(CARTELLE_DATA_DIR "/cartelle-tombola.svg");
  dialog->Field<QLineEdit>("register_field")->setText(Path("logo.csv"));
  dialog->pdf_answer = Path("logo.pdf");
  dialog->SavePdf();
  ASSERT_TRUE(dialog->messages.isEmpty())
      << dialog->messages.join("\n").toStdString();
  // A PDF keeps the dictionary of an image as plain text even when the image data is compressed,
  // so a search of the raw bytes finds it.
  EXPECT_NE(ReadFile(Path("logo.pdf")).find("/Subtype /Image"),
            std::string::npos);
  EXPECT_EQ(RegisterOfPdf(Path("logo.pdf").toStdString()),
            ReadFile(Path("logo.csv")));
}

// Each refusal is one message naming the field to correct; nothing is
// written and the fields keep what was typed.
TEST_F(NightDialogTest, ErrorsNameTheFieldAndWriteNothing) {
  // `set` puts one thing wrong in a dialog that is otherwise ready to save, so the message can
  // only come from that one fault.
  struct Case {
    const char* name;
    std::function<void(TestDialog&, TestPrintPath&)> set;
    const char* field;  // named in the message, "" for the printer
  };
  const std::vector<Case> cases = {
      {"register in a missing folder",
       [this](TestDialog& d, TestPrintPath&) {
         d.Field<QLineEdit>("register_field")->setText(Path("manca/r.csv"));
       },
       "«Registro»"},
      {"register that is a folder",
       [this](TestDialog& d, TestPrintPath&) {
         // The folder is made in the home folder and stays for the cases that follow; the check at
         // the end lists files only, so it does not disturb them.
         QDir().mkpath(Path("cartella"));
         d.Field<QLineEdit>("register_field")->setText(Path("cartella"));
       },
       "«Registro»"},
      {"added to a register that is not there",
       [](TestDialog& d, TestPrintPath&) {
         d.Field<QCheckBox>("append_check")->setChecked(true);
       },
       "«Registro»"},
      {"a size too large",
       [](TestDialog& d, TestPrintPath&) {
         d.Field<QLineEdit>("size_field")->setText("1e12");
       },
       "«Dimensione»"},
      {"a last serial beyond the largest",
       [](TestDialog& d, TestPrintPath&) {
         // One serie takes six serials, and the last would be 2147483643 + 5 = 2147483648, one
         // more than the largest signed 32-bit number.
         d.Field<QSpinBox>("first_field")->setValue(2147483643);
       },
       "«Primo numero»"},
      {"a PDF on the register's own file",
       [](TestDialog& d, TestPrintPath&) {
         // The PDF is given the register's own path, so writing both would leave only one of them.
         d.pdf_answer = d.Field<QLineEdit>("register_field")->text();
       },
       "«Registro»"},
      {"a logo that is not there",
       [this](TestDialog& d, TestPrintPath&) {
         d.Field<QLineEdit>("logo_field")->setText(Path("manca.png"));
       },
       "«Logo»"},
      {"a logo that would draw a picture of the user's",
       [this](TestDialog& d, TestPrintPath&) {
         // Kept in a folder of its own, because the home folder itself must hold no file when the
         // case ends.
         QDir(home_.path()).mkpath("loghi");
         QFile logo(Path("loghi/curioso.svg"));
         // ASSERT_ returns from this lambda alone; the case would go on without the logo and fail
         // at the checks on its message.
         ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
         logo.write(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" "
             "height=\"2\"><image xlink:href=\"../foto.png\"/></svg>");
         logo.close();
         d.Field<QLineEdit>("logo_field")->setText(logo.fileName());
       },
       "contiene l'immagine \"../foto.png\""},
      {"a printer that refuses",
       [](TestDialog&, TestPrintPath& path) { path.refuse = true; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a new folder for its register and its PDF, so a file left by one cannot hide
    // the fault of another.
    QTemporaryDir folder;
    TestPrintPath path;
    auto dialog = MakeDialog(&path);
    dialog->Field<QSpinBox>("series_field")->setValue(1);
    dialog->Field<QLineEdit>("register_field")
        ->setText(folder.filePath("registro.csv"));
    dialog->Field<QLineEdit>("header_field")->setText("Serata");
    dialog->pdf_answer = folder.filePath("cartelle.pdf");
    // Runs after the ordinary values are in place, so it overrides them and not the other way
    // round.
    c.set(*dialog, path);
    // Taken after `set`, so the comparison at the end covers the wrong value as well: it stays in
    // its field for the user to correct.
    const NightRequest before = dialog->Request();
    dialog->SavePdf();
    ASSERT_EQ(dialog->messages.size(), 1);
    const QString message = dialog->messages[0];
    if (*c.field != '\0') {
      EXPECT_TRUE(message.contains(QString::fromUtf8(c.field)))
          << message.toStdString();
    } else {
      EXPECT_TRUE(message.contains("rifiuta")) << message.toStdString();
    }
    // Both folders are then listed to confirm what the message says. `opened_` is shared by all
    // the cases, so it has to stay empty through the whole loop.
    EXPECT_TRUE(message.contains("Nulla è stato scritto"));
    EXPECT_TRUE(path.jobs.empty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(dialog->Request() == before) << "the fields changed";
  }
}

// A register that exists is replaced only when the user says so: the
// question names it and its cards, and for the game in progress says what
// is lost; a new name, or adding to it, keeps it as it was.
TEST_F(NightDialogTest, AnExistingRegisterIsReplacedOnlyWhenTheUserSaysSo) {
  const QString register_path = Path("registro.csv");
  {
    auto first = MakeDialog();
    first->Field<QSpinBox>("series_field")->setValue(1);
    first->Field<QLineEdit>("register_field")->setText(register_path);
    first->pdf_answer = Path("prima.pdf");
    first->SavePdf();
    ASSERT_TRUE(first->questions.isEmpty()) << "nothing was there";
  }
  const std::string written = ReadFile(register_path);
  // A board with a game in progress: the register in play is the one about to be replaced, and
  // four numbers have been drawn.
  NightBoard board;
  std::vector<std::pair<int64_t, int64_t>> added;
  board.register_written = [this](const QString& path) { opened_ << path; };
  board.register_in_play = [&register_path] { return register_path; };
  board.draws_in_play = [] { return 4; };
  board.cards_added = [&added](int64_t first, int64_t last) {
    added.emplace_back(first, last);
  };
  // The dialog takes its board by value, so changing `board` further down has no effect on this
  // dialog.
  TestDialog dialog(board);
  dialog.Field<QSpinBox>("series_field")->setValue(2);
  dialog.Field<QLineEdit>("register_field")->setText(register_path);
  dialog.Field<QCheckBox>("append_check")->setChecked(false);
  dialog.pdf_answer = Path("seconda.pdf");

  // Keeping the register is the user's choice and no error: the question is asked, nothing is
  // written and no message follows.
  dialog.replace_answer = NightDialog::ReplaceAnswer::kKeep;
  dialog.SavePdf();
  ASSERT_EQ(dialog.questions.size(), 1);
  EXPECT_TRUE(dialog.asked_in_play[0]);
  // The question must give the file's name, the six cards it holds now, not the twelve about to be
  // written, and the four numbers drawn.
  for (const char* part :
       {"«registro.csv»", "6 cartelle", "4 numeri", "partita", "premi"}) {
    EXPECT_TRUE(dialog.questions[0].contains(QString::fromUtf8(part)))
        << part << " in " << dialog.questions[0].toStdString();
  }
  EXPECT_EQ(ReadFile(register_path), written);
  EXPECT_FALSE(QFile::exists(Path("seconda.pdf")));
  EXPECT_TRUE(dialog.messages.isEmpty());

  // A new name: the same cards, on the next free name.
  const std::vector<RegisterEntry> cards = dialog.cards();
  dialog.replace_answer = NightDialog::ReplaceAnswer::kNewName;
  dialog.SavePdf();
  EXPECT_EQ(dialog.questions.size(), 2);
  EXPECT_TRUE(dialog.cards() == cards);
  EXPECT_EQ(ReadFile(register_path), written);
  EXPECT_EQ(RegisterOfPdf(Path("seconda.pdf").toStdString()),
            ReadFile(Path("registro-2.csv")));
  EXPECT_EQ(opened_.last(), Path("registro-2.csv"));

  // Adding to it: the register in play, the serials after its last, and
  // the new cards told to the board for its list of sold cards.
  dialog.Field<QSpinBox>("series_field")->setValue(1);
  dialog.Field<QLineEdit>("register_field")->setText(register_path);
  // This answer only prepares the fields: "Aggiungi al registro" is set and the first serial
  // becomes 7. The file stays as it was until the user saves again.
  dialog.replace_answer = NightDialog::ReplaceAnswer::kAppend;
  dialog.SavePdf();
  EXPECT_EQ(dialog.questions.size(), 3);
  EXPECT_TRUE(dialog.Field<QCheckBox>("append_check")->isChecked());
  EXPECT_EQ(dialog.Field<QLineEdit>("register_field")->text(), register_path);
  EXPECT_EQ(dialog.Field<QSpinBox>("first_field")->value(), 7);
  EXPECT_EQ(ReadFile(register_path), written);
  // The second save does the adding, and asks nothing because nothing is lost.
  dialog.pdf_answer = Path("terza.pdf");
  dialog.SavePdf();
  EXPECT_EQ(dialog.questions.size(), 3) << "adding replaces nothing";
  ASSERT_TRUE(dialog.messages.isEmpty())
      << dialog.messages.join("\n").toStdString();
  const std::string both = ReadFile(register_path);
  EXPECT_EQ(both.substr(0, written.size()), written);
  // One report with the first and last serial, both included: six cards after the six already
  // there.
  EXPECT_EQ(added, (std::vector<std::pair<int64_t, int64_t>>{{7, 12}}));

  // Outside the game, the question is plainer, and "yes" replaces.
  board.draws_in_play = [] { return 0; };
  // `replace_answer` keeps its default, kReplace, so this dialog does overwrite the register.
  TestDialog calm(board);
  calm.Field<QSpinBox>("series_field")->setValue(1);
  calm.Field<QCheckBox>("append_check")->setChecked(false);
  calm.Field<QLineEdit>("register_field")->setText(register_path);
  calm.pdf_answer = Path("quarta.pdf");
  calm.SavePdf();
  ASSERT_EQ(calm.questions.size(), 1);
  EXPECT_FALSE(calm.asked_in_play[0]);
  // Twelve by now: the six first written and the six added.
  EXPECT_TRUE(calm.questions[0].contains("12 cartelle"))
      << calm.questions[0].toStdString();
  // The register holds the new cards alone, as read from the PDF; none of the twelve is left.
  EXPECT_EQ(RegisterOfPdf(Path("quarta.pdf").toStdString()),
            ReadFile(register_path));
}

// The keyboard and the fields: every Alt key once, a stray Space never
// blanks a number, each font family once, "Aggiungi al registro" opens an
// existing register and a path typed in updates "Primo numero".
TEST_F(NightDialogTest, KeysFieldsAndTheRegisterToAddTo) {
  auto dialog = MakeDialog();
  // Collects under each letter the texts that claim it, so that a clash is reported with its
  // owners.
  std::map<QChar, QStringList> keys;
  for (QWidget* widget : dialog->findChildren<QWidget*>()) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
    }
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    // The letter after the ampersand is the key; an ampersand at the end of a text names none.
    // Lower case makes "&S" and "&s" the same key, as they are to the user.
    if (amp >= 0 && amp + 1 < text.size()) {
      keys[text[amp + 1].toLower()] << text;
    }
  }
  // Without a lower bound, a dialog whose texts had lost their mnemonics would pass the loop
  // below.
  EXPECT_GE(keys.size(), 15u);
  for (const auto& [key, owners] : keys) {
    EXPECT_EQ(owners.size(), 1) << "Alt+" << QString(key).toStdString() << ": "
                                << owners.join(", ").toStdString();
  }

  auto* offset = dialog->Field<QLineEdit>("offset_field");
  dialog->show();
  offset->setFocus();
  // With the whole text selected, an accepted Space would replace "170" by a blank, so the field
  // has to refuse the key.
  offset->selectAll();
  QTest::keyClick(offset, Qt::Key_Space);
  EXPECT_EQ(offset->text(), "170");

  QStringList faces;
  auto* face = dialog->Field<QComboBox>("face_field");
  for (int i = 0; i < face->count(); ++i) faces << face->itemText(i);
  // removeDuplicates() returns how many entries it removed, so 0 means that each family is listed
  // once.
  EXPECT_EQ(faces.removeDuplicates(), 0);
  // Qt adds the foundry in brackets to a family that several foundries supply, as in "Name
  // [Foundry]"; no entry may end that way.
  EXPECT_FALSE(faces.filter(QRegularExpression(R"( \[.*\]$)")).size() > 0);

  // A register without the "codice" column and with an empty serie must still be accepted for
  // adding. Its last card is 40, so the next is 41.
  const std::string line =
      "cartella,serie,riga1,riga2,riga3\r\n"
      "40,,1 10 20 30 40,2 11 21 31 41,3 12 22 32 42\r\n";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the dialog reads it.
  std::ofstream(QFile::encodeName(Path("vecchio.csv")).toStdString()) << line;
  dialog->Field<QCheckBox>("append_check")->setChecked(true);
  dialog->Field<QLineEdit>("register_field")->setText(Path("vecchio.csv"));
  EXPECT_EQ(dialog->Field<QSpinBox>("first_field")->value(), 41);
  // Starts as the other mode, so the check at the end also fails when no file dialog appears.
  QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
  // Prepared before the click, because the click does not return until the file dialog is closed.
  WhenShown<QFileDialog>([&mode](QFileDialog& chooser) {
    mode = chooser.acceptMode();
    chooser.reject();
  });
  dialog->findChild<QPushButton*>("browse_button")->click();
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
}

// The dialog's values come back at the next start; the register comes back
// only to be added to, so that a new night never overwrites the last one's.
TEST_F(NightDialogTest, RemembersItsLastValues) {
  const QString register_path = Path("registro.csv");
  {
    auto dialog = MakeDialog();
    dialog->Field<QSpinBox>("series_field")->setValue(7);
    dialog->Field<QLineEdit>("header_field")->setText("Parrocchia");
    dialog->Field<QLineEdit>("size_field")->setText("30");
    dialog->Field<QCheckBox>("cut_lines_check")->setChecked(true);
    auto* layout = dialog->Field<QComboBox>("layout_field");
    layout->setCurrentIndex(layout->findData("a5"));
    dialog->Field<QLineEdit>("logo_field")->setText(Path("logo.png"));
    dialog->Field<QLineEdit>("register_field")->setText(register_path);
    // Leaving through reject(), as Esc does, must keep the values too: the next dialog finds them.
    dialog->reject();
  }
  {
    auto dialog = MakeDialog();
    EXPECT_EQ(dialog->Field<QSpinBox>("series_field")->value(), 7);
    EXPECT_EQ(dialog->Field<QComboBox>("layout_field")->currentData(), "a5");
    EXPECT_EQ(dialog->Field<QLineEdit>("logo_field")->text(), Path("logo.png"));
    // This logo was never created, and a save would be refused because of it.
    dialog->Field<QLineEdit>("logo_field")->clear();
    EXPECT_EQ(dialog->Field<QLineEdit>("header_field")->text(), "Parrocchia");
    EXPECT_EQ(dialog->Field<QLineEdit>("size_field")->text(), "30");
    EXPECT_TRUE(dialog->Field<QCheckBox>("cut_lines_check")->isChecked());
    EXPECT_EQ(NightDialog::LastHeader(), "Parrocchia");
    // "Aggiungi al registro" was off when the first dialog closed, so its register is not proposed
    // again.
    EXPECT_NE(dialog->Field<QLineEdit>("register_field")->text(),
              register_path);
    dialog->Field<QLineEdit>("register_field")->setText(register_path);
    dialog->pdf_answer = Path("c.pdf");
    // The seven remembered serie give 42 cards.
    dialog->SavePdf();
    ASSERT_TRUE(dialog->messages.isEmpty());
    // Switched on after the save, so that it is the state in which the dialog closes and the
    // register is remembered.
    dialog->Field<QCheckBox>("append_check")->setChecked(true);
    dialog->reject();
  }
  auto dialog = MakeDialog();
  EXPECT_EQ(dialog->Field<QLineEdit>("register_field")->text(), register_path);
  EXPECT_TRUE(dialog->Field<QCheckBox>("append_check")->isChecked());
  // 42 cards in the register, so the next is 43: the file is read again at the start and the
  // number is not merely remembered.
  EXPECT_EQ(dialog->Field<QSpinBox>("first_field")->value(), 43);
}

// The system's draw, each number taking a while: a run of a few hundred
// cards lasts seconds.
class SlowRandom : public RandomSource {
 public:
  float NextRandom() override {
    // The wait makes the run long enough for the progress dialog to appear; the numbers themselves
    // are still those of the process's source.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return ProcessRandom().NextRandom();
  }
};

TEST_F(NightDialogTest, ALongPreparationShowsItsProgressAndAnnullaDropsIt) {
  // Both outlive the dialog, which holds pointers to them.
  SlowRandom slow;
  TestPrintPath path;
  auto dialog = MakeDialog(&path, &slow);
  dialog->show();
  dialog->Field<QCheckBox>("loose_check")->setChecked(true);
  dialog->Field<QSpinBox>("cards_field")->setValue(400);
  dialog->Field<QLineEdit>("register_field")->setText(Path("registro.csv"));
  dialog->pdf_answer = Path("cartelle.pdf");
  // Shows that the callback ran; without it, a run with no progress dialog could be mistaken for a
  // cancelled one.
  bool answered = false;
  WhenShown<QProgressDialog>([&answered](QProgressDialog& progress) {
    answered = true;
    // One step a card, so the maximum is the number of cards asked for.
    EXPECT_EQ(progress.maximum(), 400);
    // A modal progress dialog keeps the user from changing the fields while the cards are being
    // drawn.
    EXPECT_NE(progress.windowModality(), Qt::NonModal);
    auto* cancel = progress.findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Annulla");
    cancel->click();
  });
  // Returns only when the preparation has ended, here through the click on "Annulla".
  dialog->SavePdf();
  EXPECT_TRUE(answered);
  // The wait cursor has to be taken back on the cancelled path as well, or it would stay over the
  // whole application.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The cards drawn before the click are dropped, not kept as a shorter set. Cancelling is no
  // error, so no message follows.
  EXPECT_TRUE(dialog->cards().empty());
  EXPECT_TRUE(path.jobs.empty());
  EXPECT_TRUE(dialog->messages.isEmpty());
  // The cards are drawn before the file is asked for, so a cancelled run never reaches that
  // question.
  EXPECT_EQ(dialog->suggested_pdf, "") << "the file was asked for";
  EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files), QStringList());
}

// Printing from the preview's own print button prints the previewed cards
// and writes their register; closing the preview writes nothing.
TEST_F(NightDialogTest, PrintingFromThePreviewCommitsTheRegister) {
  TestPrintPath path;
  auto dialog = MakeDialog(&path);
  dialog->real_preview = true;
  dialog->show();
  dialog->Field<QSpinBox>("series_field")->setValue(1);
  const QString register_path = Path("registro.csv");
  dialog->Field<QLineEdit>("register_field")->setText(register_path);

  // The first preview is closed without printing; the second, below, prints the cards already
  // drawn.
  WhenShown<QPrintPreviewDialog>(
      [](QPrintPreviewDialog& preview) { preview.reject(); });
  dialog->Preview();
  EXPECT_FALSE(QFile::exists(register_path));
  EXPECT_TRUE(path.jobs.empty());

  WhenShown<QPrintPreviewDialog>([](QPrintPreviewDialog& preview) {
    // Set up before the print action runs, since the print dialog opens inside trigger() and holds
    // it until it is answered.
    WhenShown<QPrintDialog>([](QPrintDialog& print) { print.accept(); });
    auto* print = preview.findChild<QAction*>("print");
    ASSERT_NE(print, nullptr);
    print->trigger();
  });
  dialog->Preview();
  ASSERT_EQ(path.jobs.size(), 1u);
  // The list has an entry for each preview. The second equals the first, so closing the preview
  // did not cause a new draw, and the printed job is that same one.
  EXPECT_TRUE(path.jobs[0] == dialog->previews[1]);
  EXPECT_TRUE(dialog->previews[1] == dialog->previews[0]);
  EXPECT_TRUE(QFile::exists(register_path));
  EXPECT_EQ(opened_, QStringList{register_path});
  EXPECT_TRUE(dialog->messages.isEmpty())
      << dialog->messages.join("\n").toStdString();
}

// "Stampa tabellone e numeri..." shows the board and the tokens, two pages,
// in the same preview as the cards.
TEST_F(NightDialogTest, TheBoardAndItsTokensGoThroughThePreview) {
  GameNight night(NightSurroundings{nullptr, Path("p.json").toStdString()});
  TabelloneWindow window(night);
  window.show();
  // Stays -1 when no preview opens, which the check on the pages then reports.
  int pages = -1;
  QString title;
  // Captures by reference are valid here: the callback runs inside trigger() below, while these
  // variables still exist.
  WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
    title = preview.windowTitle();
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    pages = widget->pageCount();
    EXPECT_NE(preview.findChild<QAction*>("print"), nullptr);
    preview.reject();
  });
  auto* action = window.findChild<QAction*>("print_board_action");
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_EQ(pages, 2);
  EXPECT_TRUE(title.contains("Tabellone e numeri")) << title.toStdString();
}

// The printer chosen in one print dialog of the night is the one the next
// offers, whichever window asks: the night's previews share their choice.
TEST_F(NightDialogTest, ThePrinterChosenLastIsOfferedNext) {
  SystemPrintPath path;
  // Both previews work on this one variable, so what the first stores the second finds. It is
  // declared before them and outlives them.
  std::optional<PrintChoice> last;
  JobPreview cards(path);
  JobPreview board(path);
  cards.share_last_choice(last);
  board.share_last_choice(last);
  const QString pdf = Path("scelta.pdf");
  WhenShown<QPrintDialog>([&pdf](QPrintDialog& print) {
    auto* printers = print.findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    // The entry's text is translated by Qt, so the test looks it up through the same translation
    // instead of a fixed string.
    printers->setCurrentIndex(printers->findText(
        QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")));
    print.findChild<QLineEdit*>("filename")->setText(pdf);
    print.accept();
  });
  // An accepted dialog gives a result, which counts as true, and stores the choice of the PDF
  // printer and its file.
  ASSERT_TRUE(cards.Ask(1, ClassicLayout().paper, nullptr, "Cartelle"));
  QString offered;
  WhenShown<QPrintDialog>([&offered](QPrintDialog& print) {
    // Read before the user could change anything, so it is the value the dialog was opened with.
    offered = print.printer()->outputFileName();
    print.reject();
  });
  // The rejected dialog gives no result, but what it offered came from the other preview's choice.
  EXPECT_FALSE(board.Ask(2, ClassicLayout().paper, nullptr, "Tabellone"));
  EXPECT_EQ(offered, pdf);
}

// Printed from that preview to a file, through the system's print path, the
// PDF says that it holds the board, not cards.
TEST_F(NightDialogTest, TheBoardPrintedToAFileIsTitledAsTheBoard) {
  GameNight night(NightSurroundings{nullptr, Path("p.json").toStdString()});
  TabelloneWindow window(night);
  window.show();
  const QString pdf = Path("tabellone.pdf");
  // Two dialogs, one inside the other: the preview's callback prepares the answer to the print
  // dialog and then triggers the action that opens it.
  WhenShown<QPrintPreviewDialog>([&pdf](QPrintPreviewDialog& preview) {
    WhenShown<QPrintDialog>([&pdf](QPrintDialog& print) {
      auto* printers = print.findChild<QComboBox*>("printers");
      ASSERT_NE(printers, nullptr);
      printers->setCurrentIndex(printers->findText(
          QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")));
      print.findChild<QLineEdit*>("filename")->setText(pdf);
      print.accept();
    });
    auto* action = preview.findChild<QAction*>("print");
    ASSERT_NE(action, nullptr);
    action->trigger();
    // Should the print dialog not open, the test fails instead of waiting.
    QTimer::singleShot(10000, &preview, [&preview] { preview.reject(); });
  });
  // Blocks until the preview has closed, so the file can be looked for on the next line.
  window.findChild<QAction*>("print_board_action")->trigger();
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess info;
  // The title is read by an external program, pdfinfo, which has to be installed; when it cannot
  // start, waitForFinished returns false and the test stops there.
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(20000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  // pdfinfo pads its labels with spaces, hence the "+" after the one in the pattern. The line end
  // excludes a longer title.
  EXPECT_TRUE(out.contains(QRegularExpression("Title: +Tabellone Tombola\n")))
      << out.toStdString();
}

// More cards than the preview holds: no preview, but the PDF streams them,
// with their register, and a second PDF prints the same cards again.
TEST_F(NightDialogTest, ALargePreparationIsWrittenPageByPageAndKept) {
  auto dialog = MakeDialog();
  // 1667 serie make 10,002 cards, too many for the preview to accept.
  dialog->Field<QSpinBox>("series_field")->setValue(1667);
  const QString register_path = Path("registro.csv");
  dialog->Field<QLineEdit>("register_field")->setText(register_path);
  dialog->Preview();
  ASSERT_EQ(dialog->messages.size(), 1);
  // The refusal names the field to lower and the button that still works for this many.
  EXPECT_TRUE(dialog->messages[0].contains("«Serie»"));
  EXPECT_TRUE(dialog->messages[0].contains("Salva PDF"));
  EXPECT_TRUE(dialog->previews.empty());
  EXPECT_FALSE(QFile::exists(register_path));

  dialog->pdf_answer = Path("prima.pdf");
  dialog->SavePdf();
  // The one message is still that of the preview; the save has added none.
  ASSERT_EQ(dialog->messages.size(), 1)
      << dialog->messages.join("\n").toStdString();
  const std::string written = ReadFile(register_path);
  // One line a card and the header: 6 * 1667 + 1 = 10,003.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 6 * 1667 + 1);
  EXPECT_EQ(RegisterOfPdf(Path("prima.pdf").toStdString()), written);
  EXPECT_EQ(opened_, QStringList{register_path});

  dialog->pdf_answer = Path("copia.pdf");
  dialog->SavePdf();
  // The second save must print the same cards and leave the register alone, although the job is
  // too large for the preview.
  EXPECT_EQ(ReadFile(register_path), written);
  EXPECT_EQ(RegisterOfPdf(Path("copia.pdf").toStdString()), written);
}

// A large preparation saved as a PDF, in a process of its own that the
// test kills: the dialog as the board runs it, in the folder that
// CARTELLE_KILLED_NIGHT names.
constexpr char kKilledNight[] = "CARTELLE_KILLED_NIGHT";
constexpr int kKilledSeries = 1700;  // 10,200 cards: past the preview

// The body of the child process, run by main in place of the tests. It returns 0 when the save
// gave no message; otherwise it writes the messages to the error stream, which the parent passes
// on.
int PrepareTheKilledNight() {
  const QString folder = qEnvironmentVariable(kKilledNight);
  // An empty board: no callback to call and no game in progress.
  TestDialog dialog({});
  dialog.Field<QSpinBox>("series_field")->setValue(kKilledSeries);
  dialog.Field<QLineEdit>("register_field")->setText(folder + "/registro.csv");
  dialog.pdf_answer = folder + "/cartelle.pdf";
  dialog.SavePdf();
  for (const QString& message : dialog.messages) {
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  }
  return dialog.messages.isEmpty() ? 0 : 1;
}

// A kill -9 at any moment of a large preparation leaves the register and
// its PDF as they were or both new, never one without the other, as the
// next preparation finds them once it has begun; and no temporary file
// beside them.
TEST_F(NightDialogTest, AKillAtAnyMomentLeavesTheOldPairOrTheNew) {
  const QString folder = Path("uccisa");
  QDir().mkpath(folder);
  // Runs one preparation in a child process and returns how long it took. A `kill_after` of zero
  // lets it run to its end.
  const auto prepare = [&folder](std::chrono::milliseconds kill_after) {
    QProcess child;
    // The copy includes the home folder that SetUp put in the environment, so the child's settings
    // stay within the test's own folder too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kKilledNight), folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same test program again; main finds the variable and prepares the cards instead
    // of running the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    EXPECT_TRUE(child.waitForStarted());
    const auto start = std::chrono::steady_clock::now();
    // waitForFinished returns false when the time is up and the child still runs, and only then is
    // it killed. A child that finishes earlier leaves a whole new pair.
    if (kill_after.count() > 0 &&
        !child.waitForFinished(static_cast<int>(kill_after.count()))) {
      child.kill();  // SIGKILL
    }
    // A killed child must be gone before the files are looked at, or it could still change them.
    if (child.state() != QProcess::NotRunning) {
      EXPECT_TRUE(child.waitForFinished(60000));
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
  };
  const QString csv = folder + "/registro.csv";
  const QString pdf = folder + "/cartelle.pdf";
  // The undisturbed first run supplies the first pair and the time from which the moments of the
  // kills are taken.
  const std::chrono::milliseconds whole = prepare({});
  std::string pair_csv = ReadFile(csv);
  std::string pair_pdf = ReadFile(pdf);
  ASSERT_EQ(RegisterOfPdf(pdf.toStdString()), pair_csv);
  std::mt19937 random(std::random_device{}());
  // Up to a tenth more than the whole run, so that kills may fall in its last steps and some runs
  // may finish: a run of 2000 ms gives 1 to 2200.
  std::uniform_int_distribution<int64_t> moment(1, whole.count() * 11 / 10);
  int new_pairs = 0;
  for (int round = 0; round < 20; ++round) {
    const std::chrono::milliseconds kill_after(moment(random));
    SCOPED_TRACE("killed after " + std::to_string(kill_after.count()) + " ms");
    // The register exists from here on, and TestDialog's default answer, kReplace, lets the child
    // overwrite it without waiting for a user.
    prepare(kill_after);
    {
      // The next run's start: it ends any commit that the kill cut short,
      // and no temporary file stays.
      const RegisterLock next_run(csv.toStdString());
    }
    // Hidden files are listed too, so a temporary file with a leading dot would show. The list
    // comes sorted by name, which fixes the order expected here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"cartelle.pdf", "registro.csv"}));
    const std::string now_csv = ReadFile(csv);
    const std::string now_pdf = ReadFile(pdf);
    // Both files as before: the kill came before the commit, and the old pair stands.
    if (now_csv == pair_csv && now_pdf == pair_pdf) continue;
    // At least one file has changed by now. If the register had not, the PDF alone would be new.
    ASSERT_FALSE(now_csv == pair_csv) << "one file new, the other old";
    // The register is new, so the PDF must hold its cards; an old PDF beside it fails here.
    ASSERT_TRUE(RegisterOfPdf(pdf.toStdString()) == now_csv) << "not a pair";
    // The new pair is what the next round has to find or replace.
    pair_csv = now_csv;
    pair_pdf = now_pdf;
    ++new_pairs;
  }
  // After all the kills, one undisturbed run must still succeed, so nothing they left behind
  // blocks the folder.
  prepare({});
  EXPECT_EQ(RegisterOfPdf(pdf.toStdString()), ReadFile(csv));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"cartelle.pdf", "registro.csv"}));
  // For information: the count depends on the random moments, so no value is required of it.
  std::printf("%d of 20 killed preparations left a new pair\n", new_pairs);
}

// The board window with its questions answered by the test.
class TestWindow : public TabelloneWindow {
 public:
  explicit TestWindow(GameNight& night) : TabelloneWindow(night) {}
  QStringList questions;
  // "No" unless a test says otherwise, so a question nobody expected changes nothing.
  bool answer = false;

 protected:
  bool Confirm(const QString& question, const QString&) override {
    questions << question;
    return answer;
  }
  void ShowMessage(const QString&) override {}
};

TEST_F(NightDialogTest, TheBoardOffersTheNightAndAsksBeforeLeavingAGame) {
  const std::string saved = Path("partita.json").toStdString();
  GameNight night(NightSurroundings{nullptr, saved});
  TestWindow window(night);
  window.Start();
  window.show();
  // The menu, with its keys.
  std::map<QString, QKeySequence> keys;
  for (QAction* action : window.findChildren<QAction*>()) {
    if (!action->objectName().isEmpty())
      keys[action->objectName()] = action->shortcut();
  }
  EXPECT_EQ(keys["prepare_action"], QKeySequence("Ctrl+Shift+P"));
  EXPECT_EQ(keys["print_board_action"], QKeySequence("Ctrl+Shift+T"));
  EXPECT_EQ(keys["open_register_action"], QKeySequence("Ctrl+O"));
  EXPECT_EQ(keys["quit_action"], QKeySequence("Ctrl+Q"));
  // No register: the start in place of the prizes.
  auto* start = window.findChild<NightStart*>("night_start");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isVisible());
  EXPECT_FALSE(window.findChild<QListWidget*>("prize_list")->isVisible());
  ASSERT_NE(start->findChild<QPushButton*>("prepare_button"), nullptr);
  EXPECT_EQ(start->findChild<QPushButton*>("prepare_button")->text(),
            "Prepara le cartelle della serata...");

  // A register prepared while no number is drawn opens at once.
  auto dialog = MakeDialog();
  dialog->Field<QSpinBox>("series_field")->setValue(1);
  dialog->Field<QLineEdit>("register_field")->setText(Path("prima.csv"));
  dialog->pdf_answer = Path("prima.pdf");
  dialog->SavePdf();
  ASSERT_EQ(opened_.size(), 1);
  window.OpenPreparedRegister(opened_[0]);
  ASSERT_NE(night.card_register(), nullptr);
  EXPECT_EQ(night.card_register()->entries().size(), 6u);
  // With no number drawn there is no game to lose, so the window opens the register without
  // asking.
  EXPECT_TRUE(window.questions.isEmpty());
  // The start panel and the prize list take turns: the first shows while there is no register, the
  // second once there is one.
  EXPECT_FALSE(start->isVisible());
  EXPECT_TRUE(window.findChild<QListWidget*>("prize_list")->isVisible());

  // With draws, another register waits for the user's yes.
  night.Mark(5);
  night.Mark(17);
  dialog->Field<QLineEdit>("register_field")->setText(Path("seconda.csv"));
  dialog->pdf_answer = Path("seconda.pdf");
  dialog->SavePdf();
  ASSERT_EQ(opened_.size(), 2);
  // The answer is still "no": one question, and the two draws and the first register stay.
  window.OpenPreparedRegister(opened_[1]);
  EXPECT_EQ(window.questions.size(), 1);
  EXPECT_EQ(night.game().count(), 2);
  EXPECT_EQ(night.register_path(),
            QFile::encodeName(Path("prima.csv")).toStdString());
  // The saved game must go on naming the register in play, or a restart would open the refused
  // one.
  EXPECT_NE(ReadFile(QString::fromStdString(saved)).find("prima.csv"),
            std::string::npos);
  // The same path again, now with a "yes": the register is replaced and the draws are cleared
  // together.
  window.answer = true;
  window.OpenPreparedRegister(opened_[1]);
  EXPECT_EQ(night.game().count(), 0);
  EXPECT_EQ(night.register_path(),
            QFile::encodeName(Path("seconda.csv")).toStdString());
}

}  // namespace
}  // namespace cartelle

int main(int argc, char* argv[]) {
  // Lets the tests run without a display, while a platform already chosen in the environment is
  // respected. It has to be set before QApplication is made, which reads it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // Gives the settings a name of their own, apart from the program's. The child process passes
  // here as well and so uses the same one.
  QApplication::setApplicationName(QStringLiteral("night-test"));
  // Checked before GoogleTest starts, because the child must prepare its cards and exit; running
  // the tests there would start further children.
  if (qEnvironmentVariableIsSet(cartelle::kKilledNight)) {
    return cartelle::PrepareTheKilledNight();
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
