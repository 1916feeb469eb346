// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/night_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "cards/system_sources.h"
#include "printing/layout_library.h"
#include "tabellone/register_names.h"

namespace cartelle {
namespace {

// A label whose text is also its field's accessible name, as a screen reader
// announces the field.
QLabel* Label(const QString& text, QWidget* field) {
  auto* label = new QLabel(text);
  label->setBuddy(field);
  // The & marks the letter that, with Alt, moves the focus to the buddy field; it has no place in
  // a spoken name. "C&artelle" is shown with its shortcut and announced as "Cartelle".
  const QString name = QString(text).remove(QLatin1Char('&'));
  field->setAccessibleName(name);
  // The field typed into an editable combo box carries the label too.
  if (auto* combo = qobject_cast<QComboBox*>(field);
      combo != nullptr && combo->lineEdit() != nullptr) {
    combo->lineEdit()->setAccessibleName(name);
  }
  return label;
}

QPushButton* Button(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  // A push button inside a QDialog is auto-default unless told otherwise, and Enter typed in a
  // field would then press one of them. With this off, Enter in a text field does not start a
  // preview or a print.
  button->setAutoDefault(false);
  return button;
}

QLineEdit* Line(const QString& text, const char* name) {
  auto* line = new QLineEdit(text);
  line->setObjectName(QString::fromLatin1(name));
  return line;
}

// The font families, each once: the database names a family again for each
// foundry that provides it ("Nimbus Sans [UKWN]").
QStringList FontFamilies() {
  QStringList families;
  for (QString family : QFontDatabase::families()) {
    // The $ ties the match to the end of the name, so a bracket in the middle stays. Names that
    // differ by their foundry alone become equal here, and the test below keeps the first and
    // drops the rest, in the database's order.
    family.remove(QRegularExpression(QStringLiteral(R"( \[[^\]]*\]$)")));
    if (!families.contains(family)) families << family;
  }
  return families;
}

}  // namespace

namespace {

// The descriptions of the layouts that come with the program, in the
// windows' language; a layout of the user's own keeps its own words.
const char* const kShippedLayoutDescriptions[] = {
    QT_TRANSLATE_NOOP("cartelle::NightDialog",
                      "Tre cartelle per foglio A4, come la finestra"),
    QT_TRANSLATE_NOOP("cartelle::NightDialog", "Due cartelle per foglio A5"),
    QT_TRANSLATE_NOOP("cartelle::NightDialog",
                      "Una cartella per cartoncino A6, orizzontale"),
    QT_TRANSLATE_NOOP("cartelle::NightDialog",
                      "Tre cartelle per foglio US Letter"),
    QT_TRANSLATE_NOOP(
        "cartelle::NightDialog",
        "Sei cartelle per foglio A4: una serie intera per foglio"),
};

// The match is on the whole text, so a shipped layout whose description is reworded must be
// reworded in the table above as well, or it is shown untranslated. The table holds the source
// strings; tr() looks them up at the call, in the language installed by then.
QString ShippedLayoutDescription(const std::string& description) {
  for (const char* shipped : kShippedLayoutDescriptions) {
    if (description == shipped) return NightDialog::tr(shipped);
  }
  return QString::fromStdString(description);
}

}  // namespace

// A null print_path or random stands for the dialog's own system_path_ and for ProcessRandom().
// outputs_ comes first because written() reads through it and the fields' slots call written().
// The saved values go in once the fields exist, then the first serial that depends on them. The
// last UpdateSummary() is for the case where UpdateFirstSerial() returns early, with a register
// that is missing or does not read.
NightDialog::NightDialog(NightBoard board, PrintPath* print_path,
                         RandomSource* random, QWidget* parent)
    : QDialog(parent), board_(std::move(board)) {
  outputs_ = std::make_unique<NightOutputs>(
      *this, print_path != nullptr ? *print_path : system_path_,
      random != nullptr ? *random : ProcessRandom());
  setObjectName(QStringLiteral("night_dialog"));
  setWindowTitle(NightDialog::tr("Cartelle della serata"));
  BuildFields();
  Restore();
  UpdateFirstSerial();
  UpdateSummary();
}

NightDialog::~NightDialog() = default;

// Builds the widgets with their starting values, lays them out, and connects them last, so that
// filling a field or a list here calls no slot while later widgets are still null. The widgets are
// made without a parent: the layouts hand them to the dialog, which then owns them.
void NightDialog::BuildFields() {
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  loose_ = new QCheckBox(NightDialog::tr("Cartelle s&ciolte"));
  loose_->setObjectName(QStringLiteral("loose_check"));
  loose_->setToolTip(
      NightDialog::tr("Cartelle una per una invece che in serie da sei"));
  series_ = new QSpinBox;
  series_->setObjectName(QStringLiteral("series_field"));
  // The limit keeps both ways of counting within a million cards: 166,666 series of six are
  // 999,996 cards, and one more series would pass the 1,000,000 that cards_field_ allows.
  series_->setRange(1, 166'666);
  series_->setValue(20);
  series_->setToolTip(NightDialog::tr(
      "Serie da sei cartelle, che insieme hanno ogni numero da 1 a 90"));
  series_label_ = Label(NightDialog::tr("&Serie"), series_);
  cards_field_ = new QSpinBox;
  cards_field_->setObjectName(QStringLiteral("cards_field"));
  cards_field_->setRange(1, 1'000'000);
  // The same quantity as the 20 series above: 20 × 6 = 120.
  cards_field_->setValue(120);
  cards_label_ = Label(NightDialog::tr("C&artelle"), cards_field_);
  first_ = new QSpinBox;
  first_->setObjectName(QStringLiteral("first_field"));
  first_->setRange(1, std::numeric_limits<int>::max());
  header_ = Line(QString(), "header_field");
  face_ = new QComboBox;
  face_->setObjectName(QStringLiteral("face_field"));
  face_->setEditable(true);
  // A typed family is used as it is but not added to the list, which keeps to the installed
  // families.
  face_->setInsertPolicy(QComboBox::NoInsert);
  face_->addItems(FontFamilies());
  size_ = Line(QStringLiteral("24"), "size_field");
  size_->setToolTip(NightDialog::tr("Dimensione dei numeri, in punti"));
  offset_ = Line(QStringLiteral("170"), "offset_field");
  offset_->setToolTip(NightDialog::tr(
      "Scostamento verticale dei numeri, in decimi di millimetro"));
  // A number has no blanks: a stray Space over the selected text would
  // otherwise blank the field.
  for (QLineEdit* number : {size_, offset_}) {
    // The pattern refuses blanks and nothing else: an empty field or letters still pass. Request()
    // hands the text on unread, so code that uses it must be ready for text that is no number.
    number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\S*)")), number));
  }
  cut_lines_ = new QCheckBox(NightDialog::tr("&Linee taglio"));
  cut_lines_->setObjectName(QStringLiteral("cut_lines_check"));
  layout_ = new QComboBox;
  layout_->setObjectName(QStringLiteral("layout_field"));
  QString layout_problem;
  try {
    std::vector<std::string> warnings;
    // This call both returns the layouts and fills the warnings; the warnings concern files it
    // could pass over, while a RunError leaves the classic layout as the one choice.
    layouts_ = AvailableLayouts(&warnings);
    for (const std::string& warning : warnings) {
      layout_problem += QString::fromStdString(warning) + QLatin1Char('\n');
    }
    // Takes off the newline after the last warning. With no warnings the text stays empty, which
    // is how the tooltip below chooses between its usual words and the problem.
    layout_problem = layout_problem.trimmed();
  } catch (const RunError& error) {
    // A broken layout file of the user's leaves the others; the field says
    // why some are missing.
    layouts_ = {ClassicLayout()};
    layout_problem = QString::fromUtf8(error.what());
  }
  // The items go in the order of layouts_, and UpdateSummary() relies on it: the combo box's index
  // is also the index in layouts_. The item's data is the layout's name, which the settings and
  // the request use, since an index would change meaning when a layout is added or removed.
  for (const SheetLayout& layout : layouts_) {
    layout_->addItem(QStringLiteral("%1 — %2").arg(
                         QString::fromStdString(layout.name),
                         ShippedLayoutDescription(layout.description)),
                     QString::fromStdString(layout.name));
  }
  layout_->setToolTip(layout_problem.isEmpty()
                          ? NightDialog::tr("Come stanno le cartelle sui fogli")
                          : layout_problem);
  logo_ = Line(QString(), "logo_field");
  logo_->setPlaceholderText(NightDialog::tr("nessuno"));
  logo_->setToolTip(NightDialog::tr(
      "Un'immagine (PNG, JPEG o SVG) a sinistra dell'intestazione di ogni "
      "cartella"));
  QPushButton* browse_logo =
      Button(NightDialog::tr("Sfoglia..."), "browse_logo_button");
  // Two buttons read "Sfoglia..."; this name tells a screen reader's user which of them belongs to
  // the logo.
  browse_logo->setAccessibleName(NightDialog::tr("Sfoglia logo"));
  register_ = Line(QString(), "register_field");
  register_->setMinimumWidth(register_->fontMetrics().averageCharWidth() * 60);
  QPushButton* browse = Button(NightDialog::tr("S&foglia..."), "browse_button");
  append_ = new QCheckBox(NightDialog::tr("Aggi&ungi al registro"));
  append_->setObjectName(QStringLiteral("append_check"));
  append_->setToolTip(NightDialog::tr(
      "Le nuove cartelle continuano la numerazione del registro, che "
      "conserva le sue righe"));

  // Serie or plain cards share one row, its label the field's that shows.
  auto* count_label = new QWidget;
  auto* count_labels = new QHBoxLayout(count_label);
  count_labels->setContentsMargins(0, 0, 0, 0);
  count_labels->addWidget(series_label_);
  count_labels->addWidget(cards_label_);
  auto* count_row = new QHBoxLayout;
  count_row->addWidget(series_, 1);
  count_row->addWidget(cards_field_, 1);
  count_row->addWidget(loose_);
  form->addRow(count_label, count_row);
  form->addRow(Label(NightDialog::tr("&Primo numero"), first_), first_);
  form->addRow(Label(NightDialog::tr("&Intestazione"), header_), header_);
  form->addRow(Label(NightDialog::tr("Ca&rattere"), face_), face_);
  // The numbers' size and place, and the cut lines, on one row.
  auto* look_row = new QHBoxLayout;
  look_row->addWidget(size_, 1);
  look_row->addSpacing(12);
  // A form row has one label of its own, here the size's, so the offset's label goes inside the
  // row, next to its field.
  look_row->addWidget(Label(NightDialog::tr("Sc&ostamento"), offset_));
  look_row->addWidget(offset_, 1);
  look_row->addSpacing(12);
  look_row->addWidget(cut_lines_);
  form->addRow(Label(NightDialog::tr("&Dimensione"), size_), look_row);
  form->addRow(Label(NightDialog::tr("I&mpaginazione"), layout_), layout_);
  auto* logo_row = new QHBoxLayout;
  logo_row->addWidget(logo_, 1);
  logo_row->addWidget(browse_logo);
  form->addRow(Label(NightDialog::tr("Lo&go"), logo_), logo_row);
  auto* register_row = new QHBoxLayout;
  register_row->addWidget(register_, 1);
  register_row->addWidget(browse);
  form->addRow(Label(NightDialog::tr("R&egistro"), register_), register_row);
  // The empty label lines the check box up with the fields rather than with their labels.
  form->addRow(QString(), append_);
  pdfa_ = new QCheckBox(NightDialog::tr("PDF/A per la tipografia"));
  pdfa_->setObjectName(QStringLiteral("pdfa_check"));
  pdfa_->setToolTip(NightDialog::tr(
      "Il PDF salvato è un PDF/A-1b, come lo chiedono le tipografie"));
  form->addRow(QString(), pdfa_);
  column->addLayout(form);

  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setWordWrap(true);
  column->addWidget(summary_);

  auto* bottom = new QHBoxLayout;
  result_ = new QLabel;
  result_->setObjectName(QStringLiteral("result_label"));
  bottom->addWidget(result_, 1);
  auto* buttons = new QDialogButtonBox;
  QPushButton* preview =
      Button(NightDialog::tr("A&nteprima"), "preview_button");
  QPushButton* print = Button(NightDialog::tr("S&tampa..."), "print_button");
  QPushButton* pdf =
      Button(NightDialog::tr("Sal&va PDF..."), "save_pdf_button");
  QPushButton* close = Button(NightDialog::tr("C&hiudi"), "close_button");
  buttons->addButton(preview, QDialogButtonBox::ActionRole);
  buttons->addButton(print, QDialogButtonBox::ActionRole);
  buttons->addButton(pdf, QDialogButtonBox::ActionRole);
  // The role places the button; the box's own rejected() signal is not connected, and the dialog
  // closes through the button's clicked() below.
  buttons->addButton(close, QDialogButtonBox::RejectRole);
  bottom->addWidget(buttons);
  column->addLayout(bottom);

  connect(preview, &QPushButton::clicked, this, &NightDialog::Preview);
  connect(print, &QPushButton::clicked, this, &NightDialog::Print);
  connect(pdf, &QPushButton::clicked, this, &NightDialog::SavePdf);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, &NightDialog::BrowseRegister);
  connect(browse_logo, &QPushButton::clicked, this, &NightDialog::BrowseLogo);
  connect(loose_, &QCheckBox::toggled, this, &NightDialog::OrderChanged);
  connect(append_, &QCheckBox::toggled, this, &NightDialog::AppendToggled);
  // While nothing is being added, the register's name has no bearing on the first serial. While
  // adding, this runs at every keystroke, and UpdateFirstSerial() leaves the number alone as long
  // as the path names no file.
  connect(register_, &QLineEdit::textChanged, this, [this] {
    if (append_->isChecked()) UpdateFirstSerial();
  });
  for (QSpinBox* box : {series_, cards_field_, first_}) {
    connect(box, &QSpinBox::valueChanged, this, &NightDialog::OrderChanged);
  }
  // The layout changes how the cards lie on the sheets, not which cards they are, so it goes
  // straight to the summary and does not give the register a new name as OrderChanged() may.
  connect(layout_, &QComboBox::currentIndexChanged, this,
          &NightDialog::UpdateSummary);
}

