// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "desktop/job_preview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <exception>

#include "common/run_error.h"
#include "desktop/wait_cursor.h"
#include "printing/qt/page_painter.h"

namespace cartelle {
namespace {

// The preview is opened over most of the screen, so that its whole toolbar
// (the print button, the page count, the view modes) shows at any scale.
QSize PreviewSize(const QScreen* screen, const QToolBar* toolbar) {
  const QSize available = screen->availableGeometry().size();
  QSize size = available * 9 / 10;
  if (toolbar != nullptr) {
    // The toolbar lies inside the dialog's frame and margins.
    constexpr int kMargin = 32;  // logical pixels
    size.setWidth(std::min(
        available.width(),
        std::max(size.width(), toolbar->sizeHint().width() + kMargin)));
  }
  return size;
}

// Keeps a dialog that grows, as the print dialog does on "Opzioni >>",
// within the screen: on a small screen or at a large scale its lower edge,
// with "Stampa", would otherwise fall below the screen.
class KeepOnScreen : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
      auto* dialog = static_cast<QWidget*>(watched);
      if (const QScreen* screen = dialog->screen()) {
        const QRect room = screen->availableGeometry();
        QRect frame = dialog->frameGeometry();
        if (frame.bottom() > room.bottom()) frame.moveBottom(room.bottom());
        if (frame.top() < room.top()) frame.moveTop(room.top());
        if (frame.topLeft() != dialog->frameGeometry().topLeft()) {
          dialog->move(frame.topLeft());
        }
      }
    }
    return false;
  }
};

}  // namespace

QString HeldJobMessage(const std::string& printer) {
  return QCoreApplication::translate(
             "JobPreview",
             "Le cartelle sono state mandate alla stampante %1, che però è in "
             "pausa: le stamperà quando riprenderà a funzionare.\n\nPer farla "
             "ripartire usare le impostazioni delle stampanti del sistema, "
             "oppure il comando «cupsenable %1».")
      .arg(QString::fromStdString(printer));
}

void JobPreview::Prepare(QPrinter& printer, const Paper& paper,
                         const QString& document_name) const {
  printer.setDocName(document_name);
  printer.setPageLayout(PageLayoutOf(paper));
  printer.setFullPage(true);
  const std::optional<PrintChoice>& last_choice = *last_choice_;
  if (last_choice && !last_choice->pdf_file.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(last_choice->pdf_file));
  } else if (last_choice) {
    printer.setPrinterName(QString::fromStdString(last_choice->printer));
  }
}

std::optional<PrintResult> JobPreview::Show(const RecordedJob& job,
                                            QWidget* parent,
                                            const QString& document_name) {
  QPrinter printer(QPrinter::HighResolution);
  Prepare(printer, job.paper(), document_name);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName(QStringLiteral("preview"));
  // The cards are laid out for the job's paper alone, which every replay sets
  // again, so the dialog's orientation and page set-up would change nothing.
  QAction* print_action = nullptr;
  for (QAction* action : preview.findChildren<QAction*>()) {
    const QString text = action->text();
    for (const char* fixed : {"Portrait", "Landscape", "Page setup"}) {
      if (text == QCoreApplication::translate("QPrintPreviewDialog", fixed)) {
        action->setVisible(false);
      }
    }
    if (text == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
      print_action = action;
    }
  }
  auto* toolbar = preview.findChild<QToolBar*>();
  preview.resize(PreviewSize(
      parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen(),
      toolbar));

  std::optional<PrintChoice> choice;
  if (print_action != nullptr) {
    print_action->setObjectName(QStringLiteral("print"));
    print_action->setShortcut(QKeySequence::Print);
    QObject::disconnect(print_action, nullptr, &preview, nullptr);
    QObject::connect(print_action, &QAction::triggered, &preview,
                     [this, &printer, &preview, &choice, &job] {
                       choice = AskPrintChoice(
                           printer, static_cast<int>(job.page_count()),
                           &preview);
                       if (choice) preview.accept();
                     });
    if (toolbar != nullptr) {
      if (QWidget* button = toolbar->widgetForAction(print_action)) {
        button->setFocusPolicy(Qt::TabFocus);  // Tab reaches it too
      }
    }
  }
  // Drawing every page of a long job takes a while before the dialog shows.
  WaitCursor drawing_pages;

  // An error must not unwind through Qt's event loop: it is carried out of
  // the dialog and rethrown here, to reach the click handler.
  std::exception_ptr failure;
  QObject::connect(
      &preview, &QPrintPreviewDialog::paintRequested, &preview,
      [&job, &failure, &preview, &drawing_pages](QPrinter* target) {
        try {
          PaintJob(job, *target);
          drawing_pages.Release();
        } catch (const RunError&) {
          failure = std::current_exception();
          preview.reject();
        }
      });
  preview.exec();
  drawing_pages.Release();
  if (failure) std::rethrow_exception(failure);
  if (!choice) return std::nullopt;
  return PrintChosen(job, *choice);
}

