// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QPdfWriter>
#include <QSaveFile>
#include <memory>
#include <string>

#include "printing/qt/page_painter.h"

namespace cartelle {

// A print job streamed into a PDF file, each page written as it is drawn so
// that any number of cards takes constant memory. The file is written beside
// `path` under a temporary name and put in its place only when EndJob has
// finished it; a job that fails or is dropped leaves `path` as it was.
class PdfFileJob : public PagePainter {
 public:
  explicit PdfFileJob(std::string path);
  ~PdfFileJob() override;

  void BeginJob() override;
  void EndJob() override;

 protected:
  // For jobs that choose their file only when they begin.
  void set_path(std::string path) { path_ = std::move(path); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace cartelle
