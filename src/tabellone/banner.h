// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QLabel>
#include <QString>

namespace cartelle {

// The red banner above the board, "AMBO! Cartella 12", in both windows:
// white bold text as large as the banner's height allows (`text_height`,
// its share of it), smaller only where a long list of winners would not fit
// across; with no text it shows nothing, not an empty red band. Its height
// is the window's to set (setFixedHeight).
class Banner : public QLabel {
  Q_OBJECT

 public:
  Banner(const QString& object_name, qreal text_height,
         QWidget* parent = nullptr);

  // Shows `text`, "" for none.
  void Show(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  qreal text_height_;
};

// The font of `label` fitted to `label`: bold, `pixels` high or smaller,
// until its text fits across the label with 8 pixels either side.
void FitLabelFont(QLabel& label, int pixels);

}  // namespace cartelle
