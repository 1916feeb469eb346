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
#include "printing/recorded_job.h"
#include "printing/sheet_layout.h"
#include "tabellone/night_outputs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace cartelle {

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

  // The night's header as last prepared, for the board's print.
  static QString LastHeader();

  // The actions behind the buttons; each is one frame that reports a
  // RunError and leaves the dialog open with its values.
  void Preview();
  void Print();
  void SavePdf();

  // The cards of the last preparation, in run order.
  const std::vector<RegisterEntry>& cards() const;
  // The register that the dialog last wrote, "" before any.
  const QString& written() const;

 protected:
  // Seams for tests: the PDF file chosen ("" when cancelled), a message, the
  // question before a register is replaced (`in_play`: the game's).
  virtual QString ChoosePdfFile(const QString& suggested);
  virtual void ShowMessage(const QString& message);
  virtual ReplaceAnswer AskReplace(const QString& question, bool in_play);
  // Shows the job in the preview; what was printed from it.
  virtual std::optional<PrintResult> ShowPreview(const RecordedJob& job);
  void done(int result) override;

 private:
  friend class NightOutputs;

  void BuildFields();
  void Restore();
  void Remember() const;
  void UpdateFirstSerial();
  void UpdateSummary();
  void OrderChanged();
  void AppendToggled(bool append);
  void BrowseRegister();
  void BrowseLogo();

  NightBoard board_;
  SystemPrintPath system_path_;
  std::unique_ptr<NightOutputs> outputs_;
  bool updating_ = false;  // fields set by the dialog, not the user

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
  QLineEdit* register_;
  QCheckBox* append_;
  QCheckBox* pdfa_;  // "Salva PDF..." writes PDF/A-1b
  QLabel* summary_;
  QLabel* result_;  // what the last output did
};

}  // namespace cartelle
