// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/night_outputs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "common/message.h"
#include "common/run_error.h"
#include "desktop/program_language.h"
#include "desktop/wait_cursor.h"
#include "printing/qt/logo_image.h"
#include "printing/qt/printer_job.h"
#include "tabellone/night_dialog.h"
#include "tabellone/register_names.h"

namespace cartelle {

// Draws the cards a form asks for, then previews, prints or saves them as PDF. Preview, Print and
// SavePdf share one path: EnsureCards draws or reuses the cards, EnsureJob lays them out,
// MayWriteRegister settles an existing register, and AfterOutput updates the dialog and the board.
// Sets over the preview limit skip the laid-out job and go through PrintLarge, which sends the
// drawn cards straight to the output. The steps share run_, job_ and laid_look_, and a changed
// order empties all three. A step that may fail first puts its field in field_to_correct_, which
// Report reads when the RunError arrives.
std::string EncodedPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString Thousands(int64_t value) {
  // Grouping follows the language of the window: 12345 gives "12,345" in English and "12.345" in
  // Italian.
  const QLocale locale = WindowLanguage() == Language::kEnglish
                             ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                             : QLocale(QLocale::Italian, QLocale::Italy);
  return locale.toString(static_cast<qlonglong>(value));
}

QString CardsText(int64_t cards) {
  // Only exactly 1 takes the singular, so 0 reads "0 cartelle".
  return Thousands(cards) +
         (cards == 1
              ? QCoreApplication::translate("NightOutputs", " cartella")
              : QCoreApplication::translate("NightOutputs", " cartelle"));
}

bool SameFile(const QString& a, const QString& b) {
  // An empty path stands for no register, so two empty paths do not match.
  if (a.isEmpty() || b.isEmpty()) return false;
  // Comparing the absolute paths first lets two names match even when neither file exists yet, as
  // with a PDF aimed at a register still to be written.
  if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()) {
    return true;
  }
  std::error_code error;
  // Only files on disk can be compared by identity. With the error_code argument a failed
  // comparison counts as false instead of throwing.
  return QFileInfo::exists(a) && QFileInfo::exists(b) &&
         std::filesystem::equivalent(EncodedPath(a), EncodedPath(b), error);
}

// The print path of the preview: the register goes with the first output
// that succeeds.
class NightOutputs::CommittingPath : public PrintPath {
 public:
  explicit CommittingPath(NightOutputs& outputs) : outputs_(outputs) {}
  // Prints started inside preview_ arrive here, so they get the same register checks and commit as
  // SavePdf.
  JobState Print(const RecordedJob& job, const PrintChoice& choice) override {
    return outputs_.PrintCommitting(job, choice);
  }

 private:
  NightOutputs& outputs_;
};

// preview_ takes a reference to *committing_path_, so committing_path_ must stay declared before
// it in the class: members are initialised in declaration order.
NightOutputs::NightOutputs(NightDialog& dialog, PrintPath& print_path,
                           RandomSource& random)
    : dialog_(dialog),
      board_(dialog.board_),
      random_(random),
      print_path_(print_path),
      committing_path_(std::make_unique<CommittingPath>(*this)),
      preview_(*committing_path_) {
  if (board_.last_print != nullptr) {
    preview_.share_last_choice(*board_.last_print);
  }
}

// Defined here because the unique_ptr needs the complete CommittingPath to delete it, and the
// header only declares that class.
NightOutputs::~NightOutputs() = default;

const std::vector<RegisterEntry>& NightOutputs::cards() const {
  // Gives the reference something to point at before any cards are drawn. A reference into run_
  // lasts only until EnsureCards resets it.
  static const std::vector<RegisterEntry> kNone;
  return run_ ? run_->entries() : kNone;
}

