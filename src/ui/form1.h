// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cards/card_generator.h"
#include "cards/card_grid.h"
#include "cards/system_sources.h"
#include "common/run_error.h"
#include "desktop/job_preview.h"
#include "desktop/print_path.h"
#include "printing/field_source.h"
#include "printing/recorded_job.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace cartelle {

// What the window takes from the platform; tests give their own.
struct WindowPlatform {
  // The installed font families in the platform's order; when empty,
  // QFontDatabase::families().
  std::function<QStringList()> font_families;
  RandomSource* random = nullptr;   // null: ProcessRandom()
  Clock* clock = nullptr;           // null: the window's own LocalClock
  PrintPath* print_path = nullptr;  // null: SystemPrintPath
};

// The program's only window. Its fields are the settings of a run, read at
// the moment the run needs them; "Genera" makes the cards into a recorded job
// and shows that job in the print preview, from which the user prints it.
//
// Geometry is laid out in twips (1/1440 inch) and placed at 15 twips to a
// logical pixel; Qt scales logical pixels on high-density screens.
class Form1 : public QWidget, public FieldSource {
  Q_OBJECT

 public:
  // The most cards one run accepts. The whole job is held in memory and the
  // preview draws every page before it opens, so a larger count would keep
  // the window waiting for minutes.
  static constexpr int64_t kMaxCards = 10000;

  // How long a run goes on before its progress dialog appears, milliseconds.
  static constexpr int kProgressDelayMs = 500;

  // Builds the window with its controls and runs the load steps that follow
  // showing it: the grid's column widths, the font list, the face text. The
  // window is not shown here; the caller shows it.
  explicit Form1(WindowPlatform platform = {}, QWidget* parent = nullptr);
  ~Form1() override;

  // FieldSource: the texts of the fields as they stand now.
  std::string CardCountText() override;
  std::string FaceText() override;
  std::string SizeText() override;
  std::string OffsetText() override;
  std::string HeaderText() override;
  int CutLinesValue() override;

 protected:
  enum class MessageKind { kWarning, kInformation };

  // The dialogs a click may open, virtual so that tests answer them without
  // a modal loop. ShowPreview prints what its print dialog chose, and throws
  // RunError when printing fails.
  virtual void ShowPreview(const RecordedJob& job);
  virtual void ShowMessage(const QString& message, MessageKind kind);

 private:
  // The click on "Genera": the one place where a run's RunError is caught.
  void OnGenerate();
  void GenerateAndPreview();
  // Runs PrintRun over `cards` cards under a progress dialog; false when the
  // user cancelled it.
  bool RunWithProgress(int64_t cards);
  void ShowCardInGrid();
  void FitFontToCaptions();

  LocalClock own_clock_;
  CardGrid grid_;
  CardGenerator generator_;
  RecordedJob job_;
  SystemPrintPath own_print_path_;
  // Offers the printer or file chosen last again in the next print dialog
  // of the session.
  JobPreview preview_;

  QPushButton* generate_button_;
  QCheckBox* cut_lines_;
  QLabel* header_label_;
  QLabel* card_count_label_;
  QLabel* offset_label_;
  QLabel* face_label_;
  QComboBox* face_;
  QLineEdit* header_;
  QLineEdit* card_count_;
  QLineEdit* size_;
  QLineEdit* offset_;
  QTableWidget* grid_view_;
};

// The message that tells the user what stopped a run and which field to
// correct.
QString RunErrorMessage(const RunError& error);

}  // namespace cartelle