// Reads the header without a dialog's fields. The key is the group "serata" and the name
// "intestazione" that Restore() and Remember() use, and must change with them. It is empty until a
// header has been saved.
QString NightDialog::LastHeader() {
  return QSettings().value(QStringLiteral("serata/intestazione")).toString();
}

// updating_ is on while the fields are filled, so that their signals are not taken for the user's:
// OrderChanged() then gives the register no new name, and AppendToggled() does not replace the
// restored register.
void NightDialog::Restore() {
  updating_ = true;
  QSettings settings;
  settings.beginGroup(QStringLiteral("serata"));
  const auto value = [&settings](const char* key, const QVariant& fallback) {
    return settings.value(QString::fromLatin1(key), fallback);
  };
  loose_->setChecked(value("sciolte", false).toBool());
  // A saved value that is no number reads as 0, and the spin box brings it into its range: 0
  // series becomes 1.
  series_->setValue(value("serie", 20).toInt());
  cards_field_->setValue(value("cartelle", 120).toInt());
  header_->setText(value("intestazione", QString()).toString());
  const QString face =
      value("carattere", QStringLiteral("Times New Roman")).toString();
  // A family that is not installed gives index -1, which selects nothing. The text is set after
  // the index, because changing the index rewrites the text; this way the saved name is shown even
  // when the list lacks it.
  face_->setCurrentIndex(face_->findText(face, Qt::MatchExactly));
  face_->setEditText(face);
  size_->setText(value("dimensione", QStringLiteral("24")).toString());
  offset_->setText(value("scostamento", QStringLiteral("170")).toString());
  cut_lines_->setChecked(value("linee_taglio", false).toBool());
  const int layout = layout_->findData(
      value("impaginazione", QStringLiteral("classica")).toString());
  // A saved layout that is gone from the library is not found, and the combo box stays on its
  // first item.
  if (layout >= 0) layout_->setCurrentIndex(layout);
  logo_->setText(value("logo", QString()).toString());
  // A new night gets a register of its own, never yesterday's overwritten:
  // the last register comes back only to be added to.
  const QString last = value("registro", QString()).toString();
  // Both conditions are needed: with "aggiungi" saved but the file since moved or deleted, the
  // dialog starts with a new register and the box unticked.
  if (value("aggiungi", false).toBool() && QFileInfo::exists(last)) {
    register_->setText(last);
    // This must stay the last field to be set. Ticking the box runs AppendToggled() and from there
    // UpdateFirstSerial(), which reads the register already in the field and turns updating_ off
    // as it leaves; a field set after it would count as the user's change.
    append_->setChecked(true);
  } else {
    register_->setText(DefaultRegisterPath());
  }
  updating_ = false;
}