bool NightOutputs::EnsureCards() {
  const NightOrder order = dialog_.Request().order;
  // An equal order keeps the drawn cards, so a preview followed by a print gives the same cards; a
  // change of look alone does not draw again.
  if (run_ && run_->order() == order) return true;
  // From here everything tied to the old cards goes, including the agreement to replace a
  // register, which held for that set only.
  run_.reset();
  job_.Discard();
  laid_look_.reset();
  replace_agreed_ = false;
  field_to_correct_ = QCoreApplication::translate("NightOutputs", "«Registro»");
  if (order.register_path.empty()) {
    throw RunError(Message("Manca il file del registro delle cartelle."));
  }
  // The nights' own folder in the documents is made at its first use; any
  // other folder must be there.
  const QString own_folder = QFileInfo(DefaultRegisterPath()).absolutePath();
  if (QFileInfo(dialog_.register_->text().trimmed()).absolutePath() ==
      own_folder) {
    QDir().mkpath(own_folder);
  }
  // Drawn into a local, so that a throw or a stop leaves run_ empty and the next action starts
  // afresh rather than using half a set.
  NightRun run(order, random_);
  field_to_correct_ =
      QCoreApplication::translate("NightOutputs", "«Primo numero»");
  run.CheckSerials();
  field_to_correct_.clear();
  if (WithProgress(order.cards, [&run](const CardObserver& observer) {
        return run.Draw(observer);
      }) == RunOutcome::kStopped) {
    return false;
  }
  run_.emplace(std::move(run));
  return true;
}

NightLook NightOutputs::EnsureLook() {
  const NightLookFields look = dialog_.Request().look;
  field_to_correct_ = QCoreApplication::translate("NightOutputs", "«Logo»");
  look_logo_.reset();
  if (!look.logo.isEmpty()) {
    // Read before the first card: a missing file or no image stops here.
    const QImage image = LoadLogoImage(EncodedPath(look.logo));
    // The second value is width over height: an image 400 by 200 gives 2.0.
    look_logo_ = Logo{EncodedPath(look.logo),
                      static_cast<double>(image.width()) / image.height()};
  }
  field_to_correct_.clear();
  // The classic layout stands when no layout has the name in the form.
  look_layout_ = ClassicLayout();
  for (const SheetLayout& layout : dialog_.layouts_) {
    if (layout.name == look.layout) look_layout_ = layout;
  }
  // The result points into members of this object, so the next EnsureLook changes what an earlier
  // NightLook refers to.
  return {&look_layout_, look.fields, &measure_,
          look_logo_ ? &*look_logo_ : nullptr};
}

void NightOutputs::EnsureJob() {
  const NightLookFields look = dialog_.Request().look;
  // Both tests are needed: the look must be unchanged and the recorded job complete.
  if (laid_look_ == look && job_.ended()) return;
  job_.Discard();
  // Stays empty if the layout is stopped or throws. Callers test laid_look_ afterwards to learn
  // whether job_ can be used.
  laid_look_.reset();
  const NightLook read = EnsureLook();
  if (WithProgress(run_->order().cards, [&](const CardObserver& observer) {
        return run_->Lay(read, job_, observer);
      }) == RunOutcome::kCompleted) {
    laid_look_ = look;
  }
}

