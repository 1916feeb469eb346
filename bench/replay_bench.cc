// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include <benchmark/benchmark.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "cards/system_sources.h"
#include "printing/print_run.h"
#include "printing/qt/page_painter.h"
#include "printing/qt/pdf_file_job.h"
#include "printing/recorded_job.h"

namespace cartelle {
namespace {

constexpr int kCards = 10000;

// A run of kCards cards with a header and cut lines, about 3,334 pages.
const RecordedJob& TenThousandCards() {
  // Made once, at the first call, and kept until the process ends, so that every benchmark here
  // paints the same cards and none pays for generating them.
  static const RecordedJob* job = [] {
    auto* recorded = new RecordedJob;
    CardGrid grid;
    LocalClock clock;
    CardGenerator generator(ProcessRandom(), clock);
    FieldTexts values;
    values.card_count = std::to_string(kCards);
    values.header = "Tombola di Natale";
    values.cut_lines = 1;
    FixedFieldSource fields(values);
    PrintRun(fields, grid, generator, *recorded);
    return recorded;
  }();
  return *job;
}

// The static folder is made at the first call and removed at exit; each round writes over the same
// file.
std::string OutputPath() {
  static QTemporaryDir dir;
  return dir.filePath("cartelle.pdf").toStdString();
}

// The first job of a process loads the fonts' glyphs and grows the heap to
// its working size; done once before any clock starts so that no benchmark
// pays for it.
void WarmUp() {
  QPdfWriter writer(QString::fromStdString(OutputPath()));
  // This call also makes the recorded cards, which would otherwise fall to the first benchmark.
  PaintJob(TenThousandCards(), writer);
}

// Called after the timing loop, when the number of iterations is final. Items are cards.
void SetCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kCards);
  state.counters["pages"] =
      static_cast<double>(TenThousandCards().page_count());
}

void BM_PaintJobOntoPdfWriter(benchmark::State& state) {
  const RecordedJob& job = TenThousandCards();
  for (auto _ : state) {
    // Made anew in each round, so that opening the file and closing it are in the time.
    QPdfWriter writer(QString::fromStdString(OutputPath()));
    PaintJob(job, writer);
  }
  SetCounters(state);
}

void BM_ReplayOntoPdfFileJob(benchmark::State& state) {
  const RecordedJob& job = TenThousandCards();
  for (auto _ : state) {
    PdfFileJob file(OutputPath());
    job.ReplayOnto(file);
  }
  SetCounters(state);
}

// The same shapes in the painter's own terms, worked out before the clock
// starts: what painting costs with no print component in between.
struct Shapes {
  struct NewPage {};
  struct Font {
    QFont font;
  };
  struct Pen {
    QPen pen;
  };
  struct Text {
    QPointF baseline;
    QString text;
  };
  using Shape = std::variant<NewPage, Font, Pen, Text, QRectF, QLineF>;
  // The order matters: a font or a pen holds for the shapes after it, until the next one.
  std::vector<Shape> shapes;
};

// Collects the painter's shapes from a job, using the writer's resolution.
class ShapeCollector : public PrintComponent {
 public:
  // Positions are taken as tenths of a millimetre, 254 to the inch, whatever SetUnits says: at
  // 1200 pixels per inch a unit is about 4.72 pixels.
  ShapeCollector(Shapes& out, double pixels_per_unit)
      : out_(out), scale_(pixels_per_unit) {}