// Saves the fields as they stand, without checking them, under the keys that Restore() reads. The
// first serial is not saved, since UpdateFirstSerial() works it out again when the dialog is
// built.
void NightDialog::Remember() const {
  QSettings settings;
  settings.beginGroup(QStringLiteral("serata"));
  const NightRequest request = Request();
  settings.setValue(QStringLiteral("sciolte"), loose_->isChecked());
  settings.setValue(QStringLiteral("serie"), series_->value());
  settings.setValue(QStringLiteral("cartelle"), cards_field_->value());
  settings.setValue(QStringLiteral("intestazione"), header_->text());
  settings.setValue(QStringLiteral("carattere"), face_->currentText());
  settings.setValue(QStringLiteral("dimensione"), size_->text());
  settings.setValue(QStringLiteral("scostamento"), offset_->text());
  settings.setValue(QStringLiteral("linee_taglio"), cut_lines_->isChecked());
  settings.setValue(QStringLiteral("impaginazione"), layout_->currentData());
  settings.setValue(QStringLiteral("logo"), request.look.logo);
  settings.setValue(QStringLiteral("aggiungi"), append_->isChecked());
  settings.setValue(QStringLiteral("registro"), register_->text());
}

// The close button, Esc and the window's own close all arrive here through reject(), so the fields
// are remembered whichever way the dialog is left, even when nothing was printed.
void NightDialog::done(int result) {
  Remember();
  QDialog::done(result);
}