bool NightOutputs::MayWriteRegister() {
  const QString path = dialog_.register_->text().trimmed();
  // No question is needed once the operator agreed, once this run's register is committed, when
  // the cards are appended, or when there is no file to replace.
  if (replace_agreed_ || run_->committed() || run_->order().append ||
      !QFileInfo::exists(path)) {
    return true;
  }
  // The cards it holds, as its lines after the header say: only the
  // question depends on it.
  int64_t lines = -1;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    while (!file.atEnd()) {
      if (!file.readLine().trimmed().isEmpty()) ++lines;
    }
  }
  const QString cards = QCoreApplication::translate("NightOutputs", "con ") +
                        CardsText(std::max<int64_t>(lines, 0));
  const QString in_play =
      board_.register_in_play ? board_.register_in_play() : QString();
  const int draws = board_.draws_in_play ? board_.draws_in_play() : 0;
  // The sterner question is for a game with at least one number drawn; before the first draw, the
  // register in play gets the plain one.
  const bool playing = draws > 0 && SameFile(path, in_play);
  const QString name = QFileInfo(path).fileName();
  const QString question =
      playing ? QCoreApplication::translate(
                    "NightOutputs",
                    "«%1» è il registro della partita in corso, %2 e %3 "
                    "numeri estratti. Sostituirlo con le nuove cartelle fa "
                    "perdere la partita e i premi già vinti.\n\nSi possono "
                    "invece salvare le nuove cartelle con un nuovo nome, o "
                    "aggiungerle al registro.")
                    .arg(name, cards)
                    .arg(draws)
              : QCoreApplication::translate(
                    "NightOutputs",
                    "Il registro «%1» esiste già, %2. Sostituirlo "
                    "con le nuove cartelle?")
                    .arg(name, cards);
  switch (dialog_.AskReplace(question, playing)) {
    case NightDialog::ReplaceAnswer::kReplace:
      replace_agreed_ = true;
      return true;
    case NightDialog::ReplaceAnswer::kNewName:
      run_->MoveRegister(EncodedPath(NextFreePath(path)));
      // The field must follow the moved register, or the form's order would differ from
      // run_->order() and the next action would draw other cards.
      dialog_.register_->setText(
          QFile::decodeName(run_->order().register_path.c_str()));
      return true;
    case NightDialog::ReplaceAnswer::kAppend:
      // Appending changes the order, so this output stops here and the operator's next action
      // draws cards for the new order.
      dialog_.append_->setChecked(true);
      dialog_.result_->setText(
          QCoreApplication::translate(
              "NightOutputs",
              "Le nuove cartelle si aggiungono al registro, da %1.")
              .arg(Thousands(dialog_.first_->value())));
      return false;
    case NightDialog::ReplaceAnswer::kKeep:
      break;
  }
  return false;
}

RunOutcome NightOutputs::WithProgress(
    int64_t cards, const std::function<RunOutcome(const CardObserver&)>& run) {
  QProgressDialog progress(
      QCoreApplication::translate("NightOutputs",
                                  "Preparazione delle cartelle..."),
      QCoreApplication::translate("NightOutputs", "Annulla"), 0,
      static_cast<int>(cards), &dialog_);
  progress.setObjectName(QStringLiteral("progress"));
  progress.setWindowTitle(dialog_.windowTitle());
  // Modal, so that no field changes while the cards are drawn.
  progress.setWindowModality(Qt::WindowModal);
  auto* bar = new QProgressBar(&progress);
  bar->setFormat(QCoreApplication::translate("NightOutputs", "%v di %m"));
  progress.setBar(bar);
  progress.setRange(0, static_cast<int>(cards));
  progress.setMinimumDuration(NightDialog::kProgressDelayMs);
  progress.setValue(0);
  WaitCursor wait;
  // The dialog takes the events of the whole program at each of its steps:
  // a step for every card would cost more than the cards themselves.
  auto last_step = std::chrono::steady_clock::now();
  return run([&](int64_t made) {
    const auto now = std::chrono::steady_clock::now();
    // Steps are at least 25 ms apart, but the last card is reported whatever the time, so the bar
    // reaches its end. «Annulla» is noticed at a step, not between two.
    if (made < cards && now - last_step < std::chrono::milliseconds(25)) {
      return true;
    }
    last_step = now;
    progress.setValue(static_cast<int>(made));
    // The wait cursor goes once the dialog shows, since the operator can then use its button.
    if (progress.isVisible()) wait.Release();
    return !progress.wasCanceled();
  });
}

void NightOutputs::CheckPdfFile(const std::string& pdf_file) {
  if (!pdf_file.empty() &&
      SameFile(QFile::decodeName(pdf_file.c_str()),
               QFile::decodeName(run_->order().register_path.c_str()))) {
    field_to_correct_ =
        QCoreApplication::translate("NightOutputs", "«Registro»");
    throw RunError(Message(
        "Il PDF andrebbe nel file del registro, e lo coprirebbe: scegliere per "
        "le cartelle un altro file, o un altro registro."));
  }
}

