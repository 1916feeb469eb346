// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "ui/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "desktop/wait_cursor.h"
#include "printing/print_run.h"

namespace cartelle {
namespace {

constexpr int kTwipsPerPixel = 15;

// Twips to logical pixels, rounded to the nearest pixel.
int Pixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// Places `widget` at a rectangle given in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

constexpr int kClientWidth = 6900;     // twips
constexpr int kClientHeight = 1356;    // twips
constexpr int kGridColumnWidth = 600;  // twips

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  // A field takes any text of any length; a run reads what it needs.
  box->setMaxLength(std::numeric_limits<int>::max());
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

QString FieldToCorrect(Field field) {
  switch (field) {
    case Field::kSize:
      return Form1::tr(
          "la dimensione dei numeri (la casella a destra di «Font:»)");
    case Field::kOffset:
      return Form1::tr("«Scostamento verticale numeri»");
    case Field::kNone:
      break;
  }
  return {};
}

// After a click that made no card: the run itself is as any other, and this
// tells the user why nothing followed it and what to type.
QString NoCardsMessage(const QString& count_text) {
  const QString reads =
      count_text.trimmed().isEmpty()
          ? Form1::tr("«Numero cartelle:» è vuoto, e vale 0")
          : Form1::tr(
                "«Numero cartelle:» contiene «%1», che vale 0 "
                "cartelle")
                .arg(count_text.size() > 24 ? count_text.left(24) + "…"
                                            : count_text);
  return Form1::tr(
             "Nessuna cartella è stata fatta: %1.\n\nScrivere in «Numero "
             "cartelle:» quante cartelle fare, un numero intero da 1 a %2, per "
             "esempio 12, e premere di nuovo «Genera».")
      .arg(reads, QLocale().toString(static_cast<qlonglong>(Form1::kMaxCards)));
}

QString TooManyCardsMessage(const std::string& count_text) {
  return Form1::tr(
             "Il numero di cartelle «%1» è troppo grande: una generazione può "
             "fare al massimo %2 cartelle.\n\nCorreggere «Numero cartelle:» e "
             "premere di nuovo «Genera». Nessuna cartella è stata fatta.")
      .arg(QString::fromStdString(count_text),
           QLocale().toString(static_cast<qlonglong>(Form1::kMaxCards)));
}

}  // namespace

QString RunErrorMessage(const RunError& error) {
  QString message = Form1::tr("Le cartelle non sono state stampate:\n%1\n\n")
                        .arg(QString::fromUtf8(error.what()));
  const QString field = FieldToCorrect(error.field());
  if (field.isEmpty()) {
    message +=
        Form1::tr("Controllare la stampante e premere di nuovo «Genera».");
  } else {
    message +=
        Form1::tr("Correggere %1 e premere di nuovo «Genera».").arg(field);
  }
  return message;
}

Form1::Form1(WindowPlatform platform, QWidget* parent)
    : QWidget(parent),
      generator_(platform.random ? *platform.random : ProcessRandom(),
                 platform.clock ? *platform.clock : own_clock_),
      preview_(platform.print_path ? *platform.print_path : own_print_path_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Form1::tr("Generatore Cartelle Tombola"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/cartelle-tombola.svg")));
  resize(Pixels(kClientWidth), Pixels(kClientHeight));

  // Made in tab order, so that the focus chain follows it.
  grid_view_ = new QTableWidget(CardGrid::kRows, CardGrid::kColumns, this);
  grid_view_->setObjectName(QStringLiteral("tab1"));
  grid_view_->horizontalHeader()->hide();
  grid_view_->verticalHeader()->hide();
  grid_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_view_->setTabKeyNavigation(false);
  PlaceTwips(grid_view_, 120, 1440, 6612, 1572);

  generate_button_ = new QPushButton(Form1::tr("Genera"), this);
  generate_button_->setObjectName(QStringLiteral("Command1"));
  // Enter and Escape in a field must press nothing.
  generate_button_->setAutoDefault(false);
  generate_button_->setDefault(false);
  PlaceTwips(generate_button_, 120, 120, 1452, 372);

  header_label_ =
      MakeLabel(this, "Label1", Form1::tr("Intestazione cartelle:"));
  PlaceTwips(header_label_, 120, 960, 1572, 252);
  header_ = MakeTextBox(this, "Text1", QString());
  PlaceTwips(header_, 1800, 960, 5052, 288);

  card_count_label_ = MakeLabel(this, "Label2", Form1::tr("Numero cartelle:"));
  PlaceTwips(card_count_label_, 120, 600, 1332, 252);
  card_count_ = MakeTextBox(this, "Text2", QString());
  PlaceTwips(card_count_, 1560, 600, 732, 288);

  cut_lines_ = new QCheckBox(Form1::tr("Linee taglio"), this);
  cut_lines_->setObjectName(QStringLiteral("Check1"));
  PlaceTwips(cut_lines_, 1680, 120, 1212, 252);

  size_ = MakeTextBox(this, "Text4", QStringLiteral("24"));
  PlaceTwips(size_, 6120, 120, 612, 288);

  offset_label_ =
      MakeLabel(this, "Label3", Form1::tr("Scostamento verticale numeri"));
  PlaceTwips(offset_label_, 2880, 600, 2292, 252);
  offset_ = MakeTextBox(this, "Text5", QStringLiteral("170"));
  PlaceTwips(offset_, 5160, 600, 612, 288);

  face_ = new QComboBox(this);
  face_->setObjectName(QStringLiteral("Combo1"));
  face_->setEditable(true);
  // The list is the installed fonts alone, and the text stays as typed.
  face_->setInsertPolicy(QComboBox::NoInsert);
  face_->setCompleter(nullptr);
  face_->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
  PlaceTwips(face_, 3840, 120, 2172, 288);

  face_label_ = MakeLabel(this, "Label4", Form1::tr("Font:"));
  PlaceTwips(face_label_, 3360, 120, 492, 252);

  // A screen reader names each field by the caption beside it; the size has
  // none on the form.
  header_->setAccessibleName(header_label_->text());
  card_count_->setAccessibleName(card_count_label_->text());
  offset_->setAccessibleName(offset_label_->text());
  face_->setAccessibleName(face_label_->text());
  // Under AT-SPI a combo box is named by its text; the font's field in it
  // carries the caption.
  face_->lineEdit()->setAccessibleName(face_label_->text());
  size_->setAccessibleName(Form1::tr("Dimensione numeri"));

  QWidget::setTabOrder(grid_view_, generate_button_);
  QWidget::setTabOrder(generate_button_, header_);
  QWidget::setTabOrder(header_, card_count_);
  QWidget::setTabOrder(card_count_, cut_lines_);
  QWidget::setTabOrder(cut_lines_, size_);
  QWidget::setTabOrder(size_, offset_);
  QWidget::setTabOrder(offset_, face_);

  FitFontToCaptions();
  connect(generate_button_, &QPushButton::clicked, this, &Form1::OnGenerate);

  // The load steps.
  for (int c = 0; c < CardGrid::kColumns; ++c) {
    grid_view_->setColumnWidth(c, Pixels(kGridColumnWidth));
  }
  face_->addItems(platform.font_families ? platform.font_families()
                                         : QFontDatabase::families());
  const QString face = QStringLiteral("Times New Roman");
  // The list opens at that face where it is installed; the text is the face
  // either way.
  face_->setCurrentIndex(face_->findText(face, Qt::MatchExactly));
  face_->setEditText(face);
}

Form1::~Form1() = default;

std::string Form1::CardCountText() { return card_count_->text().toStdString(); }
std::string Form1::FaceText() { return face_->currentText().toStdString(); }
std::string Form1::SizeText() { return size_->text().toStdString(); }
std::string Form1::OffsetText() { return offset_->text().toStdString(); }
std::string Form1::HeaderText() { return header_->text().toStdString(); }
int Form1::CutLinesValue() { return cut_lines_->isChecked() ? 1 : 0; }

void Form1::OnGenerate() {
  try {
    GenerateAndPreview();
  } catch (const RunError& error) {
    job_.Discard();
    ShowCardInGrid();
    ShowMessage(RunErrorMessage(error), MessageKind::kWarning);
  }
}

void Form1::GenerateAndPreview() {
  const std::string count_text = CardCountText();
  const double cards = CardsForCount(count_text);
  if (!(cards <= static_cast<double>(kMaxCards))) {
    ShowMessage(TooManyCardsMessage(count_text), MessageKind::kWarning);
    return;
  }
  const bool completed = RunWithProgress(static_cast<int64_t>(cards));
  ShowCardInGrid();
  // A job without cards has nothing to show or print.
  if (completed && cards >= 1) ShowPreview(job_);
  job_.Discard();
  if (completed && cards < 1) {
    ShowMessage(NoCardsMessage(QString::fromStdString(count_text)),
                MessageKind::kInformation);
  }
}

bool Form1::RunWithProgress(int64_t cards) {
  WaitCursor wait;
  QProgressDialog progress(Form1::tr("Generazione cartelle..."),
                           Form1::tr("Annulla"), 0, static_cast<int>(cards),
                           this);
  progress.setObjectName(QStringLiteral("progress"));
  progress.setWindowTitle(windowTitle());
  progress.setMinimumWidth(Pixels(kClientWidth) * 2 / 3);  // the whole title
  // Modal, so that no field changes while the cards are made: every card of
  // a run has the same settings.
  progress.setWindowModality(Qt::WindowModal);
  auto* bar = new QProgressBar(&progress);
  bar->setFormat(Form1::tr("%v di %m"));
  progress.setBar(bar);  // replaces the range with the bar's own
  progress.setRange(0, static_cast<int>(cards));
  progress.setMinimumDuration(kProgressDelayMs);
  progress.setValue(0);

  const RunOutcome outcome = PrintRun(
      *this, grid_, generator_, job_, [&progress, &wait](int64_t made) {
        progress.setValue(static_cast<int>(made));
        // The dialog itself shows that the program works, and its
        // "Annulla" wants the ordinary pointer.
        if (progress.isVisible()) wait.Release();
        return !progress.wasCanceled();
      });
  return outcome == RunOutcome::kCompleted;
}

// The platform's default font is often wider than the one the twips above
// were laid out for, and would cut the captions short: the window's font is
// made smaller, half a point at a time, until every caption fits its control.
void Form1::FitFontToCaptions() {
  constexpr double kSmallestPointSize = 6.0;
  const QWidget* captions[] = {generate_button_,  cut_lines_,    header_label_,
                               card_count_label_, offset_label_, face_label_};
  QFont smaller = font();
  for (;;) {
    const bool fit = std::all_of(
        std::begin(captions), std::end(captions), [](const QWidget* caption) {
          return caption->sizeHint().width() <= caption->width();
        });
    if (fit || smaller.pointSizeF() - 0.5 < kSmallestPointSize) return;
    smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
    setFont(smaller);
  }
}

void Form1::ShowCardInGrid() {
  for (int r = 0; r < CardGrid::kRows; ++r) {
    for (int c = 0; c < CardGrid::kColumns; ++c) {
      const QString text = QString::fromStdString(grid_.CellText(r, c));
      if (QTableWidgetItem* item = grid_view_->item(r, c)) {
        item->setText(text);
      } else {
        grid_view_->setItem(r, c, new QTableWidgetItem(text));
      }
    }
  }
}

void Form1::ShowPreview(const RecordedJob& job) {
  const std::optional<PrintResult> printed =
      preview_.Show(job, this, Form1::tr("Cartelle Tombola"));
  if (printed && printed->state == JobState::kHeld) {
    ShowMessage(HeldJobMessage(printed->choice.printer),
                MessageKind::kInformation);
  }
}

void Form1::ShowMessage(const QString& message, MessageKind kind) {
  if (kind == MessageKind::kInformation) {
    QMessageBox::information(this, windowTitle(), message);
  } else {
    QMessageBox::warning(this, windowTitle(), message);
  }
}

}  // namespace cartelle