std::optional<PrintResult> JobPreview::Print(const RecordedJob& job,
                                             QWidget* parent,
                                             const QString& document_name) {
  QPrinter printer(QPrinter::HighResolution);
  Prepare(printer, job.paper(), document_name);
  const std::optional<PrintChoice> choice =
      AskPrintChoice(printer, static_cast<int>(job.page_count()), parent);
  if (!choice) return std::nullopt;
  return PrintChosen(job, *choice);
}

std::optional<PrintChoice> JobPreview::Ask(int64_t pages, const Paper& paper,
                                           QWidget* parent,
                                           const QString& document_name) {
  QPrinter printer(QPrinter::HighResolution);
  Prepare(printer, paper, document_name);
  std::optional<PrintChoice> choice = AskPrintChoice(
      printer, static_cast<int>(std::min<int64_t>(pages, INT32_MAX)), parent);
  if (choice) *last_choice_ = choice;
  return choice;
}

PrintResult JobPreview::PrintChosen(const RecordedJob& job,
                                    const PrintChoice& choice) {
  *last_choice_ = choice;
  WaitCursor printing;
  return {choice, path_->Print(job, choice)};
}

std::optional<PrintChoice> JobPreview::AskPrintChoice(QPrinter& printer,
                                                      int pages,
                                                      QWidget* parent) {
  // "Pagine da ... a" opens on the whole job rather than on page 1 alone;
  // "Stampa tutto" stays the choice, and clears the range when kept.
  printer.setFromTo(1, std::max(pages, 1));
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("print_dialog"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                    QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies);
  dialog.setMinMax(1, std::max(pages, 1));
  KeepOnScreen keep_on_screen;
  dialog.installEventFilter(&keep_on_screen);
  // The free list of pages ("Pagine") is refused by this Qt's dialog
  // whatever is typed in it, with an English message; "Pagine da ... a"
  // stays for choosing pages.
  for (const char* name : {"pagesRadioButton", "pagesLineEdit"}) {
    if (QWidget* widget =
            dialog.findChild<QWidget*>(QString::fromLatin1(name))) {
      widget->hide();
    }
  }
  // A print shop's file, for a file or a queue alike; the dialog's option
  // tab, which the dialog owns and takes away with itself.
  auto* print_shop = new QWidget(&dialog);
  print_shop->setWindowTitle(
      QCoreApplication::translate("JobPreview", "Tipografia"));
  auto* pdfa = new QCheckBox(
      QCoreApplication::translate("JobPreview", "PDF/A per la tipografia"),
      print_shop);
  pdfa->setObjectName(QStringLiteral("pdfa"));
  pdfa->setChecked(last_choice_->has_value() && (*last_choice_)->pdfa);
  (new QVBoxLayout(print_shop))->addWidget(pdfa);
  dialog.setOptionTabs({print_shop});
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  PrintChoice choice = ChoiceOf(printer);
  choice.pdfa = pdfa->isChecked();
  return choice;
}

}  // namespace cartelle
