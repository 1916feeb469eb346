// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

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

  // The last number as shown, "" before the first draw.
  QString LastText() const;
  const QString& name() const { return name_; }
  // "Estratti: 12 su 90".
  QString CountText() const;
  // The previous numbers, newest first.
  const std::vector<int>& previous() const { return previous_; }

  QSize sizeHint() const override { return QSize(320, 300); }
  QSize minimumSizeHint() const override { return QSize(120, 90); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateAccessibleName();

  int last_ = 0;
  int count_ = 0;
  QString name_;
  std::vector<int> previous_;
};

}  // namespace cartelle