// A copy of the fields at the moment of the call; later edits do not reach it. The texts for the
// numbers are passed on as typed, while the two paths lose the blanks around them.
NightRequest NightDialog::Request() const {
  NightRequest request;
  NightOrder& order = request.order;
  order.loose = loose_->isChecked();
  // The hidden field keeps its value but has no say: with 20 series and 120 loose cards both set,
  // loose_ decides which is read. Six times the largest series count still fits an int.
  order.cards = order.loose ? cards_field_->value() : 6 * series_->value();
  order.first_serial = first_->value();
  order.register_path = EncodedPath(register_->text().trimmed());
  order.append = append_->isChecked();
  FieldTexts& fields = request.look.fields;
  fields.header = header_->text().toStdString();
  fields.face = face_->currentText().toStdString();
  fields.size = size_->text().toStdString();
  fields.offset = offset_->text().toStdString();
  fields.cut_lines = cut_lines_->isChecked() ? 1 : 0;
  request.look.layout = layout_->currentData().toString().toStdString();
  request.look.logo = logo_->text().trimmed();
  return request;
}

const std::vector<RegisterEntry>& NightDialog::cards() const {
  return outputs_->cards();
}

// Empty until a register has been written; OrderChanged() and AppendToggled() both read it that
// way.
const QString& NightDialog::written() const { return outputs_->written(); }

