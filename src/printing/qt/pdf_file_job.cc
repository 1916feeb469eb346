// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/pdf_file_job.h"

#include "common/run_error.h"

namespace cartelle {

PdfFileJob::PdfFileJob(std::string path) : path_(std::move(path)) {}

PdfFileJob::~PdfFileJob() {
  // The painter writes into the file while it ends: end it before the file
  // goes, which then throws the unfinished temporary file away.
  AbandonPainting();
}

void PdfFileJob::BeginJob() {
  AbandonPainting();
  writer_.reset();
  file_.reset();
  // An empty name would open a temporary file in the working directory and
  // fail only when the finished job is renamed.
  if (path_.empty()) throw RunError("Nessun file PDF indicato.");
  file_ = std::make_unique<QSaveFile>(QString::fromStdString(path_));
  if (!file_->open(QIODevice::WriteOnly)) {
    throw RunError("Impossibile scrivere il file PDF " + path_ + ": " +
                   file_->errorString().toStdString());
  }
  writer_ = std::make_unique<QPdfWriter>(file_.get());
  writer_->setCreator(QStringLiteral("Generatore Cartelle Tombola"));
  writer_->setTitle(QStringLiteral("Cartelle Tombola"));
  set_device(writer_.get());
  PagePainter::BeginJob();
}

void PdfFileJob::EndJob() {
  PagePainter::EndJob();
  if (!file_->commit()) {
    throw RunError("Impossibile completare il file PDF " + path_ + ": " +
                   file_->errorString().toStdString());
  }
}

}  // namespace cartelle
