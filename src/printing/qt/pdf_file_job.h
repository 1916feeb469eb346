// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/safe_file.h"
#include "printing/pdf/pdf_writer.h"

namespace cartelle {

// A print job streamed into a PDF file by the program's own PDF writer,
// each page written as it is drawn so that any number of cards takes
// constant memory. The file is written beside `path` as a SafeFile and put
// in its place only when the job is finished and committed; a job that
// fails or is dropped leaves `path` as it was. A write that fails (a full
// disk) stops the job where it happens.
//
// A job made for standard output streams its pages there instead, so a run
// that fails half way leaves what it has already sent.
class PdfFileJob : public PdfWriter {
 public:
  struct StandardOutput {};

  explicit PdfFileJob(std::string path);
  explicit PdfFileJob(StandardOutput);
  ~PdfFileJob() override;

  void BeginJob() override;
  void EndJob() override;  // FinishJob, then CommitJob
  // FinishJob, then `with` given the finished file to put in place.
  void EndJobWith(const JobCommit& with) override;

  // The two halves of EndJob, for a run that finishes every file it writes
  // before it replaces any of them.
  void FinishJob();  // the file complete on disk, under its temporary name
  void CommitJob();  // the file in place of `path`

  // Asked by EndJob once the job is complete, just before it replaces its
  // file or is sent: false keeps the job from ending, as if it had been
  // dropped, and stopped() then says so. An interrupt that comes while the
  // last pages are finished still stops the run this way.
  void set_end_gate(std::function<bool()> gate) { end_gate_ = std::move(gate); }
  bool stopped() const { return stopped_; }

  // Gives the job the image a job will name `name`, already loaded (by
  // LoadLogoImage), for this job and every later one: a caller that has
  // checked the image before the run need not have it decoded twice.
  void KeepImage(const std::string& name, QImage image) {
    kept_images_[name] = std::move(image);
  }

 protected:
  // For jobs that choose their file only when they begin.
  void set_path(std::string path) { path_ = std::move(path); }
  const std::string& path() const { return path_; }

  // Makes the job write a scratch file in `folder` that is never committed,
  // readable after FinishJob at written_path() until the job is dropped or
  // begun again.
  void set_scratch_folder(std::string folder) {
    scratch_folder_ = std::move(folder);
  }
  std::string written_path() const;

  // Whether the end gate lets the job end; false marks it stopped.
  bool MayEnd();

  void WriteBytes(std::string_view bytes) override;
  PdfImage LoadImage(const std::string& name) override;

 private:
  std::string path_;
  bool standard_output_ = false;
  std::string scratch_folder_;
  std::unique_ptr<SafeFile> file_;
  std::function<bool()> end_gate_;
  bool stopped_ = false;
  std::map<std::string, QImage> kept_images_;
};

// The image a PDF takes for a logo file as LoadLogoImage gives it: the
// JPEG file's own bytes where `path` is a JPEG that can be passed through,
// else `image`'s pixels, grey where they all are.
PdfImage PdfImageOf(const std::string& path, const QImage& image);

}  // namespace cartelle
