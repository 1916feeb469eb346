// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cards/card_generator.h"
#include "cards/card_register.h"
#include "cards/register_file.h"
#include "common/run_error.h"
#include "desktop/job_preview.h"
#include "desktop/print_path.h"
#include "printing/card_sheet_layout.h"
#include "printing/numbered_run.h"
#include "printing/qt/pdf_text_measure.h"
#include "printing/recorded_job.h"
#include "printing/run_fields.h"
#include "printing/sheet_layout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace cartelle {

// What a preparation of the night's cards asks for, as the dialog's fields
// hold it. Two equal requests make the same set of cards.
struct NightRequest {
  bool loose = false;  // plain cards instead of serie
  int series = 20;
  int cards = 120;
  int first_serial = 1;
  FieldValues fields;               // header, face, size, offset, cut lines
  std::string layout = "classica";  // the sheet layout's name
  QString logo;                     // an image on every header, "" none
  QString register_path;
  bool append = false;

  int64_t CardCount() const { return loose ? cards : int64_t{6} * series; }
  bool operator==(const NightRequest&) const = default;
};

// The dialog "Cartelle della serata": the night's cards, numbered in serie
// (or plain), with their register. The cards are drawn once, at the first
// preview, print or PDF after a change of the fields, and every output
// shows or prints those same cards. Their register is committed together
// with the first output that succeeds, and `opened` is then told its path.
class NightDialog : public QDialog {
  Q_OBJECT

 public:
  // The most cards one preparation holds as a job, and so the most that
  // the preview shows: it draws every page before it opens, as in the card
  // window. A larger preparation is drawn while its first print or PDF is
  // written, page by page, and kept as numbers for the copies.
  static constexpr int64_t kMaxCards = 10000;
  static constexpr int kProgressDelayMs = 500;  // before progress shows

  // `print_path` and `random` are the system's when null; tests give
  // their own.
  NightDialog(std::function<void(const QString&)> opened,
              PrintPath* print_path = nullptr, RandomSource* random = nullptr,
              QWidget* parent = nullptr);
  ~NightDialog() override;

  // The request as the fields hold it now.
  NightRequest Request() const;

  // The register's default: <Documents>/Tombola/registro-AAAA-MM-GG.csv,
  // or the first free name with -2, -3... beside it.
  static QString DefaultRegisterPath();

  // The night's header as last prepared, for the board's print.
  static QString LastHeader();

  // The actions behind the buttons; each is one frame that reports a
  // RunError and leaves the dialog open with its values.
  void Preview();
  void Print();
  void SavePdf();

  // The cards of the last preparation, in run order.
  const std::vector<RegisterEntry>& cards() const { return entries_; }

 protected:
  // Seams for tests: the PDF file chosen ("" when cancelled), a message.
  virtual QString ChoosePdfFile(const QString& suggested);
  virtual void ShowMessage(const QString& message);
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
  void BrowseRegister();
  void BrowseLogo();
  // Draws the cards of the current request unless they are drawn already;
  // false when the user cancelled the drawing.
  bool EnsureCards();
  // Checks a request before anything is drawn, and reads its logo, layout
  // and first serie; throws RunError naming the field.
  void CheckRequest(const NightRequest& request);
  NumberedRunPlan PlanFor(const NightRequest& request);
  // Runs `run` under a progress dialog with "Annulla", shown after
  // kProgressDelayMs.
  RunOutcome WithProgress(
      int64_t cards, const std::function<RunOutcome(const CardObserver&)>& run);
  // Whether the drawn request is too large to hold as a job.
  bool Large() const;
  // What an output must not do: cover the register, or take serials that
  // another batch took since the cards were drawn.
  void CheckOutput(const PrintChoice& choice);
  std::unique_ptr<RegisterFile> OpenRegister();
  // Prints `job` as `choice` says, committing the register with it the
  // first time.
  Delivery Deliver(const RecordedJob& job, const PrintChoice& choice);
  // A large preparation's output: the first draws the cards as it writes
  // them and commits their register with them; later ones print the kept
  // cards again. Nothing when the user stopped it.
  std::optional<Delivery> Stream(const PrintChoice& choice);
  void Report(const RunError& error);
  void Delivered(const Printed& printed);

  std::function<void(const QString&)> opened_;
  RandomSource& random_;
  SystemPrintPath system_path_;
  PrintPath* print_path_;
  std::unique_ptr<CommittingPath> committing_path_;
  JobPreview preview_;

  std::optional<NightRequest> drawn_;  // what the cards were drawn for
  RecordedJob job_;
  std::vector<RegisterEntry> entries_;
  std::vector<NumberCard> kept_cards_;  // of a large preparation
  int64_t first_series_ = 1;
  // The check codes of the drawn cards, kept for their copies; none when
  // they join a register without codes.
  CardCodes codes_;
  bool coded_ = true;
  bool committed_ = false;  // the register holds the drawn cards
  QString blame_;           // the field a failing step names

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
  SheetLayout drawn_layout_;  // the layout of the drawn cards
  QLineEdit* logo_;
  std::optional<Logo> drawn_logo_;  // the logo of the drawn cards
  PdfTextMeasure measure_;          // headers fitted as a PDF prints them
  QLineEdit* register_;
  QCheckBox* append_;
  QLabel* summary_;
};

}  // namespace cartelle