JobState NightOutputs::PrintCommitting(const RecordedJob& job,
                                       const PrintChoice& choice) {
  // Checked before any question or writing, since the PDF and the register in one file would
  // overwrite each other.
  CheckPdfFile(choice.pdf_file);
  // Print and SavePdf have already asked by now, and replace_agreed_ or the new free name keeps
  // this call silent. From the preview this is the first time it is asked.
  if (!MayWriteRegister()) {
    field_to_correct_ =
        QCoreApplication::translate("NightOutputs", "«Registro»");
    throw RunError(Message("Il registro non è stato sostituito."));
  }
  field_to_correct_ = QCoreApplication::translate("NightOutputs", "«Registro»");
  const JobState state =
      print_path_.PrintJoined(job, choice, run_->RegisterCommit());
  // Reached only on success; after a throw the field name remains for Report.
  field_to_correct_.clear();
  return state;
}

std::optional<JobState> NightOutputs::PrintLarge(const PrintChoice& choice) {
  CheckPdfFile(choice.pdf_file);
  std::unique_ptr<PdfFileJob> out;
  if (!choice.pdf_file.empty()) {
    // Pages are written as they are made, so a file takes them all.
    if (!choice.settings.page_ranges.empty()) {
      throw RunError(
          Message("In un file PDF vanno tutte le pagine delle cartelle: "
                  "scegliere «Stampa tutto» nella finestra di stampa."));
    }
    out = std::make_unique<PdfFileJob>(choice.pdf_file);
  } else {
    out = std::make_unique<PrinterJob>(choice.printer, choice.settings);
  }
  out->set_pdfa(choice.pdfa);
  const NightLook look = EnsureLook();
  if (WithProgress(run_->order().cards, [&](const CardObserver& observer) {
        return run_->Output(look, *out, observer);
      }) == RunOutcome::kStopped) {
    // Nothing tells the caller that the user stopped, so AfterOutput is skipped.
    return std::nullopt;
  }
  const auto* printer = dynamic_cast<const PrinterJob*>(out.get());
  // Only a printer can hold a job; for a PDF file the cast gives null and the state is kDone.
  return printer != nullptr && printer->queue_paused() ? JobState::kHeld
                                                       : JobState::kDone;
}

void NightOutputs::AfterOutput(const PrintResult& printed, bool registered) {
  if (printed.state == JobState::kHeld) {
    dialog_.ShowMessage(HeldJobMessage(printed.choice.printer));
  }
  dialog_.Remember();
  const QString cards = CardsText(run_->order().cards);
  dialog_.result_->setText(
      printed.choice.pdf_file.empty()
          ? QCoreApplication::translate("NightOutputs", "Stampato su %1 (%2)")
                .arg(QString::fromStdString(printed.choice.printer), cards)
          : QCoreApplication::translate("NightOutputs", "Salvato: %1 (%2)")
                .arg(QFileInfo(
                         QFile::decodeName(printed.choice.pdf_file.c_str()))
                         .fileName(),
                     cards));
  // `registered` is false when the register was committed before this output, so a second print
  // does not tell the board again.
  if (!registered) return;
  written_ = QFile::decodeName(run_->order().register_path.c_str());
  const bool added =
      run_->order().append &&
      SameFile(written_,
               board_.register_in_play ? board_.register_in_play() : "");
  if (board_.register_written) board_.register_written(written_);
  if (added && board_.cards_added) {
    // Both ends are included: 180 cards from serial 181 give 181 to 360.
    board_.cards_added(run_->first_serial(),
                       run_->first_serial() + run_->order().cards - 1);
  }
}