void NightDialog::Preview() { outputs_->Preview(); }
void NightDialog::Print() { outputs_->Print(); }
void NightDialog::SavePdf() { outputs_->SavePdf(); }

// "Primo numero" follows the register that the cards are added to, as soon
// as the field names one; a register that does not read leaves the field as
// it is, and the run says why.
void NightDialog::UpdateFirstSerial() {
  // A register of its own starts from 1, so unticking the box puts the field back to 1, whatever
  // number was there.
  int64_t first = 1;
  const QString path = register_->text().trimmed();
  if (append_->isChecked()) {
    // False for a folder, an empty field or a path still being typed, so none of these is opened
    // as a register.
    if (!QFileInfo(path).isFile()) return;
    try {
      first = RegisterContinuation::Read(EncodedPath(path)).first_serial;
    } catch (const RunError&) {
      return;
    }
  }
  updating_ = true;
  // The limit is applied in 64 bits, before the cast, so a huge serial cannot wrap round to a
  // negative one; kMaxSerial itself has to fit an int. updating_ keeps this change from passing
  // for the user's, which in OrderChanged() could give the register a new name.
  first_->setValue(
      static_cast<int>(std::min<int64_t>(first, NightRun::kMaxSerial)));
  updating_ = false;
  // setValue() sends no signal when the number is the same as before, so the summary is brought up
  // to date here rather than left to OrderChanged().
  UpdateSummary();
}

