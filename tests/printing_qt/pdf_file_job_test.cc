// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/pdf_file_job.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "common/run_error.h"
#include "printing/qt/printer_job.h"
#include "support/pdf_reader.h"

namespace cartelle {
namespace {

using pdf_test::PdfPage;
using pdf_test::ReadPdfText;

void DrawTwoPages(PrintComponent& out) {
  out.SetUnits(PrintComponent::kPageUnits);
  out.SelectFont("Times New Roman", 240, 0, 0);
  out.SetTextAlign(PrintComponent::kAlignLeft);
  out.DrawText(170, 58, "Prima");
  out.SetPageNumber(out.PageNumber() + 1);
  out.DrawText(170, 58, "Seconda");
}

class PdfFileJobTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const {
    return dir_.filePath(name).toStdString();
  }

  // The names in the directory, to see that no temporary file stays behind.
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
  }

  void WriteOldFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("vecchio");
  }

  QByteArray Contents(const std::string& path) const {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Runs a job of one blank page and checks that it alone is left.
  void ExpectEmptyJobWritten(PdfFileJob& job, const std::string& path) {
    job.BeginJob();
    job.SetUnits(PrintComponent::kPageUnits);
    job.EndJob();
    EXPECT_EQ(ReadPdfText(path).size(), 1u);
    EXPECT_EQ(Entries(), QStringList{"cartelle.pdf"});
  }

  QTemporaryDir dir_;
};

TEST_F(PdfFileJobTest, EndJobPutsTheFinishedFileInPlace) {
  const std::string path = Path("cartelle.pdf");
  WriteOldFile(path);
  PdfFileJob job(path);
  job.BeginJob();
  DrawTwoPages(job);
  EXPECT_EQ(Contents(path), "vecchio");  // nothing replaced while drawing
  job.EndJob();

  const std::vector<PdfPage> pages = ReadPdfText(path);
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[1].words.size(), 1u);
  EXPECT_EQ(pages[1].words[0].text, "Seconda");
  EXPECT_NEAR(pages[1].words[0].left, 170, 2);
  EXPECT_EQ(Entries(), QStringList{"cartelle.pdf"});

  // The same component runs a second job into the same file.
  ExpectEmptyJobWritten(job, path);
}

TEST_F(PdfFileJobTest, DroppedJobLeavesTheOldFileAndNoTemporary) {
  const std::string path = Path("cartelle.pdf");
  WriteOldFile(path);
  {
    PdfFileJob job(path);
    job.BeginJob();
    DrawTwoPages(job);
  }
  EXPECT_EQ(Contents(path), "vecchio");
  EXPECT_EQ(Entries(), QStringList{"cartelle.pdf"});

  // So does a job whose end gate says no once its file is complete.
  {
    PdfFileJob job(path);
    job.set_end_gate([] { return false; });
    job.BeginJob();
    DrawTwoPages(job);
    job.EndJob();
    EXPECT_TRUE(job.stopped());
    EXPECT_EQ(Contents(path), "vecchio");
  }
  EXPECT_EQ(Entries(), QStringList{"cartelle.pdf"});

  // A second BeginJob drops the open job the same way.
  PdfFileJob job(path);
  job.BeginJob();
  DrawTwoPages(job);
  ExpectEmptyJobWritten(job, path);
}

TEST_F(PdfFileJobTest, UnwritablePlaceFailsWhenTheJobBegins) {
  for (const std::string& path :
       {Path("manca/cartelle.pdf"), dir_.path().toStdString(), std::string()}) {
    SCOPED_TRACE("path: " + path);
    PdfFileJob job(path);
    EXPECT_THROW(job.BeginJob(), RunError);
    EXPECT_THROW(job.DrawText(0, 0, " 1"), RunError);
  }
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(PdfFileJobTest, CallsOutsideAJobFail) {
  PdfFileJob job(Path("cartelle.pdf"));
  EXPECT_THROW(job.SetUnits(PrintComponent::kPageUnits), RunError);
  EXPECT_THROW(job.EndJob(), RunError);
  job.BeginJob();
  EXPECT_THROW(job.SetPageNumber(3), RunError);
  EXPECT_THROW(job.SetUnits(1), RunError);
  EXPECT_EQ(job.PageNumber(), 1);
}

TEST(PrinterJobTest, UnknownQueueFailsWhenTheJobBegins) {
  PrinterJob job("coda-che-non-esiste");
  EXPECT_THROW(job.BeginJob(), RunError);
  EXPECT_THROW(job.EndJob(), RunError);
}

}  // namespace
}  // namespace cartelle
