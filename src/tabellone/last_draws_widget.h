// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <span>
#include <vector>

namespace cartelle {

// The large display beside the board: the last number drawn, how many are
// drawn ("Estratti: 12 su 90") and the five before the last, newest first.
// Painted from the widget's size, like the board.
class LastDrawsWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPrevious = 5;

  explicit LastDrawsWidget(QWidget* parent = nullptr);

  void SetDrawn(std::span<const int> drawn);
  // The smorfia's name of the last number, shown under it; "" for none.
  void SetName(const QString& name);
  // What the display says before the first draw, for the operator ("Premi
  // «Estrai» o Invio"); "" for nothing, as the hall sees it.
  void SetHint(const QString& hint);
  const QString& hint() const { return hint_; }

  // The last number as shown, "" before the first draw.
  QString LastText() const;
  const QString& name() const { return name_; }
  // "Estratti: 12 su 90".
  QString CountText() const;
  // The previous numbers, newest first.
  const std::vector<int>& previous() const { return previous_; }

  QSize sizeHint() const override { return QSize(320, 300); }
  QSize minimumSizeHint() const override { return QSize(120, 90); }

  // The place of the `index`th previous number (0: the newest), in the
  // widget's pixels.
  QRectF PreviousRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateAccessibleName();

  // The five before the last as a screen reader sees them: a list named
  // "Estratti prima dell'ultimo", one item per number, newest first. It
  // paints nothing: this widget paints them in its place.
  QWidget* previous_list_;

  int last_ = 0;
  int count_ = 0;
  QString name_;
  QString hint_;
  std::vector<int> previous_;
};

}  // namespace cartelle
