// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_register.h"
#include "common/run_error.h"
#include "desktop/job_preview.h"
#include "desktop/print_path.h"
#include "printing/night_run.h"
#include "printing/qt/pdf_text_measure.h"
#include "printing/recorded_job.h"
#include "printing/sheet_layout.h"

namespace cartelle {

class NightDialog;

// How the cards look, as the dialog's fields hold it: none of it draws new
// cards.
struct NightLookFields {
  FieldTexts fields;                // header, face, size, offset, cut lines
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

// A path as the file system takes it.
std::string EncodedPath(const QString& path);
// A count as Italian writes it: "1.000".
QString Thousands(int64_t value);
// "1 cartella", "180 cartelle".
QString CardsText(int64_t cards);
// Whether two paths name one file: the same path once made absolute, or one
// file reached through a link or a second hard link.
bool SameFile(const QString& a, const QString& b);

// What the dialog "Cartelle della serata" does with the cards its form asks
// for: draws them by one NightRun for the order the form holds, and shows,
// prints or saves them in the look the form holds, their register committed
// with the first output that succeeds. Each action is one frame that
// reports a RunError and leaves the form as it was.
class NightOutputs {
 public:
  NightOutputs(NightDialog& dialog, PrintPath& print_path,
               RandomSource& random);
  ~NightOutputs();

  void Preview();
  void Print();
  void SavePdf();

  // The cards of the last preparation, in run order.
  const std::vector<RegisterEntry>& cards() const;
  // The register that the last output wrote, "" before any.
  const QString& written() const { return written_; }
  // The preview and print dialog, whose print goes with the register.
  JobPreview& preview() { return preview_; }

 private:
  class CommittingPath;

  // The cards of the form's order, drawn unless they are; false when the
  // user cancelled the drawing.
  bool EnsureCards();
  // The look of the form, read (logo, layout); throws RunError naming the
  // field.
  NightLook EnsureLook();
  // Lays the drawn cards out as the job to show or print, unless they are
  // laid out so already.
  void EnsureJob();
  // Before the first output: asks before an existing register is replaced;
  // false when the output is not to go ahead.
  bool MayWriteRegister();
  // Runs `run` under a progress dialog with "Annulla", shown after
  // NightDialog::kProgressDelayMs.
  RunOutcome WithProgress(
      int64_t cards, const std::function<RunOutcome(const CardObserver&)>& run);
  bool Large() const;
  void CheckPdfFile(const std::string& pdf_file);
  // Prints `job` as `choice` says, committing the register with it the
  // first time.
  JobState PrintCommitting(const RecordedJob& job, const PrintChoice& choice);
  // A large preparation's output, straight from the drawn cards; nothing
  // when the user stopped it.
  std::optional<JobState> PrintLarge(const PrintChoice& choice);
  void Report(const RunError& error);
  // After an output: the board told of a register written, the result
  // shown beside the buttons.
  void AfterOutput(const PrintResult& printed, bool registered);

  NightDialog& dialog_;
  NightBoard& board_;
  RandomSource& random_;
  PrintPath& print_path_;
  std::unique_ptr<CommittingPath> committing_path_;
  JobPreview preview_;

  std::optional<NightRun> run_;  // the drawn cards, for run_->order()
  RecordedJob job_;              // laid out for laid_look_
  std::optional<NightLookFields> laid_look_;
  SheetLayout look_layout_;  // of the look last read
  std::optional<Logo> look_logo_;
  PdfTextMeasure measure_;       // headers fitted as a PDF prints them
  QString written_;              // the register the last output wrote
  QString field_to_correct_;     // named by a failing step's message
  bool replace_agreed_ = false;  // the user agreed to replace the register
};

}  // namespace cartelle