// A change of what the cards are draws new ones at the next output: once a
// register has been written for the old ones, the new cards get a register
// of their own, on the next free name.
void NightDialog::OrderChanged() {
  // The new name is given once for each register written: after it the field no longer names the
  // written file, and further changes leave it alone. A name the user has typed for another file
  // is kept too, and so is a register being added to, where new cards belong in the same file.
  if (!updating_ && !written().isEmpty() && !append_->isChecked() &&
      SameFile(register_->text().trimmed(), written())) {
    register_->setText(NextFreePath(written()));
  }
  UpdateSummary();
}

// Added to, the register is the one in play, or else the last one written.
void NightDialog::AppendToggled(bool append) {
  // While Restore() ticks the box, the register it has just put back must stay, so the search for
  // a target is for the user's own click.
  if (append && !updating_) {
    // The callback may be unset, and calling an empty one would throw; without it the search goes
    // on to the last register written. If that is empty as well, the field keeps the path it has.
    QString target = board_.register_in_play ? board_.register_in_play() : "";
    if (target.isEmpty()) target = written();
    if (!target.isEmpty()) register_->setText(target);
  }
  // Needed even after setText() above: the text may be unchanged and send no signal, and unticking
  // the box sets no text at all.
  UpdateFirstSerial();
}

void NightDialog::UpdateSummary() {
  // Label and field are shown and hidden in pairs, so the row has one of each. A hidden field
  // keeps its number, which is back when the box is toggled again.
  series_label_->setVisible(!loose_->isChecked());
  series_->setVisible(!loose_->isChecked());
  cards_label_->setVisible(loose_->isChecked());
  cards_field_->setVisible(loose_->isChecked());
  const NightOrder order = Request().order;
  // With nothing selected the index is -1, taken here as the first layout.
  const int index = std::max(layout_->currentIndex(), 0);
  // The second branch serves when layouts_ has no such entry, and counts three cards to a sheet,
  // rounded up: 120 cards give 122 / 3 = 40 sheets, 121 give 123 / 3 = 41.
  const int64_t pages = index < static_cast<int>(layouts_.size())
                            ? layouts_[index].SheetsFor(order.cards)
                            : (order.cards + 2) / 3;
  // Both ends of the range are counted, hence the - 1: 120 cards from 121 are numbered 121 to 240.
  // The texts go in with a single arg() call, so the places are filled in one pass.
  summary_->setText(NightDialog::tr("%1 su %2 %3, numerate da %4 a %5.")
                        .arg(CardsText(order.cards), Thousands(pages),
                             pages == 1 ? NightDialog::tr("pagina")
                                        : NightDialog::tr("pagine"),
                             Thousands(order.first_serial),
                             Thousands(order.first_serial + order.cards - 1)));
}

