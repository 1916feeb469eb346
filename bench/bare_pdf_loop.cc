// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// The floor for streaming cards into a PDF: the shapes of `cards` cards painted
// straight onto a QPdfWriter, three to an A4 page, with no print component, no
// field reading and no card generation in between.
//
//   bare_pdf_loop CARDS FILE

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s CARTELLE FILE\n", argv[0]);
    return 2;
  }
  const long cards = std::atol(argv[1]);
  if (std::getenv("DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);

  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Millimeter));
  QPainter painter(&writer);
  painter.setRenderHint(QPainter::Antialiasing);
  const double scale = writer.logicalDpiX() / 254.0;  // pixels per page unit
  QFont numbers(QStringLiteral("Times New Roman"));
  numbers.setPointSizeF(24);
  QFont header(QStringLiteral("Tahoma"));
  header.setPointSizeF(11.5);
  const QFontMetricsF number_metrics(numbers, &writer);
  const QFontMetricsF header_metrics(header, &writer);
  const QString title = QStringLiteral("Tombolata di Natale");

  for (long k = 1; k <= cards; ++k) {
    if (k % 3 == 1 && k > 3) writer.newPage();
    const double o = 990.0 * ((k - 1) % 3);
    painter.setFont(numbers);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 9; ++c) {
        if ((c + r + k) % 9 >= 5) continue;  // 15 of 27 cells hold a number
        const QString text =
            QLatin1Char(' ') +
            QString::number(c == 0 ? 1 + r : 10 * c + r + (k % 7));
        const double x = (235 + 200 * c) * scale -
                         number_metrics.horizontalAdvance(text) / 2;
        const double y = (170 + o + 235 * r) * scale + number_metrics.ascent();
        painter.drawText(QPointF(x, y), text);
      }
    }
    painter.setFont(header);
    painter.drawText(
        QPointF(170 * scale, (58 + o) * scale + header_metrics.ascent()),
        title);
    painter.setPen(
        QPen(Qt::black, 10 * scale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(150 * scale, (50 + o) * scale, 1800 * scale, 760 * scale));
    painter.setPen(
        QPen(Qt::black, 6 * scale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (int y : {110, 340, 580}) {
      painter.drawLine(QPointF(150 * scale, (y + o) * scale),
                       QPointF(1950 * scale, (y + o) * scale));
    }
    for (int x = 350; x <= 1950; x += 200) {
      painter.drawLine(QPointF(x * scale, (110 + o) * scale),
                       QPointF(x * scale, (810 + o) * scale));
    }
  }
  return painter.end() ? 0 : 1;
}
