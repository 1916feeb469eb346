// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/pdf_file_job.h"

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QIODevice>
#include <cerrno>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "common/run_error.h"
#include "common/system_reason.h"
#include "printing/qt/gray_pdf_filter.h"

namespace cartelle {

// The device QPdfWriter writes into: a SafeFile, or standard output, through
// the filter that makes its black DeviceGray. Qt writes a page in some
// thirty small pieces, so the filtered bytes are gathered and written a
// block at a time: one system call per piece took a quarter of the time of
// a page. Qt code cannot carry an exception, so a failed write is kept and
// thrown by the job at its next page.
class PdfOutputDevice : public QIODevice {
 public:
  explicit PdfOutputDevice(SafeFile* file)
      : file_(file), filter_([this](std::string_view bytes) {
          gathered_.append(bytes);
          if (gathered_.size() >= kBlock) Flush();
        }) {
    gathered_.reserve(2 * kBlock);
  }

  bool isSequential() const override { return true; }

  void ThrowFailure() {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

  // Sends on what the filter still holds, once the writer has ended.
  void Finish() {
    if (failure_) return;
    try {
      filter_.Finish();
      Flush();
    } catch (const RunError&) {
      failure_ = std::current_exception();
    }
  }

 protected:
  qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }

  qint64 writeData(const char* data, qint64 size) override {
    if (failure_) return -1;
    try {
      filter_.Write(std::string_view(data, static_cast<size_t>(size)));
    } catch (const RunError&) {
      failure_ = std::current_exception();
      return -1;
    }
    return size;
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;

  // After a failed write nothing more is written: the device refuses the
  // writer's bytes from then on.
  void Flush() {
    if (file_ != nullptr) {
      file_->Write(gathered_);
    } else {
      WriteStandardOutput(gathered_);
    }
    gathered_.clear();
  }

  static void WriteStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written =
          ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        throw RunError("Impossibile scrivere il PDF sullo standard output: " +
                       SystemReason(written < 0 ? errno : ENOSPC) + ".");
      }
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  SafeFile* file_;        // null for standard output
  std::string gathered_;  // filtered bytes not yet written
  GrayPdfFilter filter_;
  std::exception_ptr failure_;
};

PdfFileJob::PdfFileJob(std::string path) : path_(std::move(path)) {}

PdfFileJob::PdfFileJob(StandardOutput) : standard_output_(true) {}

PdfFileJob::~PdfFileJob() {
  // The painter writes into the file while it ends: end it before the file
  // goes, which then throws the unfinished temporary file away.
  AbandonPainting();
}

void PdfFileJob::BeginJob() {
#ifdef __GLIBC__
  // Qt's PDF engine compresses every page with a fresh zlib state of about
  // 256 KB and frees it again. glibc hands memory freed at the top of the
  // heap back to the system past 128 KB, so every page took it back and
  // faulted it in anew: a fifth of the time of a one-card page. Held up to
  // this much, the same memory serves every page; the peak stays as it was.
  // Blocks this large still come from the heap, not from a mapping of
  // their own that would be made and dropped for every page.
  constexpr int kKeptFreeMemory = 64 * 1024 * 1024;
  mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
  mallopt(M_MMAP_THRESHOLD, 24 * 1024 * 1024);
#endif
  AbandonPainting();
  writer_.reset();
  output_.reset();
  file_.reset();
  if (!scratch_folder_.empty()) {
    file_ = std::make_unique<SafeFile>(scratch_folder_, "cartelle-stampa.pdf",
                                       SafeFile::Scratch{});
  } else if (!standard_output_) {
    if (path_.empty()) throw RunError("Nessun file PDF indicato.");
    file_ = std::make_unique<SafeFile>(path_);
  }
  output_ = std::make_unique<PdfOutputDevice>(file_.get());
  output_->open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(output_.get());
  writer_->setCreator(QStringLiteral("Generatore Cartelle Tombola"));
  writer_->setTitle(QString::fromStdString(title_));
  set_device(writer_.get());
  PagePainter::BeginJob();
}

void PdfFileJob::SetPageNumber(int32_t page) {
  PagePainter::SetPageNumber(page);
  CheckOutput();
}

void PdfFileJob::EndJob() {
  FinishJob();
  if (!MayEnd()) return;
  CommitJob();
}

void PdfFileJob::EndJobWith(const JobCommit& with) {
  FinishJob();
  if (!MayEnd()) return;
  with(file_.get(), [] {});
}

bool PdfFileJob::MayEnd() {
  stopped_ = end_gate_ && !end_gate_();
  return !stopped_;
}

void PdfFileJob::FinishJob() {
  PagePainter::EndJob();
  output_->Finish();
  CheckOutput();
  if (file_ != nullptr) file_->Finish();
}

void PdfFileJob::CommitJob() {
  if (file_ != nullptr) file_->Commit();
}

std::string PdfFileJob::written_path() const {
  return file_ != nullptr ? file_->temporary_path() : std::string();
}

void PdfFileJob::CheckOutput() {
  if (output_ != nullptr) output_->ThrowFailure();
}

}  // namespace cartelle
