// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/pdf_file_job.h"

#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cmath>
#include <string>
#include <utility>

#include "common/message.h"
#include "common/run_error.h"
#include "common/system_reason.h"
#include "printing/qt/logo_image.h"

namespace cartelle {
namespace {

// Past this a JPEG logo is drawn from its pixels, at the size the cards
// print it, rather than passed through whole.
constexpr qint64 kMaxPassedJpeg = 4 * 1024 * 1024;

// The number of colour components of a JPEG's frame, 0 if none is found.
int JpegComponents(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype size = bytes.size();
  if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return 0;
  qsizetype at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xff) return 0;
    const unsigned char marker = data[at + 1];
    const qsizetype length = (data[at + 2] << 8) | data[at + 3];
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 &&
                       marker != 0xc8 && marker != 0xcc;
    if (frame) return at + 9 < size ? data[at + 9] : 0;
    at += 2 + length;
  }
  return 0;
}

}  // namespace

PdfImage PdfImageOf(const std::string& path, const QImage& image) {
  const QString name = QString::fromStdString(path);
  QImageReader reader(name);
  reader.setAutoTransform(true);
  // A JPEG goes into the PDF as it is, where it is one that PDF readers
  // take as it stands: grey or RGB, upright, of a size to hold whole. The
  // bytes passed are the ones that decoded here.
  if (reader.format() == "jpeg" &&
      reader.transformation() == QImageIOHandler::TransformationNone) {
    QFile file(name);
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxPassedJpeg) {
      const QByteArray bytes = file.read(kMaxPassedJpeg + 1);
      const int components = JpegComponents(bytes);
      QImage decoded;
      // The file read again is the one checked: it decodes, and to the
      // checked image's shape.
      if ((components == 1 || components == 3) &&
          bytes.size() <= kMaxPassedJpeg &&
          decoded.loadFromData(bytes, "JPEG") && !image.isNull() &&
          std::abs(static_cast<double>(decoded.width()) * image.height() -
                   static_cast<double>(image.width()) * decoded.height()) <=
              0.01 * decoded.width() * image.height()) {
        return PdfImage{decoded.width(), decoded.height(), components, true,
                        bytes.toStdString()};
      }
    }
  }
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  bool grey = true;
  for (int y = 0; y < rgb.height() && grey; ++y) {
    const uchar* row = rgb.constScanLine(y);
    for (int x = 0; x < rgb.width(); ++x) {
      if (row[3 * x] != row[3 * x + 1] || row[3 * x] != row[3 * x + 2]) {
        grey = false;
        break;
      }
    }
  }
  PdfImage out{rgb.width(), rgb.height(), grey ? 1 : 3, false, {}};
  out.bytes.reserve(static_cast<size_t>(rgb.width()) * rgb.height() *
                    out.components);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const char*>(rgb.constScanLine(y));
    if (grey) {
      for (int x = 0; x < rgb.width(); ++x) out.bytes += row[3 * x];
    } else {
      out.bytes.append(row, static_cast<size_t>(3 * rgb.width()));
    }
  }
  return out;
}

PdfFileJob::PdfFileJob(std::string path) : path_(std::move(path)) {}

PdfFileJob::PdfFileJob(StandardOutput) : standard_output_(true) {}

// The unfinished file goes with its SafeFile, thrown away.
PdfFileJob::~PdfFileJob() = default;

void PdfFileJob::BeginJob() {
  AbandonJob();
  file_.reset();
  if (!scratch_folder_.empty()) {
    file_ = std::make_unique<SafeFile>(scratch_folder_, "cartelle-stampa.pdf",
                                       SafeFile::Scratch{});
  } else if (!standard_output_) {
    if (path_.empty()) throw RunError(Message("Nessun file PDF indicato."));
    file_ = std::make_unique<SafeFile>(path_);
  }
  PdfWriter::BeginJob();
}

void PdfFileJob::WriteBytes(std::string_view bytes) {
  if (file_ != nullptr) {
    file_->Write(bytes);
    return;
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      throw RunError(
          Message("Impossibile scrivere il PDF sullo standard output: {}.",
                  SystemReason(written < 0 ? errno : ENOSPC)));
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

PdfImage PdfFileJob::LoadImage(const std::string& name) {
  const auto kept = kept_images_.find(name);
  return PdfImageOf(
      name, kept != kept_images_.end() ? kept->second : LoadLogoImage(name));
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
  PdfWriter::EndJob();
  if (file_ != nullptr) file_->Finish();
}

void PdfFileJob::CommitJob() {
  if (file_ != nullptr) file_->Commit();
}

std::string PdfFileJob::written_path() const {
  return file_ != nullptr ? file_->temporary_path() : std::string();
}

}  // namespace cartelle