  void BeginJob() override {}
  void SetUnits(int32_t) override {}
  void SetPaper(const Paper&) override {}
  void DrawImage(int32_t, int32_t, int32_t, int32_t,
                 const std::string&) override {}
  int32_t PageNumber() override { return page_; }
  // Each call counts as a page break, whatever the number; the first page is there without one.
  void SetPageNumber(int32_t page) override {
    page_ = page;
    out_.shapes.push_back(Shapes::NewPage{});
  }
  void SelectFont(const std::string& face, int32_t size, int32_t,
                  int32_t) override {
    // Font and metrics are made only when a face and size first come up. The size is in tenths of
    // a point, so 115 gives 11.5.
    auto [entry, added] = fonts_.try_emplace({face, size});
    if (added) {
      entry->second.first = QFont(QString::fromStdString(face));
      entry->second.first.setPointSizeF(size / 10.0);
      entry->second.second.emplace(entry->second.first, &writer_);
    }
    // The pointer stays good as more fonts are added, since a std::map does not move its entries.
    font_ = &entry->second;
    out_.shapes.push_back(Shapes::Font{font_->first});
  }
  void SetTextAlign(int32_t align) override { align_ = align; }
  // y is the top of the text, while QPainter wants the baseline, so the ascent is added. Centred
  // text also moves left by half its width; any other alignment is treated as left. A font must
  // have been selected before the first text that is not empty.
  void DrawText(int32_t x, int32_t y, const std::string& text) override {
    if (text.empty()) return;
    const QString qtext = QString::fromStdString(text);
    QPointF at(x * scale_, y * scale_ + font_->second->ascent());
    if (align_ == kAlignCenter)
      at.rx() -= font_->second->horizontalAdvance(qtext) / 2;
    out_.shapes.push_back(Shapes::Text{at, qtext});
  }
  void SetPen(int32_t, int32_t width, int32_t) override {
    out_.shapes.push_back(Shapes::Pen{QPen(
        Qt::black, width * scale_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)});
  }
  void SetFill(int32_t, int32_t) override {}
  // Takes two opposite corners, not a corner and a size.
  void DrawRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    out_.shapes.push_back(QRectF(QPointF(x1 * scale_, y1 * scale_),
                                 QPointF(x2 * scale_, y2 * scale_)));
  }
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    out_.shapes.push_back(
        QLineF(x1 * scale_, y1 * scale_, x2 * scale_, y2 * scale_));
  }
  void EndJob() override {}

 private:
  Shapes& out_;
  double scale_;
  // Nothing is painted on it: it gives the font metrics their resolution, which must be the same
  // as that of the probe and of the timed writers, or text and lines would no longer fit together.
  QPdfWriter writer_{QString()};
  // One font object for each face and size, as a hand-written loop would.
  std::map<std::pair<std::string, int32_t>,
           std::pair<QFont, std::optional<QFontMetricsF>>>
      fonts_;
  std::pair<QFont, std::optional<QFontMetricsF>>* font_ = nullptr;
  int32_t align_ = kAlignLeft;
  int32_t page_ = 1;
};

void BM_BarePainterOntoPdfWriter(benchmark::State& state) {
  // Filled in a scope of its own, so that the conversion and its two writers are over before the
  // clock starts.
  Shapes prepared;
  {
    QPdfWriter probe{QString()};
    ShapeCollector collector(prepared, probe.resolution() / 254.0);
    TenThousandCards().ReplayOnto(collector);
  }
  for (auto _ : state) {
    QPdfWriter writer(QString::fromStdString(OutputPath()));
    // Page size and margins are set before the painter begins, so that they hold from the first
    // page; with no margins the origin is the corner of the paper, as the collected positions
    // expect.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setBrush(Qt::NoBrush);
    for (const Shapes::Shape& shape : prepared.shapes) {
      if (const auto* text = std::get_if<Shapes::Text>(&shape)) {
        painter.drawText(text->baseline, text->text);
      } else if (const auto* line = std::get_if<QLineF>(&shape)) {
        painter.drawLine(*line);
      } else if (const auto* rect = std::get_if<QRectF>(&shape)) {
        painter.drawRect(*rect);
      } else if (const auto* font = std::get_if<Shapes::Font>(&shape)) {
        painter.setFont(font->font);
      } else if (const auto* pen = std::get_if<Shapes::Pen>(&shape)) {
        painter.setPen(pen->pen);
      } else {
        // Only NewPage is left here. A new kind of shape needs a branch of its own above, or it
        // would start a page.
        writer.newPage();
      }
    }
    painter.end();
  }
  SetCounters(state);
}

BENCHMARK(BM_PaintJobOntoPdfWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayOntoPdfFileJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePainterOntoPdfWriter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cartelle

int main(int argc, char** argv) {
  // Set before the application is made, since that is when Qt chooses its platform; a value
  // already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Needs the application for its fonts, and runs after the flags are checked, so that a mistyped
  // one ends the program without the wait.
  cartelle::WarmUp();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
