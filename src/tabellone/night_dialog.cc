// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/night_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>

#include "cards/card_generator.h"
#include "cards/card_source.h"
#include "cards/register_file.h"
#include "cards/series_generator.h"
#include "cards/system_sources.h"
#include "common/run_error.h"
#include "common/safe_file.h"
#include "desktop/wait_cursor.h"
#include "printing/layout_library.h"
#include "printing/qt/logo_image.h"
#include "printing/qt/pdf_file_job.h"
#include "printing/qt/printer_job.h"

namespace cartelle {
namespace {

constexpr int kMaxSeries = 166'666;
constexpr int kMaxLooseCards = 1'000'000;
constexpr int64_t kMaxSerial = 2'147'483'647;

std::string ToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString Thousands(int64_t value) {
  return QLocale(QLocale::Italian, QLocale::Italy)
      .toString(static_cast<qlonglong>(value));
}

// A label whose text is also its field's accessible name, as a screen reader
// announces the field.
QLabel* Label(const QString& text, QWidget* field) {
  auto* label = new QLabel(text);
  label->setBuddy(field);
  const QString name = QString(text).remove(QLatin1Char('&'));
  field->setAccessibleName(name);
  // Under AT-SPI a combo box is named by its text; the field typed into
  // carries the label.
  if (auto* combo = qobject_cast<QComboBox*>(field);
      combo != nullptr && combo->lineEdit() != nullptr) {
    combo->lineEdit()->setAccessibleName(name);
  }
  return label;
}

// Whether two paths name one file: the same path once made absolute, or one
// file reached through a link or a second hard link.
bool SameFile(const QString& a, const QString& b) {
  const QFileInfo first(a);
  const QFileInfo second(b);
  if (first.absoluteFilePath() == second.absoluteFilePath()) return true;
  std::error_code error;
  return first.exists() && second.exists() &&
         std::filesystem::equivalent(ToPath(a), ToPath(b), error);
}

QPushButton* Button(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The print path of the preview and of the dialog's own buttons: the
// register goes with the first output that succeeds.
class NightDialog::CommittingPath : public PrintPath {
 public:
  explicit CommittingPath(NightDialog& dialog) : dialog_(dialog) {}
  Delivery Print(const RecordedJob& job, const PrintChoice& choice) override {
    return dialog_.Deliver(job, choice);
  }

 private:
  NightDialog& dialog_;
};

NightDialog::NightDialog(std::function<void(const QString&)> opened,
                         PrintPath* print_path, RandomSource* random,
                         QWidget* parent)
    : QDialog(parent),
      opened_(std::move(opened)),
      random_(random != nullptr ? *random : ProcessRandom()),
      print_path_(print_path != nullptr ? print_path : &system_path_),
      committing_path_(std::make_unique<CommittingPath>(*this)),
      preview_(*committing_path_) {
  setObjectName(QStringLiteral("night_dialog"));
  setWindowTitle(QStringLiteral("Cartelle della serata"));
  BuildFields();
  Restore();
  UpdateFirstSerial();
  UpdateSummary();
}

NightDialog::~NightDialog() = default;

void NightDialog::BuildFields() {
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  loose_ = new QCheckBox(QStringLiteral("Cartelle s&ciolte"));
  loose_->setObjectName(QStringLiteral("loose_check"));
  loose_->setToolTip(
      QStringLiteral("Cartelle una per una invece che in serie da sei"));
  series_ = new QSpinBox;
  series_->setObjectName(QStringLiteral("series_field"));
  series_->setRange(1, kMaxSeries);
  series_->setValue(20);
  series_->setToolTip(QStringLiteral(
      "Serie da sei cartelle, che insieme hanno ogni numero da 1 a 90"));
  series_label_ = Label(QStringLiteral("&Serie"), series_);
  cards_field_ = new QSpinBox;
  cards_field_->setObjectName(QStringLiteral("cards_field"));
  cards_field_->setRange(1, kMaxLooseCards);
  cards_field_->setValue(120);
  cards_label_ = Label(QStringLiteral("C&artelle"), cards_field_);
  first_ = new QSpinBox;
  first_->setObjectName(QStringLiteral("first_field"));
  first_->setRange(1, std::numeric_limits<int>::max());
  header_ = new QLineEdit;
  header_->setObjectName(QStringLiteral("header_field"));
  face_ = new QComboBox;
  face_->setObjectName(QStringLiteral("face_field"));
  face_->setEditable(true);
  face_->setInsertPolicy(QComboBox::NoInsert);
  face_->addItems(QFontDatabase::families());
  size_ = new QLineEdit(QStringLiteral("24"));
  size_->setObjectName(QStringLiteral("size_field"));
  size_->setToolTip(QStringLiteral("Dimensione dei numeri, in punti"));
  offset_ = new QLineEdit(QStringLiteral("170"));
  offset_->setObjectName(QStringLiteral("offset_field"));
  offset_->setToolTip(QStringLiteral(
      "Scostamento verticale dei numeri, in decimi di millimetro"));
  cut_lines_ = new QCheckBox(QStringLiteral("&Linee taglio"));
  cut_lines_->setObjectName(QStringLiteral("cut_lines_check"));
  layout_ = new QComboBox;
  layout_->setObjectName(QStringLiteral("layout_field"));
  QString layout_problem;
  try {
    std::vector<std::string> warnings;
    layouts_ = AvailableLayouts(&warnings);
    for (const std::string& warning : warnings) {
      layout_problem += QString::fromStdString(warning) + QLatin1Char('\n');
    }
    layout_problem = layout_problem.trimmed();
  } catch (const RunError& error) {
    // A broken layout file of the user's leaves the others; the field says
    // why some are missing.
    layouts_ = {ClassicLayout()};
    layout_problem = QString::fromUtf8(error.what());
  }
  for (const SheetLayout& layout : layouts_) {
    layout_->addItem(QStringLiteral("%1 — %2").arg(
                         QString::fromStdString(layout.name),
                         QString::fromStdString(layout.description)),
                     QString::fromStdString(layout.name));
  }
  layout_->setToolTip(layout_problem.isEmpty()
                          ? QStringLiteral("Come stanno le cartelle "
                                           "sui fogli")
                          : layout_problem);
  logo_ = new QLineEdit;
  logo_->setObjectName(QStringLiteral("logo_field"));
  logo_->setPlaceholderText(QStringLiteral("nessuno"));
  logo_->setToolTip(QStringLiteral(
      "Un'immagine (PNG, JPEG o SVG) a sinistra dell'intestazione di ogni "
      "cartella"));
  QPushButton* browse_logo =
      Button(QStringLiteral("Sfoglia..."), "browse_logo_button");
  browse_logo->setAccessibleName(QStringLiteral("Sfoglia logo"));
  register_ = new QLineEdit;
  register_->setObjectName(QStringLiteral("register_field"));
  register_->setMinimumWidth(register_->fontMetrics().averageCharWidth() * 60);
  QPushButton* browse = Button(QStringLiteral("S&foglia..."), "browse_button");
  append_ = new QCheckBox(QStringLiteral("A&ggiungi al registro"));
  append_->setObjectName(QStringLiteral("append_check"));
  append_->setToolTip(QStringLiteral(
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
  form->addRow(Label(QStringLiteral("&Primo numero"), first_), first_);
  form->addRow(Label(QStringLiteral("&Intestazione"), header_), header_);
  form->addRow(Label(QStringLiteral("Ca&rattere"), face_), face_);
  // The numbers' size and place, and the cut lines, on one row.
  auto* look_row = new QHBoxLayout;
  look_row->addWidget(size_, 1);
  look_row->addSpacing(12);
  look_row->addWidget(Label(QStringLiteral("Sc&ostamento"), offset_));
  look_row->addWidget(offset_, 1);
  look_row->addSpacing(12);
  look_row->addWidget(cut_lines_);
  form->addRow(Label(QStringLiteral("&Dimensione"), size_), look_row);
  form->addRow(Label(QStringLiteral("I&mpaginazione"), layout_), layout_);
  auto* logo_row = new QHBoxLayout;
  logo_row->addWidget(logo_, 1);
  logo_row->addWidget(browse_logo);
  form->addRow(Label(QStringLiteral("&Logo"), logo_), logo_row);
  auto* register_row = new QHBoxLayout;
  register_row->addWidget(register_, 1);
  register_row->addWidget(browse);
  form->addRow(Label(QStringLiteral("Regis&tro"), register_), register_row);
  form->addRow(QString(), append_);
  column->addLayout(form);

  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setWordWrap(true);
  column->addWidget(summary_);

  auto* buttons = new QDialogButtonBox;
  QPushButton* preview = Button(QStringLiteral("A&nteprima"), "preview_button");
  QPushButton* print = Button(QStringLiteral("Stam&pa..."), "print_button");
  QPushButton* pdf = Button(QStringLiteral("Salva P&DF..."), "save_pdf_button");
  QPushButton* close = Button(QStringLiteral("Chiudi"), "close_button");
  buttons->addButton(preview, QDialogButtonBox::ActionRole);
  buttons->addButton(print, QDialogButtonBox::ActionRole);
  buttons->addButton(pdf, QDialogButtonBox::ActionRole);
  buttons->addButton(close, QDialogButtonBox::RejectRole);
  column->addWidget(buttons);

  connect(preview, &QPushButton::clicked, this, &NightDialog::Preview);
  connect(print, &QPushButton::clicked, this, &NightDialog::Print);
  connect(pdf, &QPushButton::clicked, this, &NightDialog::SavePdf);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, &NightDialog::BrowseRegister);
  connect(browse_logo, &QPushButton::clicked, this, &NightDialog::BrowseLogo);
  connect(loose_, &QCheckBox::toggled, this, &NightDialog::UpdateSummary);
  connect(append_, &QCheckBox::toggled, this, &NightDialog::UpdateFirstSerial);
  connect(register_, &QLineEdit::editingFinished, this,
          &NightDialog::UpdateFirstSerial);
  for (QSpinBox* box : {series_, cards_field_, first_}) {
    connect(box, &QSpinBox::valueChanged, this, &NightDialog::UpdateSummary);
  }
  for (QLineEdit* line : {header_, size_, offset_, logo_, register_}) {
    connect(line, &QLineEdit::textChanged, this, &NightDialog::UpdateSummary);
  }
  connect(face_, &QComboBox::currentTextChanged, this,
          &NightDialog::UpdateSummary);
  connect(cut_lines_, &QCheckBox::toggled, this, &NightDialog::UpdateSummary);
  connect(layout_, &QComboBox::currentIndexChanged, this,
          &NightDialog::UpdateSummary);
}

QString NightDialog::DefaultRegisterPath() {
  QString documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath();
  const QString stem =
      documents + QStringLiteral("/Tombola/registro-") +
      QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  QString path = stem + QStringLiteral(".csv");
  for (int n = 2; QFileInfo::exists(path); ++n) {
    path = stem + QStringLiteral("-%1.csv").arg(n);
  }
  return path;
}

QString NightDialog::LastHeader() {
  return QSettings().value(QStringLiteral("serata/intestazione")).toString();
}

void NightDialog::Restore() {
  QSettings settings;
  settings.beginGroup(QStringLiteral("serata"));
  loose_->setChecked(settings.value(QStringLiteral("sciolte"), false).toBool());
  series_->setValue(settings.value(QStringLiteral("serie"), 20).toInt());
  cards_field_->setValue(
      settings.value(QStringLiteral("cartelle"), 120).toInt());
  header_->setText(settings.value(QStringLiteral("intestazione")).toString());
  const QString face =
      settings
          .value(QStringLiteral("carattere"), QStringLiteral("Times New Roman"))
          .toString();
  face_->setCurrentIndex(face_->findText(face, Qt::MatchExactly));
  face_->setEditText(face);
  size_->setText(
      settings.value(QStringLiteral("dimensione"), QStringLiteral("24"))
          .toString());
  offset_->setText(
      settings.value(QStringLiteral("scostamento"), QStringLiteral("170"))
          .toString());
  cut_lines_->setChecked(
      settings.value(QStringLiteral("linee_taglio"), false).toBool());
  const int layout = layout_->findData(
      settings
          .value(QStringLiteral("impaginazione"), QStringLiteral("classica"))
          .toString());
  if (layout >= 0) layout_->setCurrentIndex(layout);
  logo_->setText(settings.value(QStringLiteral("logo")).toString());
  // A new night gets a register of its own, never yesterday's overwritten:
  // the last register comes back only to be added to.
  const bool append =
      settings.value(QStringLiteral("aggiungi"), false).toBool();
  const QString last = settings.value(QStringLiteral("registro")).toString();
  if (append && !last.isEmpty() && QFileInfo::exists(last)) {
    register_->setText(last);
    append_->setChecked(true);
  } else {
    register_->setText(DefaultRegisterPath());
  }
}

void NightDialog::Remember() const {
  QSettings settings;
  settings.beginGroup(QStringLiteral("serata"));
  settings.setValue(QStringLiteral("sciolte"), loose_->isChecked());
  settings.setValue(QStringLiteral("serie"), series_->value());
  settings.setValue(QStringLiteral("cartelle"), cards_field_->value());
  settings.setValue(QStringLiteral("intestazione"), header_->text());
  settings.setValue(QStringLiteral("carattere"), face_->currentText());
  settings.setValue(QStringLiteral("dimensione"), size_->text());
  settings.setValue(QStringLiteral("scostamento"), offset_->text());
  settings.setValue(QStringLiteral("linee_taglio"), cut_lines_->isChecked());
  settings.setValue(QStringLiteral("impaginazione"), layout_->currentData());
  settings.setValue(QStringLiteral("logo"), logo_->text());
  settings.setValue(QStringLiteral("aggiungi"), append_->isChecked());
  settings.setValue(QStringLiteral("registro"), register_->text());
}

void NightDialog::done(int result) {
  Remember();
  QDialog::done(result);
}

NightRequest NightDialog::Request() const {
  NightRequest request;
  request.loose = loose_->isChecked();
  request.series = series_->value();
  request.cards = cards_field_->value();
  request.first_serial = first_->value();
  request.fields.header = header_->text().toStdString();
  request.fields.face = face_->currentText().toStdString();
  request.fields.size = size_->text().toStdString();
  request.fields.offset = offset_->text().toStdString();
  request.fields.cut_lines = cut_lines_->isChecked() ? 1 : 0;
  request.layout = layout_->currentData().toString().toStdString();
  request.logo = logo_->text().trimmed();
  request.register_path = register_->text().trimmed();
  request.append = append_->isChecked();
  return request;
}

// "Primo numero" follows the register that the cards are added to; a
// register that does not read leaves the field as it is, and the run says
// why.
void NightDialog::UpdateFirstSerial() {
  int64_t first = 1;
  if (append_->isChecked() && QFileInfo::exists(register_->text().trimmed())) {
    try {
      first = ContinuationOf(
                  CardRegister::Load(ToPath(register_->text().trimmed())))
                  .first_serial;
    } catch (const RunError&) {
      return;
    }
  }
  first_->setValue(static_cast<int>(std::min<int64_t>(first, kMaxSerial)));
}

void NightDialog::UpdateSummary() {
  series_label_->setVisible(!loose_->isChecked());
  series_->setVisible(!loose_->isChecked());
  cards_label_->setVisible(loose_->isChecked());
  cards_field_->setVisible(loose_->isChecked());
  const NightRequest request = Request();
  const int64_t cards = request.CardCount();
  const int index = std::max(layout_->currentIndex(), 0);
  const int64_t pages = index < static_cast<int>(layouts_.size())
                            ? layouts_[index].SheetsFor(cards)
                            : (cards + 2) / 3;
  summary_->setText(
      QStringLiteral("%1 %2 su %3 %4, numerate da %5 a %6.")
          .arg(Thousands(cards),
               cards == 1 ? QStringLiteral("cartella")
                          : QStringLiteral("cartelle"),
               Thousands(pages),
               pages == 1 ? QStringLiteral("pagina") : QStringLiteral("pagine"),
               Thousands(request.first_serial),
               Thousands(request.first_serial + cards - 1)));
}

void NightDialog::BrowseRegister() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Registro della serata"), register_->text(),
      QStringLiteral("Registro delle cartelle (*.csv)"), nullptr,
      QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  register_->setText(path);
  UpdateFirstSerial();
}

void NightDialog::BrowseLogo() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Logo delle cartelle"), logo_->text(),
      QStringLiteral("Immagini (*.png *.jpg *.jpeg *.svg);;Tutti i file (*)"),
      nullptr, QFileDialog::DontUseNativeDialog);
  if (!path.isEmpty()) logo_->setText(path);
}

bool NightDialog::EnsureCards() {
  const NightRequest request = Request();
  if (drawn_ && *drawn_ == request) return true;
  drawn_.reset();
  job_.Discard();
  entries_.clear();
  kept_cards_.clear();
  committed_ = false;
  CheckRequest(request);

  // Too many cards to hold as a job: they are drawn while the first output
  // is written, and kept as numbers for the copies.
  if (request.CardCount() > kMaxCards) {
    drawn_ = request;
    return true;
  }
  FixedFields fields(request.fields);
  LocalClock clock;
  const CardGenerator generator(random_, clock);
  SeriesGenerator series_generator(random_);
  SeriesCards series(series_generator);
  ClassicCards classic(generator);
  CardSource& source = request.loose ? static_cast<CardSource&>(classic)
                                     : static_cast<CardSource&>(series);
  const RunOutcome outcome =
      WithProgress(request.CardCount(), [&](const CardObserver& observer) {
        return NumberedRun(
            PlanFor(request), fields, source, job_,
            [this](const RegisterEntry& entry) { entries_.push_back(entry); },
            observer);
      });
  if (outcome == RunOutcome::kStopped) {
    job_.Discard();
    entries_.clear();
    return false;
  }
  job_.EndJob();
  drawn_ = request;
  return true;
}

void NightDialog::CheckRequest(const NightRequest& request) {
  const int64_t cards = request.CardCount();
  blame_ = QStringLiteral("«Primo numero»");
  if (request.first_serial + cards - 1 > kMaxSerial) {
    throw RunError("L'ultima cartella avrebbe il numero " +
                   std::to_string(request.first_serial + cards - 1) +
                   ", oltre il massimo di 2.147.483.647.");
  }
  blame_ = QStringLiteral("«Registro»");
  if (request.register_path.isEmpty()) {
    throw RunError("Manca il file del registro delle cartelle.");
  }
  const std::string register_path = ToPath(request.register_path);
  // The nights' own folder in the documents is made at its first use; any
  // other folder must be there.
  const QString own_folder = QFileInfo(DefaultRegisterPath()).absolutePath();
  if (QFileInfo(request.register_path).absolutePath() == own_folder) {
    QDir().mkpath(own_folder);
  }
  SafeFile::CheckDestination(register_path);
  first_series_ = 1;
  codes_.Clear();
  coded_ = true;
  if (request.append) {
    const CardRegister old_cards = CardRegister::Load(register_path);
    // Cards added to a register without codes get none, like its own.
    coded_ = old_cards.coded();
    const RegisterContinuation next = ContinuationOf(old_cards);
    if (request.first_serial < next.first_serial) {
      blame_ = QStringLiteral("«Primo numero»");
      throw RunError("Il registro ha già cartelle fino al numero " +
                     std::to_string(next.first_serial - 1) +
                     ": le nuove cartelle partono da " +
                     std::to_string(next.first_serial) + " in su.");
    }
    if (!request.loose) first_series_ = next.first_series;
  }
  blame_ = QStringLiteral("«Logo»");
  drawn_logo_.reset();
  if (!request.logo.isEmpty()) {
    // Read before the first card: a missing file or no image stops here.
    const QImage image = LoadLogoImage(ToPath(request.logo));
    drawn_logo_ = Logo{ToPath(request.logo),
                       static_cast<double>(image.width()) / image.height()};
  }
  blame_.clear();
  drawn_layout_ = ClassicLayout();
  for (const SheetLayout& layout : layouts_) {
    if (layout.name == request.layout) drawn_layout_ = layout;
  }
}

NumberedRunPlan NightDialog::PlanFor(const NightRequest& request) {
  return {request.CardCount(),
          true,
          request.first_serial,
          first_series_,
          &drawn_layout_,
          &measure_,
          drawn_logo_ ? &*drawn_logo_ : nullptr,
          coded_ ? &codes_ : nullptr};
}

RunOutcome NightDialog::WithProgress(
    int64_t cards, const std::function<RunOutcome(const CardObserver&)>& run) {
  QProgressDialog progress(QStringLiteral("Preparazione delle cartelle..."),
                           QStringLiteral("Annulla"), 0,
                           static_cast<int>(cards), this);
  progress.setObjectName(QStringLiteral("progress"));
  progress.setWindowTitle(windowTitle());
  // Modal, so that no field changes while the cards are drawn.
  progress.setWindowModality(Qt::WindowModal);
  auto* bar = new QProgressBar(&progress);
  bar->setFormat(QStringLiteral("%v di %m"));
  progress.setBar(bar);
  progress.setRange(0, static_cast<int>(cards));
  progress.setMinimumDuration(kProgressDelayMs);
  progress.setValue(0);
  WaitCursor wait;
  // The dialog takes the events of the whole program at each of its steps:
  // a step for every card would cost more than the cards themselves.
  auto last_step = std::chrono::steady_clock::now();
  return run([&](int64_t made) {
    const auto now = std::chrono::steady_clock::now();
    if (made < cards && now - last_step < std::chrono::milliseconds(25)) {
      return true;
    }
    last_step = now;
    progress.setValue(static_cast<int>(made));
    if (progress.isVisible()) wait.Release();
    return !progress.wasCanceled();
  });
}

void NightDialog::CheckOutput(const PrintChoice& choice) {
  blame_ = QStringLiteral("«Registro»");
  if (!choice.pdf_file.empty() &&
      SameFile(QFile::decodeName(choice.pdf_file.c_str()),
               drawn_->register_path)) {
    throw RunError(
        "Il PDF andrebbe nel file del registro, e lo coprirebbe: scegliere per "
        "le cartelle un altro file, o un altro registro.");
  }
  if (!committed_ && drawn_->append &&
      ContinuationOf(CardRegister::Load(ToPath(drawn_->register_path)))
              .first_serial > drawn_->first_serial) {
    // Another batch went into the register since these cards were drawn:
    // their serials are taken.
    throw RunError(
        "Il registro è cambiato da quando le cartelle sono state preparate, e "
        "i loro numeri sono già presi: preparare di nuovo le cartelle.");
  }
  blame_.clear();
}

std::unique_ptr<RegisterFile> NightDialog::OpenRegister() {
  blame_ = QStringLiteral("«Registro»");
  const std::string path = ToPath(drawn_->register_path);
  auto file = drawn_->append
                  ? std::make_unique<RegisterFile>(path, RegisterFile::Append{})
                  : std::make_unique<RegisterFile>(path);
  blame_.clear();
  return file;
}

Delivery NightDialog::Deliver(const RecordedJob& job,
                              const PrintChoice& choice) {
  CheckOutput(choice);
  if (committed_) return print_path_->Print(job, choice);
  const std::unique_ptr<RegisterFile> file = OpenRegister();
  for (const RegisterEntry& entry : entries_) file->Add(entry);
  file->Finish();
  RegisterFile::PairCommit pair(*file);
  const Delivery delivery = print_path_->Print(job, choice);
  pair.Done();
  committed_ = true;
  return delivery;
}

std::optional<Delivery> NightDialog::Stream(const PrintChoice& choice) {
  CheckOutput(choice);
  std::unique_ptr<PdfFileJob> out;
  if (!choice.pdf_file.empty()) {
    // Pages are written as they are made, so a file takes them all.
    if (!choice.settings.page_ranges.empty()) {
      throw RunError(
          "In un file PDF vanno tutte le pagine delle cartelle: scegliere "
          "«Stampa tutto» nella finestra di stampa.");
    }
    out = std::make_unique<PdfFileJob>(choice.pdf_file);
  } else {
    out = std::make_unique<PrinterJob>(choice.printer, choice.settings);
  }
  FixedFields fields(drawn_->fields);
  const NumberedRunPlan plan = PlanFor(*drawn_);
  RunOutcome outcome;
  if (committed_) {
    ListedCards copies(kept_cards_, !drawn_->loose);
    outcome = WithProgress(plan.cards, [&](const CardObserver& observer) {
      return PrintNumberedRun(plan, fields, copies, *out, nullptr, observer);
    });
  } else {
    const std::unique_ptr<RegisterFile> file = OpenRegister();
    LocalClock clock;
    const CardGenerator generator(random_, clock);
    SeriesGenerator series_generator(random_);
    SeriesCards series(series_generator);
    ClassicCards classic(generator);
    KeptCards kept(drawn_->loose ? static_cast<CardSource&>(classic)
                                 : static_cast<CardSource&>(series));
    outcome = WithProgress(plan.cards, [&](const CardObserver& observer) {
      return PrintNumberedRun(plan, fields, kept, *out, file.get(), observer);
    });
    if (outcome == RunOutcome::kCompleted) {
      kept_cards_ = kept.cards();
      committed_ = true;
    }
  }
  if (outcome == RunOutcome::kStopped) return std::nullopt;
  const auto* printer = dynamic_cast<const PrinterJob*>(out.get());
  return printer != nullptr && printer->queue_paused() ? Delivery::kHeld
                                                       : Delivery::kDone;
}

void NightDialog::Delivered(const Printed& printed) {
  if (printed.delivery == Delivery::kHeld) {
    ShowMessage(HeldJobMessage(printed.choice.printer));
  }
  Remember();
  if (opened_) opened_(drawn_->register_path);
}

void NightDialog::Report(const RunError& error) {
  QString message = QStringLiteral("%1").arg(QString::fromUtf8(error.what()));
  QString field = blame_;
  if (error.field() == Field::kSize) field = QStringLiteral("«Dimensione»");
  if (error.field() == Field::kOffset) field = QStringLiteral("«Scostamento»");
  message += field.isEmpty() ? QStringLiteral(
                                   "\n\nNulla è stato scritto. Controllare la "
                                   "stampante e riprovare.")
                             : QStringLiteral(
                                   "\n\nNulla è stato scritto. Correggere %1 e "
                                   "riprovare.")
                                   .arg(field);
  blame_.clear();
  ShowMessage(message);
}

bool NightDialog::Large() const {
  return drawn_ && drawn_->CardCount() > kMaxCards;
}

void NightDialog::Preview() {
  try {
    if (!EnsureCards()) return;
    if (Large()) {
      blame_ = drawn_->loose ? QStringLiteral("«Cartelle»")
                             : QStringLiteral("«Serie»");
      throw RunError("L'anteprima mostra al massimo " +
                     Thousands(kMaxCards).toStdString() + " cartelle (" +
                     Thousands(kMaxCards / 6).toStdString() +
                     " serie); «Stampa...» e «Salva PDF...» fanno anche "
                     "tutte queste.");
    }
    if (const std::optional<Printed> printed = ShowPreview(job_)) {
      Delivered(*printed);
    }
  } catch (const RunError& error) {
    Report(error);
  }
}

void NightDialog::Print() {
  try {
    if (!EnsureCards()) return;
    if (Large()) {
      const std::optional<PrintChoice> choice =
          preview_.Ask(drawn_layout_.SheetsFor(drawn_->CardCount()),
                       drawn_layout_.paper, this, windowTitle());
      if (!choice) return;
      if (const std::optional<Delivery> delivery = Stream(*choice)) {
        Delivered({*choice, *delivery});
      }
      return;
    }
    if (const std::optional<Printed> printed =
            preview_.Print(job_, this, windowTitle())) {
      Delivered(*printed);
    }
  } catch (const RunError& error) {
    Report(error);
  }
}

void NightDialog::SavePdf() {
  try {
    if (!EnsureCards()) return;
    const QFileInfo register_file(drawn_->register_path);
    QString suggested = register_file.absolutePath() + QLatin1Char('/') +
                        register_file.completeBaseName() +
                        QStringLiteral(".pdf");
    suggested.replace(QStringLiteral("/registro-"),
                      QStringLiteral("/cartelle-"));
    const QString path = ChoosePdfFile(suggested);
    if (path.isEmpty()) return;
    PrintChoice choice;
    choice.pdf_file = ToPath(path);
    if (!Large()) {
      Delivered({choice, Deliver(job_, choice)});
    } else if (const std::optional<Delivery> delivery = Stream(choice)) {
      Delivered({choice, *delivery});
    }
  } catch (const RunError& error) {
    Report(error);
  }
}

std::optional<Printed> NightDialog::ShowPreview(const RecordedJob& job) {
  return preview_.Show(job, this, windowTitle());
}

QString NightDialog::ChoosePdfFile(const QString& suggested) {
  // Qt's own dialog, the same on every desktop, and one that a screen
  // reader can fill in.
  return QFileDialog::getSaveFileName(
      this, QStringLiteral("Salva le cartelle in PDF"), suggested,
      QStringLiteral("PDF (*.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
}

void NightDialog::ShowMessage(const QString& message) {
  QMessageBox::warning(this, windowTitle(), message);
}

}  // namespace cartelle
