// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cards/card_register.h"
#include "common/run_error.h"
#include "desktop/job_preview.h"
#include "desktop/print_path.h"
#include "printing/night_run.h"
#include "printing/qt/pdf_text_measure.h"
#include "printing/recorded_job.h"
#include "printing/sheet_layout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace cartelle {

// How the cards look, as the dialog's fields hold it: none of it draws new
// cards.
struct NightLookFields {
  FieldValues fields;               // header, face, size, offset, cut lines
  std::string layout = "classica";  // the sheet layout's name
  QString logo;                     // an image on every header, "" none

  bool operator==(const NightLookFields&) const = default;
};

// What the dialog's fields ask for: the cards (two equal orders are one set
// of cards) and their look.
struct NightRequest {
  NightOrder order;
  NightLookFields look;

  bool operator==(const NightRequest&) const = default;
};

// The board as the dialog sees it: the night in progress, and what it is
// told of the cards made. Every member may be left empty.
struct NightBoard {
  NightBoard() = default;
  // Only told of the register written.
  NightBoard(std::function<void(const QString&)> told)  // NOLINT: implicit
      : register_written(std::move(told)) {}

  // Told the path of each register written, once its cards are out.
  std::function<void(const QString& path)> register_written;
  // The register of the game in progress ("" for none), and how many
  // numbers its game has drawn.
  std::function<QString()> register_in_play;
  std::function<int()> draws_in_play;
  // Told the serials of cards added to the register in play.
  std::function<void(int64_t first, int64_t last)> cards_added;
  // The last choice of the print dialog, shared by the night's prints.
  std::optional<PrintChoice>* last_print = nullptr;
};

// The dialog "Cartelle della serata": the night's cards, numbered in serie
// (or plain), with their register, made by one NightRun. The cards are
// drawn once, at the first preview, print or PDF after a change of what
// they are (count, kind, first serial, register), and every output shows or
// prints those same cards, in whatever look the fields give. Their register
// is committed together with the first output that succeeds.
class NightDialog : public QDialog {
  Q_OBJECT

 public:
  // The most cards that the preview shows: it draws every page before it
  // opens. A larger preparation goes straight to its print or PDF.
  static constexpr int64_t kMaxCards = 10000;
  static constexpr int kProgressDelayMs = 500;  // before progress shows

  // What the question before replacing a register was answered.
  enum class ReplaceAnswer { kKeep, kReplace, kNewName, kAppend };

  // `print_path` and `random` are the system's when null; tests give
  // their own.
  NightDialog(NightBoard board, PrintPath* print_path = nullptr,
              RandomSource* random = nullptr, QWidget* parent = nullptr);
  ~NightDialog() override;

  NightRequest Request() const;

  // The register's default: <Documents>/Tombola/registro-AAAA-MM-GG.csv,
  // or the first free name with -2, -3... beside it.
  static QString DefaultRegisterPath();
  // The first free name after `path`'s: registro-2.csv, registro-3.csv...
  static QString NextFreePath(const QString& path);

  // The night's header as last prepared, for the board's print.
  static QString LastHeader();

  // The actions behind the buttons; each is one frame that reports a
  // RunError and leaves the dialog open with its values.
  void Preview();
  void Print();
  void SavePdf();

  // The cards of the last preparation, in run order.
  const std::vector<RegisterEntry>& cards() const;

 protected:
  // Seams for tests: the PDF file chosen ("" when cancelled), a message, the
  // question before a register is replaced (`in_play`: the game's).
  virtual QString ChoosePdfFile(const QString& suggested);
  virtual void ShowMessage(const QString& message);
  virtual ReplaceAnswer AskReplace(const QString& question, bool in_play);
  // Shows the job in the preview; what was printed from it.
  virtual std::optional<Printed> ShowPreview(const RecordedJob& job);
  void done(int result) override;

 private:
  class CommittingPath;

  void BuildFields();
  void Restore();
  void Remember() const;
  void UpdateFirstSerial();
  void UpdateSummary();
  void OrderChanged();
  void AppendToggled(bool append);
  void BrowseRegister();
  void BrowseLogo();
  // The cards of the current order, drawn unless they are; false when the
  // user cancelled the drawing.
  bool EnsureCards();
  // The look of the current fields, read (logo, layout); throws RunError
  // naming the field.
  NightLook EnsureLook();
  // Lays the drawn cards out as the job to show or print, unless they are
  // laid out so already.
  void EnsureJob();
  // Before the first output: asks before an existing register is replaced;
  // false when the output is not to go ahead.
  bool MayWriteRegister();
  RunOutcome WithProgress(
      int64_t cards, const std::function<RunOutcome(const CardObserver&)>& run);
  bool Large() const;
  void CheckPdfFile(const std::string& pdf_file);
  // Prints `job` as `choice` says, committing the register with it the
  // first time.
  Delivery PrintCommitting(const RecordedJob& job, const PrintChoice& choice);
  // A large preparation's output, straight from the drawn cards; nothing
  // when the user stopped it.
  std::optional<Delivery> PrintLarge(const PrintChoice& choice);
  void Report(const RunError& error);
  // After an output: the register told to the board, the result shown.
  void AfterOutput(const Printed& printed, bool registered);

  NightBoard board_;
  RandomSource& random_;
  SystemPrintPath system_path_;
  PrintPath* print_path_;
  std::unique_ptr<CommittingPath> committing_path_;
  JobPreview preview_;

  std::optional<NightRun> run_;  // the drawn cards, for run_->order()
  RecordedJob job_;              // laid out for laid_look_
  std::optional<NightLookFields> laid_look_;
  SheetLayout look_layout_;  // of the look last read
  std::optional<Logo> look_logo_;
  QString written_;           // the register this dialog last wrote
  QString field_to_correct_;  // named by a failing step's message
  bool updating_ = false;     // fields set by the dialog, not the user

  QCheckBox* loose_;
  QLabel* series_label_;
  QSpinBox* series_;
  QLabel* cards_label_;
  QSpinBox* cards_field_;
  QSpinBox* first_;
  QLineEdit* header_;
  QComboBox* face_;
  QLineEdit* size_;
  QLineEdit* offset_;
  QCheckBox* cut_lines_;
  QComboBox* layout_;
  std::vector<SheetLayout> layouts_;
  QLineEdit* logo_;
  PdfTextMeasure measure_;  // headers fitted as a PDF prints them
  QLineEdit* register_;
  QCheckBox* append_;
  QLabel* summary_;
  QLabel* result_;  // what the last output did
};

}  // namespace cartelle
