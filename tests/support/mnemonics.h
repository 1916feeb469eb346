// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <map>

namespace cartelle::testing_support {

// The letter that Alt presses in `text` ("Cartelle &vendute": 'v'), lower
// case; a null character for none ("&&" is a plain '&').
inline QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// The Alt letters that two controls of `window` share, each as "v: «Cartelle
// &vendute», «&Vendi»"; empty when every letter is one control's. The
// window's letters are those of its labels with a buddy, its buttons and
// check boxes, its group boxes, tabs and menu bar's titles; each menu's items
// are a scope of their own, as Alt reaches them only in the open menu.
inline QStringList SharedMnemonics(QWidget& window) {
  QStringList shared;
  const auto check = [&shared](const QStringList& texts) {
    std::map<QChar, QStringList> owners;
    for (const QString& text : texts) {
      const QChar letter = Mnemonic(text);
      if (!letter.isNull()) owners[letter] << QStringLiteral("«%1»").arg(text);
    }
    for (const auto& [letter, texts_of_it] : owners) {
      if (texts_of_it.size() > 1) {
        shared << QString(letter) + QStringLiteral(": ") +
                      texts_of_it.join(QStringLiteral(", "));
      }
    }
  };
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) texts << label->text();
  }
  for (const QAbstractButton* button :
       window.findChildren<QAbstractButton*>()) {
    texts << button->text();
  }
  for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
    texts << box->title();
  }
  for (const QTabBar* tabs : window.findChildren<QTabBar*>()) {
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  }
  for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
    for (const QAction* action : bar->actions()) texts << action->text();
  }
  check(texts);
  for (const QMenu* menu : window.findChildren<QMenu*>()) {
    QStringList items;
    for (const QAction* action : menu->actions()) items << action->text();
    check(items);
  }
  return shared;
}

}  // namespace cartelle::testing_support
