// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/last_draws_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "tabellone/accessible_item.h"
#include "tabellone/board_colors.h"

namespace cartelle {
namespace {

// The place of the previous numbers within the display.
class PreviousList : public QWidget {
  Q_OBJECT

 public:
  // The parent must be a LastDrawsWidget, since display() casts to it unchecked. This widget
  // paints nothing: the display draws the numbers, and this gives them a place of their own for
  // screen readers.
  explicit PreviousList(LastDrawsWidget* display) : QWidget(display) {
    setObjectName(QStringLiteral("previous_draws"));
    setAccessibleName(LastDrawsWidget::tr("Estratti prima dell'ultimo"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  LastDrawsWidget* display() const {
    return static_cast<LastDrawsWidget*>(parentWidget());
  }
};

// One previous number.
class PreviousItem : public AccessibleItem<PreviousList> {
 public:
  // Index 0 is the number drawn just before the last one; higher indexes go further back.
  PreviousItem(PreviousList* list, int index)
      : AccessibleItem(list), index_(index) {}

  QString text(QAccessible::Text kind) const override {
    PreviousList* list = owner();
    if (kind != QAccessible::Name || list == nullptr) return QString();
    const std::vector<int>& previous = list->display()->previous();
    // An item outlives its number: after a new game or an undo the list may be shorter, and a
    // screen reader still holding item 4 gets an empty name.
    return index_ < static_cast<int>(previous.size())
               ? QString::number(previous[index_])
               : QString();
  }
  QRect rect() const override {
    PreviousList* list = owner();
    if (list == nullptr) return QRect();
    // PreviousRect is in the display's coordinates, so the display, not the list, maps it to the
    // screen.
    const QRect box = list->display()->PreviousRect(index_).toAlignedRect();
    return QRect(list->display()->mapToGlobal(box.topLeft()), box.size());
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    if (owner() == nullptr || !owner()->isVisible()) state.invisible = true;
    return state;
  }

 private:
  int index_;
};

// The list as screen readers see it. Its items stand for places, not numbers: they are made when
// first asked for and then kept, and a draw changes what they say, not which objects they are.
class PreviousListAccessible : public QAccessibleWidget {
 public:
  explicit PreviousListAccessible(PreviousList* list)
      : QAccessibleWidget(list, QAccessible::List) {}
  ~PreviousListAccessible() override {
    for (QAccessibleInterface* item : items_) {
      if (item != nullptr) {
        // Registered items belong to Qt's accessibility cache, so they are deleted through it by
        // id; a plain delete would leave the cache pointing at freed memory.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
      }
    }
  }
  int childCount() const override {
    return static_cast<int>(list()->display()->previous().size());
  }
  QAccessibleInterface* child(int index) const override {
    // SetDrawn keeps at most kPrevious numbers, so an index below childCount() also fits items_.
    if (index < 0 || index >= childCount()) return nullptr;
    if (items_[index] == nullptr) {
      items_[index] = new PreviousItem(list(), index);
      // The cache owns it from here, until this interface deletes it.
      QAccessible::registerAccessibleInterface(items_[index]);
    }
    return items_[index];
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Goes through all the places, not just childCount(), so that an item whose number is gone is
    // still found. The null test keeps a null child from matching a place not yet filled.
    for (int i = 0; i < LastDrawsWidget::kPrevious; ++i) {
      if (child != nullptr && items_[i] == child) return i;
    }
    return -1;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Description) {
      return LastDrawsWidget::tr("dal più recente");
    }
    return QAccessibleWidget::text(kind);
  }

 private:
  PreviousList* list() const { return static_cast<PreviousList*>(widget()); }

  // Mutable because child(), which is const, fills it on demand.
  mutable std::array<QAccessibleInterface*, LastDrawsWidget::kPrevious>
      items_{};
};

QAccessibleInterface* PreviousFactory(const QString& class_name,
                                      QObject* object) {
  // Null for other classes lets Qt go on to its other factories.
  if (class_name != QLatin1String(PreviousList::staticMetaObject.className())) {
    return nullptr;
  }
  auto* list = qobject_cast<PreviousList*>(object);
  return list != nullptr ? new PreviousListAccessible(list) : nullptr;
}

}  // namespace

LastDrawsWidget::LastDrawsWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("last_draws"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // Promises Qt that paintEvent covers the whole widget, which its first fillRect does; without
  // that fill, old pixels would stay.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A static initializer runs once, so several displays install the factory only once.
  static const bool installed = [] {
    QAccessible::installFactory(&PreviousFactory);
    return true;
  }();
  (void)installed;
  previous_list_ = new PreviousList(this);
  UpdateAccessibleName();
}

void LastDrawsWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  previous_list_->setGeometry(
      PreviousRect(0).united(PreviousRect(kPrevious - 1)).toAlignedRect());
}

// The single source of the places, for painting, for the list's geometry and for the accessible
// rectangles. With five places at 620 x 500, pad is 20 and the area 580 x 100; a cell is min(100,
// 580 / 5.8) = 100 and a gap 80 / 6 = 13.3, so the first cell starts at x = 33.3 and the second at
// 146.7. The added 0.8 keeps some width for the gaps. The index is not checked.
QRectF LastDrawsWidget::PreviousRect(int index) const {
  const qreal w = width();
  const qreal h = height();
  const qreal pad = std::min(w, h) * 0.04;
  const QRectF previous_area(pad, h * 0.76, w - 2 * pad, h * 0.24 - pad);
  const qreal cell = std::min(previous_area.height(),
                              previous_area.width() / (kPrevious + 0.8));
  const qreal gap =
      (previous_area.width() - kPrevious * cell) / (kPrevious + 1);
  return QRectF(previous_area.left() + gap + index * (cell + gap),
                previous_area.center().y() - cell / 2, cell, cell);
}

void LastDrawsWidget::SetDrawn(std::span<const int> drawn) {
  count_ = static_cast<int>(drawn.size());
  last_ = drawn.empty() ? 0 : drawn.back();
  previous_.clear();
  // `drawn` is oldest first, so this walks back from the number before the last. With 12, 45, 7
  // drawn, last_ is 7 and previous_ is 45, 12; with one number or none the loop does not run.
  for (int i = count_ - 2; i >= 0 && i >= count_ - 1 - kPrevious; --i) {
    previous_.push_back(drawn[i]);
  }
  UpdateAccessibleName();
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(previous_list_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    // The reset tells screen readers to ask for the children again, as both their count and their
    // names may have changed.
    QAccessibleTableModelChangeEvent reset(
        previous_list_, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
  }
  update();
}

// The hint is painted only while no number is drawn.
void LastDrawsWidget::SetHint(const QString& hint) {
  hint_ = hint;
  update();
}

void LastDrawsWidget::SetName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  UpdateAccessibleName();
  update();
}

void LastDrawsWidget::UpdateAccessibleName() {
  // What a screen reader says of the display: "Ultimo estratto: 90, la
  // paura", then the count.
  QString text = last_ == 0
                     ? LastDrawsWidget::tr("Nessun numero estratto")
                     : LastDrawsWidget::tr("Ultimo estratto: %1").arg(last_);
  // With nothing drawn the name is left out, as it is in paintEvent.
  if (last_ != 0 && !name_.isEmpty()) text += QStringLiteral(", ") + name_;
  setAccessibleName(text);
  setAccessibleDescription(CountText());
}

QString LastDrawsWidget::LastText() const {
  return last_ == 0 ? QString() : QString::number(last_);
}

QString LastDrawsWidget::CountText() const {
  return LastDrawsWidget::tr("Estratti: %1 su 90").arg(count_);
}

void LastDrawsWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), board_colors::kBackground);
  const qreal w = width();
  const qreal h = height();
  const qreal pad = std::min(w, h) * 0.04;

  // The last number takes the top 58%, the count a line, the previous five
  // the rest.
  QRectF last_area(pad, pad, w - 2 * pad, h * 0.58 - pad);
  // The smorfia's name takes the bottom fifth of the last number's place.
  const QRectF name_area(pad, last_area.bottom() - last_area.height() * 0.2,
                         last_area.width(), last_area.height() * 0.2);
  // The disc gives up the bottom fifth only when there is a name to put there. At 620 x 500 the
  // place is 270 high: the disc is 270 wide without a name, 216 with one.
  if (!name_.isEmpty() && last_ != 0) {
    last_area.setBottom(name_area.top());
  }
  const qreal side = std::min(last_area.width(), last_area.height());
  const QRectF disc(last_area.center().x() - side / 2,
                    last_area.center().y() - side / 2, side, side);
  QFont font = painter.font();
  font.setBold(true);
  if (last_ != 0) {
    QPainterPath path;
    path.addEllipse(disc);
    painter.fillPath(path, board_colors::kLast);
    painter.setPen(QPen(board_colors::kLastRing, side * 0.03));
    painter.drawPath(path);
    // Qt takes only pixel sizes above zero, hence the lower bound of 1 here and below for a very
    // small widget.
    font.setPixelSize(std::max(1, static_cast<int>(side * 0.52)));
    painter.setFont(font);
    painter.setPen(board_colors::kLastText);
    painter.drawText(disc, Qt::AlignCenter, LastText());
    if (!name_.isEmpty()) {
      QFont name_font = font;
      // Bounded by the width as well as the height, so that a narrow display gets a smaller name;
      // the text is not measured.
      name_font.setPixelSize(
          std::max(1, static_cast<int>(std::min(name_area.height() * 0.75,
                                                name_area.width() * 0.09))));
      painter.setFont(name_font);
      painter.setPen(board_colors::kDrawn);
      painter.drawText(name_area, Qt::AlignCenter, name_);
    }
  } else {
    font.setPixelSize(std::max(1, static_cast<int>(side * 0.12)));
    painter.setFont(font);
    painter.setPen(board_colors::kCellText);
    painter.drawText(last_area, Qt::AlignCenter | Qt::TextWordWrap, hint_);
  }

  // Ends at 75% of the height, just above the previous numbers, which start at 76%.
  const QRectF count_area(pad, h * 0.58, w - 2 * pad, h * 0.17);
  font.setPixelSize(std::max(
      1, static_cast<int>(std::min(count_area.height() * 0.7, w * 0.085))));
  painter.setFont(font);
  painter.setPen(board_colors::kDrawn);
  painter.drawText(count_area, Qt::AlignCenter, CountText());

  const qreal cell = PreviousRect(0).width();
  font.setPixelSize(std::max(1, static_cast<int>(cell * 0.5)));
  painter.setFont(font);
  for (int i = 0; i < kPrevious; ++i) {
    const QRectF box = PreviousRect(i);
    QPainterPath path;
    path.addRoundedRect(box, cell * 0.14, cell * 0.14);
    // Places without a number are painted as empty cells, so the row keeps its shape from the
    // first draw on.
    const bool shown = i < static_cast<int>(previous_.size());
    painter.fillPath(path, shown ? board_colors::kDrawn : board_colors::kCell);
    if (shown) {
      painter.setPen(board_colors::kDrawnText);
      painter.drawText(box, Qt::AlignCenter, QString::number(previous_[i]));
    }
  }
}

}  // namespace cartelle

#include "last_draws_widget.moc"