void NightOutputs::Report(const RunError& error) {
  QString field = field_to_correct_;
  // A field carried by the error itself is more exact than the step's and replaces it.
  if (error.field() == Field::kSize)
    field = QCoreApplication::translate("NightOutputs", "«Dimensione»");
  if (error.field() == Field::kOffset)
    field = QCoreApplication::translate("NightOutputs", "«Scostamento»");
  const QString message =
      QString::fromUtf8(error.what()) +
      (field.isEmpty() ? QCoreApplication::translate(
                             "NightOutputs",
                             "\n\nNulla è stato scritto. Controllare "
                             "la stampante e riprovare.")
                       : QCoreApplication::translate(
                             "NightOutputs",
                             "\n\nNulla è stato scritto. Correggere "
                             "%1 e riprovare.")
                             .arg(field));
  field_to_correct_.clear();
  dialog_.ShowMessage(message);
}

bool NightOutputs::Large() const {
  return run_ && run_->order().cards > NightDialog::kMaxCards;
}

void NightOutputs::Preview() {
  try {
    if (!EnsureCards()) return;
    if (Large()) {
      field_to_correct_ =
          run_->order().loose
              ? QCoreApplication::translate("NightOutputs", "«Cartelle»")
              : QCoreApplication::translate("NightOutputs", "«Serie»");
      throw RunError(
          Message("L'anteprima mostra al massimo {} cartelle ({} serie); "
                  "«Stampa...» e «Salva PDF...» fanno anche tutte queste.",
                  Thousands(NightDialog::kMaxCards).toStdString(),
                  Thousands(NightDialog::kMaxCards / 6).toStdString()));
    }
    EnsureJob();
    if (!laid_look_) return;
    // Read before the preview opens, because a print from inside it commits the register.
    const bool committed = run_->committed();
    if (const std::optional<PrintResult> printed = dialog_.ShowPreview(job_)) {
      AfterOutput(*printed, !committed);
    }
  } catch (const RunError& error) {
    Report(error);
  }
}

void NightOutputs::Print() {
  try {
    if (!EnsureCards()) return;
    const bool committed = run_->committed();
    if (Large()) {
      const NightLook look = EnsureLook();
      const std::optional<PrintChoice> choice =
          preview_.Ask(look.layout->SheetsFor(run_->order().cards),
                       look.layout->paper, &dialog_, dialog_.windowTitle());
      // Asked after the print dialog, so cancelling that dialog raises no question about the
      // register.
      if (!choice || !MayWriteRegister()) return;
      if (const std::optional<JobState> state = PrintLarge(*choice)) {
        AfterOutput({*choice, *state}, !committed);
      }
      return;
    }
    EnsureJob();
    if (!laid_look_) return;
    if (!MayWriteRegister()) return;
    if (const std::optional<PrintResult> printed =
            preview_.Print(job_, &dialog_, dialog_.windowTitle())) {
      AfterOutput(*printed, !committed);
    }
  } catch (const RunError& error) {
    Report(error);
  }
}

void NightOutputs::SavePdf() {
  try {
    if (!EnsureCards()) return;
    const bool committed = run_->committed();
    const QFileInfo register_file(dialog_.register_->text().trimmed());
    QString suggested = register_file.absolutePath() + QLatin1Char('/') +
                        register_file.completeBaseName() +
                        QStringLiteral(".pdf");
    // A register "registro-sabato.csv" suggests "cartelle-sabato.pdf" in the same folder; a name
    // without that prefix keeps its base name.
    suggested.replace(QStringLiteral("/registro-"),
                      QStringLiteral("/cartelle-"));
    const QString path = dialog_.ChoosePdfFile(suggested);
    if (path.isEmpty()) return;
    PrintChoice choice;
    choice.pdf_file = EncodedPath(path);
    choice.pdfa = dialog_.pdfa_->isChecked();
    if (!MayWriteRegister()) return;
    if (!Large()) {
      EnsureJob();
      if (!laid_look_) return;
      // AfterOutput runs only if PrintCommitting returns; a RunError goes to Report instead.
      AfterOutput({choice, PrintCommitting(job_, choice)}, !committed);
      return;
    }
    if (const std::optional<JobState> state = PrintLarge(choice)) {
      AfterOutput({choice, *state}, !committed);
    }
  } catch (const RunError& error) {
    Report(error);
  }
}

}  // namespace cartelle
