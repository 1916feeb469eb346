// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/hall_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/program_language.h"
#include "tabellone/banner.h"
#include "tabellone/board_colors.h"
#include "tabellone/board_widget.h"
#include "tabellone/game_night.h"
#include "tabellone/last_draws_widget.h"
#include "tabellone/live_feed.h"

namespace cartelle {

// Shows the game on a display for the public and picks the screen for it. The window keeps no game
// state: a signal from the night runs Refresh, which reads everything again, hands it to the child
// widgets and ends in FitTexts. FitTexts also runs on every resize, since the text sizes follow
// the window's. Full screen changes and closing go the other way, as signals sent once the new
// state can be read. The screen choice is a plain function of names, apart from the window.
int HallScreenIndex(const QStringList& screens, const QString& operator_screen,
                    const QString& saved) {
  if (screens.size() < 2) return -1;
  // A saved screen that is now the operator's is passed over, as the hall would cover the board.
  // With screens A, B, C and the operator on A, saved C gives 2; saved A, or a D no longer there,
  // gives 1.
  if (!saved.isEmpty() && saved != operator_screen) {
    const int index = static_cast<int>(screens.indexOf(saved));
    if (index >= 0) return index;
  }
  for (int i = 0; i < screens.size(); ++i) {
    if (screens[i] != operator_screen) return i;
  }
  // Reached when every screen bears the operator's screen name, so that none can be told apart.
  return -1;
}

HallWindow::HallWindow(GameNight& night, QWidget* parent)
    : QWidget(parent, Qt::Window), night_(night) {
  setObjectName(QStringLiteral("hall"));
  setWindowTitle(tr("Tabellone Tombola - Sala"));
  // Closing only hides the window; HallScreens keeps its pointer and shows the same one again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The hall sees numbers, not a pointer someone left over the board.
  setCursor(Qt::BlankCursor);
  setFocusPolicy(Qt::StrongFocus);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, board_colors::kBackground);
  palette.setColor(QPalette::WindowText, board_colors::kDrawn);
  setPalette(palette);
  setAutoFillBackground(true);

  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(8, 8, 8, 8);
  header_ = new QLabel;
  header_->setObjectName(QStringLiteral("hall_header"));
  header_->setAlignment(Qt::AlignCenter);
  // Ignored keeps a long header from widening the window; FitTexts sets the height.
  header_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Two thirds of its height, what the operator announces.
  announcement_ = new Banner(QStringLiteral("hall_announcement"), 0.64);
  in_play_ = new QLabel;
  in_play_->setObjectName(QStringLiteral("hall_in_play"));
  in_play_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* top = new QHBoxLayout;
  top->addWidget(header_, 1);
  top->addWidget(in_play_);
  rows->addLayout(top);
  rows->addWidget(announcement_);
  auto* columns = new QHBoxLayout;
  board_ = new BoardWidget(BoardWidget::Use::kHall);
  last_draws_ = new LastDrawsWidget;
  columns->addWidget(board_, 7);
  auto* right = new QVBoxLayout;
  right->addWidget(last_draws_, 1);
  // The live night's page, for a phone to read off the screen.
  online_ = new QLabel;
  online_->setObjectName(QStringLiteral("hall_online"));
  online_->setAlignment(Qt::AlignCenter);
  online_->setWordWrap(true);
  online_qr_ = new QLabel;
  online_qr_->setObjectName(QStringLiteral("hall_online_qr"));
  online_qr_->setAlignment(Qt::AlignCenter);
  // Hidden here because Refresh touches these two only when the address differs from shown_url_,
  // which starts empty.
  online_->hide();
  online_qr_->hide();
  right->addWidget(online_);
  right->addWidget(online_qr_);
  columns->addLayout(right, 3);
  rows->addLayout(columns, 1);

  connect(&night_, &GameNight::Changed, this, &HallWindow::Refresh);
  connect(&night_, &GameNight::AnnouncementChanged, this, &HallWindow::Refresh);
  // Two thirds of the screen, to be dragged to a projector and made full
  // screen there.
  if (const QScreen* shown_on = screen()) {
    // A screen with 1920 x 1080 available gives 1280 x 720.
    resize(shown_on->availableGeometry().size() * 2 / 3);
  }
  // The signals tell only of later changes, and the window may open in the middle of a game. It
  // comes last because it uses all the widgets above.
  Refresh();
}

HallWindow::~HallWindow() = default;

void HallWindow::SetFullScreen(bool on, QScreen* screen) {
  // Read before Set changes it. Set runs even when nothing changes, as a call may name another
  // screen; the signal follows it, so that a listener reading full_screen() gets the new state.
  const bool changed = on != full_screen_.on();
  full_screen_.Set(*this, on, screen);
  if (changed) emit FullScreenChanged(on);
}

// Escape is the hall's only while it is full screen; otherwise it goes to the parent like the
// other keys.
void HallWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11) {
    SetFullScreen(!full_screen_.on());
  } else if (event->key() == Qt::Key_Escape && full_screen_.on()) {
    SetFullScreen(false);
  } else if (parentWidget() != nullptr) {
    // Keys given to the hall by mistake are the operator's board's.
    QCoreApplication::sendEvent(parentWidget(), event);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void HallWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Hidden before it is said, so that observers see it closed.
  hide();
  // HallScreens answers by saving isVisible() as whether the hall is open.
  emit Closed();
}

void HallWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitTexts();
}

void HallWindow::FitTexts() {
  // At 1280 x 720 the unit is min(60, 80) = 60: a header 60 high, the prize in play at 30 pixels,
  // a banner 64 high. The lower bounds keep the sizes usable in a tiny window.
  const int unit = std::max(8, std::min(height() / 12, width() / 16));
  header_->setFixedHeight(unit);
  QFont small = in_play_->font();
  small.setBold(true);
  small.setPixelSize(std::max(10, unit / 2));
  in_play_->setFont(small);
  announcement_->setFixedHeight(unit + 4);
  FitLabelFont(*header_, unit * 2 / 3);
}

void HallWindow::Refresh() {
  board_->SetDrawn(night_.game().drawn());
  last_draws_->SetDrawn(night_.game().drawn());
  last_draws_->SetName(night_.LastName());
  header_->setText(night_.header());
  const std::optional<Prize> in_play = night_.PrizeInPlay();
  in_play_->setText(in_play ? tr("In palio: %1")
                                  .arg(QString::fromLatin1(PrizeWithArticle(
                                      *in_play, WindowLanguage())))
                            : QString());
  announcement_->Show(night_.announcement());
  const QString& url = night_.online_url();
  // The QR code is made again only when the address changes, not at every draw.
  if (url != shown_url_) {
    shown_url_ = url;
    online_->setText(url.isEmpty() ? QString()
                                   : tr("Segui la serata: %1").arg(url));
    online_qr_->setPixmap(url.isEmpty() ? QPixmap()
                                        : QPixmap::fromImage(QrImage(url, 4)));
    online_qr_->setAccessibleName(url.isEmpty() ? QString()
                                                : tr("Codice QR di ") + url);
    online_->setVisible(!url.isEmpty());
    online_qr_->setVisible(!url.isEmpty());
  }
  // A new header text may need another font size even though the window has kept its own.
  FitTexts();
}

}  // namespace cartelle