void NightDialog::BrowseRegister() {
  // Added to, the register is one that exists: the dialog opens it.
  const QString title = NightDialog::tr("Registro della serata");
  const QString filter = NightDialog::tr("Registro delle cartelle (*.csv)");
  // Choosing a file here fills the field and writes nothing, so a question about overwriting would
  // come too early.
  const auto options =
      QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite;
  const QString path =
      append_->isChecked()
          ? QFileDialog::getOpenFileName(this, title, register_->text(), filter,
                                         nullptr, options)
          : QFileDialog::getSaveFileName(this, title, register_->text(), filter,
                                         nullptr, options);
  // The path is empty when the dialog is cancelled, and the field then keeps its text. When
  // adding, a new path also updates the first serial, through the field's textChanged signal.
  if (!path.isEmpty()) register_->setText(path);
}

void NightDialog::BrowseLogo() {
  const QString path = QFileDialog::getOpenFileName(
      this, NightDialog::tr("Logo delle cartelle"), logo_->text(),
      NightDialog::tr("Immagini (*.png *.jpg *.jpeg *.svg);;Tutti i file (*)"),
      nullptr, QFileDialog::DontUseNativeDialog);
  if (!path.isEmpty()) logo_->setText(path);
}

std::optional<PrintResult> NightDialog::ShowPreview(const RecordedJob& job) {
  return outputs_->preview().Show(job, this, windowTitle());
}

// Returns an empty string when the user cancels. Unlike in BrowseRegister(), the dialog's question
// about overwriting is left on, so a name that comes back for an existing PDF has already been
// confirmed.
QString NightDialog::ChoosePdfFile(const QString& suggested) {
  // Qt's own dialog, the same on every desktop, and one that a screen
  // reader can fill in.
  return QFileDialog::getSaveFileName(
      this, NightDialog::tr("Salva le cartelle in PDF"), suggested,
      NightDialog::tr("PDF (*.pdf)"), nullptr,
      QFileDialog::DontUseNativeDialog);
}

void NightDialog::ShowMessage(const QString& message) {
  QMessageBox::warning(this, windowTitle(), message);
}

// Asks what to do with a register that is there, and waits for the answer. in_play changes just
// the wording of the replace button, to say that the game would be lost with it; the four answers
// are the same.
NightDialog::ReplaceAnswer NightDialog::AskReplace(const QString& question,
                                                   bool in_play) {
  QMessageBox box(QMessageBox::Question, windowTitle(), question,
                  QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("replace_question"));
  QPushButton* keep =
      box.addButton(NightDialog::tr("&No, lascialo"), QMessageBox::RejectRole);
  QPushButton* new_name =
      box.addButton(NightDialog::tr("&Nuovo nome"), QMessageBox::AcceptRole);
  QPushButton* append = box.addButton(NightDialog::tr("&Aggiungi al registro"),
                                      QMessageBox::AcceptRole);
  QPushButton* replace =
      box.addButton(in_play ? NightDialog::tr("&Sostituisci e perdi la partita")
                            : NightDialog::tr("&Sostituisci"),
                    QMessageBox::DestructiveRole);
  // Enter, Esc and closing the box all choose to keep the file, so replacing it takes a deliberate
  // choice of that button.
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  box.exec();
  // The buttons are told apart by their pointers, because the new name and the append share the
  // same role. Whatever is not one of these three counts as keeping the register.
  if (box.clickedButton() == replace) return ReplaceAnswer::kReplace;
  if (box.clickedButton() == new_name) return ReplaceAnswer::kNewName;
  if (box.clickedButton() == append) return ReplaceAnswer::kAppend;
  return ReplaceAnswer::kKeep;
}

}  // namespace cartelle
