// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/tabellone_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "common/run_error.h"
#include "desktop/program_language.h"
#include "game/sold_cards.h"
#include "tabellone/auto_call_panel.h"
#include "tabellone/banner.h"
#include "tabellone/board_colors.h"
#include "tabellone/board_widget.h"
#include "tabellone/caller_voice.h"
#include "tabellone/claim_panel.h"
#include "tabellone/hall_window.h"
#include "tabellone/last_draws_widget.h"
#include "tabellone/live_feed.h"
#include "tabellone/night_dialog.h"
#include "tabellone/night_menu.h"
#include "tabellone/night_preparation.h"
#include "tabellone/online_dialog.h"

namespace cartelle {
namespace {

// Serials shown in the prize list before "e altre N".
constexpr int kListedSerials = 30;

// The screens as they were left, in the program's settings.
constexpr char kFullScreenKey[] = "tabellone/schermo_intero";
constexpr char kHallOpenKey[] = "sala/aperta";
constexpr char kHallScreenKey[] = "sala/schermo";
constexpr char kHallFullScreenKey[] = "sala/schermo_intero";
constexpr char kAutoAnnounceKey[] = "sala/annuncia_da_solo";
constexpr char kSmorfiaKey[] = "chiamata/smorfia";
constexpr char kVoiceKey[] = "chiamata/voce";

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

QString CapitalizedPrizeName(Prize prize) {
  return QString::fromUtf8(PrizeTitle(prize, WindowLanguage()));
}

QPushButton* MakeButton(const QString& text, const QString& name,
                        const QString& tip) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setToolTip(tip);
  return button;
}

// Light on dark, like the board, for the whole window: a hall sees one
// display, not a board pasted on a grey form. Dialogs keep the desktop's
// colours.
void SetHallPalette(QWidget& window) {
  QPalette palette = window.palette();
  const QColor ground = board_colors::kBackground;
  const QColor raised = board_colors::kCell;
  const QColor text = board_colors::kDrawn;
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, ground);
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Base, raised.darker(115));
    palette.setColor(group, QPalette::AlternateBase, raised);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::PlaceholderText, board_colors::kCellText);
    palette.setColor(group, QPalette::Button, raised);
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::Highlight, board_colors::kLast);
    palette.setColor(group, QPalette::HighlightedText, board_colors::kLastText);
    palette.setColor(group, QPalette::ToolTipBase, text);
    palette.setColor(group, QPalette::ToolTipText, ground);
  }
  palette.setColor(QPalette::Disabled, QPalette::Window, ground);
  palette.setColor(QPalette::Disabled, QPalette::Button, ground);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                   board_colors::kCellText);
  palette.setColor(QPalette::Disabled, QPalette::WindowText,
                   board_colors::kCellText);
  window.setPalette(palette);
}

}  // namespace

QString PrizeLine(const PrizeWin& win, int max_serials) {
  return TabelloneWindow::tr("%1: estrazione %2, numero %3 — %4")
      .arg(CapitalizedPrizeName(win.prize))
      .arg(win.draw)
      .arg(win.number)
      .arg(SerialsText(win.serials, max_serials).toLower());
}

TabelloneWindow::TabelloneWindow(GameNight& night, QWidget* parent)
    : QMainWindow(parent), night_(night) {
  setObjectName(QStringLiteral("tabellone"));
  setWindowTitle(TabelloneWindow::tr("Tabellone Tombola"));
  SetHallPalette(*this);
  BuildWidgets();
  qApp->installEventFilter(this);
  connect(&night_, &GameNight::Changed, this, &TabelloneWindow::Refresh);
  connect(&night_, &GameNight::Problem, this,
          [this](const QString& message) { ShowMessage(message); });
  Refresh();
}

TabelloneWindow::~TabelloneWindow() {
  // The hall's window goes first, and without telling this window, whose
  // settings must keep saying how the screens were left.
  if (hall_ != nullptr) {
    hall_->disconnect(this);
    if (hall_->windowHandle() != nullptr) {
      hall_->windowHandle()->disconnect(this);
    }
    delete hall_;
  }
}

void TabelloneWindow::BuildWidgets() {
  auto* central = new QWidget;
  auto* columns = new QHBoxLayout(central);
  columns->setContentsMargins(6, 6, 6, 6);

  auto* board_column = new QVBoxLayout;
  // Half its height, the prizes the last draw reached.
  announcement_ = new Banner(QStringLiteral("announcement"), 0.5);
  board_ = new BoardWidget;
  board_column->addWidget(announcement_);
  board_column->addWidget(board_, 1);
  columns->addLayout(board_column, 1);

  side_panel_ = new QWidget;
  side_panel_->setObjectName(QStringLiteral("side_panel"));
  auto* side = new QVBoxLayout(side_panel_);
  side->setContentsMargins(0, 0, 0, 0);
  side->setSpacing(4);
  notice_ = new QLabel;
  notice_->setObjectName(QStringLiteral("start_notice"));
  notice_->setAccessibleName(TabelloneWindow::tr("Avviso"));
  notice_->setWordWrap(true);
  notice_->setTextInteractionFlags(Qt::NoTextInteraction);
  notice_->setStyleSheet(QStringLiteral(
      "QLabel { background: #fff3c4; color: #3a2a00; border-radius: 6px;"
      " padding: 6px; }"));
  notice_->hide();
  side->addWidget(notice_);
  last_draws_ = new LastDrawsWidget;
  last_draws_->SetHint(TabelloneWindow::tr("Premi «Estrai» o Invio"));
  side->addWidget(last_draws_, 3);
  typed_label_ = new QLabel;
  typed_label_->setObjectName(QStringLiteral("typed_number"));
  typed_label_->setAlignment(Qt::AlignCenter);
  side->addWidget(typed_label_);

  draw_button_ = MakeButton(
      TabelloneWindow::tr("Estrai"), QStringLiteral("draw_button"),
      TabelloneWindow::tr("Estrai un numero (Invio o Spazio sul tabellone)"));
  undo_button_ = MakeButton(
      TabelloneWindow::tr("Annulla ultima"), QStringLiteral("undo_button"),
      TabelloneWindow::tr("Annulla l'ultima estrazione (Ctrl+Z)"));
  new_game_button_ = MakeButton(
      TabelloneWindow::tr("Nuova partita"), QStringLiteral("new_game_button"),
      TabelloneWindow::tr("Ricomincia da capo (Ctrl+N)"));
  open_register_button_ = MakeButton(
      TabelloneWindow::tr("Apri registro..."),
      QStringLiteral("open_register_button"),
      TabelloneWindow::tr("Apri il registro delle cartelle (Ctrl+O)"));
  full_screen_button_ =
      MakeButton(TabelloneWindow::tr("Schermo intero"),
                 QStringLiteral("full_screen_button"),
                 TabelloneWindow::tr("Schermo intero e ritorno (F11)"));
  auto* buttons = new QGridLayout;
  buttons->addWidget(draw_button_, 0, 0, 1, 2);
  buttons->addWidget(undo_button_, 1, 0);
  buttons->addWidget(new_game_button_, 1, 1);
  buttons->addWidget(open_register_button_, 2, 0);
  buttons->addWidget(full_screen_button_, 2, 1);
  side->addLayout(buttons);
  auto_call_ = new AutoCallPanel(night_);
  side->addWidget(auto_call_);
  connect(auto_call_, &AutoCallPanel::DrawDue, this,
          &TabelloneWindow::DrawNumber);
  connect(auto_call_, &AutoCallPanel::Said, this,
          [this](const QString& text) { statusBar()->showMessage(text); });

  in_play_label_ = new QLabel;
  in_play_label_->setObjectName(QStringLiteral("in_play"));
  in_play_label_->setAlignment(Qt::AlignCenter);
  side->addWidget(in_play_label_);

  // What the night plays, and how it is called.
  auto* night_rows = new QGridLayout;
  auto* sold_label = new QLabel(TabelloneWindow::tr("Cartelle &vendute"));
  sold_field_ = new QLineEdit;
  sold_field_->setObjectName(QStringLiteral("sold_field"));
  sold_field_->setAccessibleName(TabelloneWindow::tr("Cartelle vendute"));
  sold_field_->setPlaceholderText(TabelloneWindow::tr("tutte"));
  sold_field_->setToolTip(TabelloneWindow::tr(
      "Le cartelle vendute, per esempio 1-60, 73, 80-85: solo loro vincono. "
      "Vuoto: tutte"));
  sold_label->setBuddy(sold_field_);
  night_rows->addWidget(sold_label, 0, 0);
  night_rows->addWidget(sold_field_, 0, 1, 1, 2);
  tombolino_box_ = new QCheckBox(TabelloneWindow::tr("Tombolino"));
  tombolino_box_->setObjectName(QStringLiteral("tombolino_box"));
  tombolino_box_->setToolTip(TabelloneWindow::tr(
      "Si gioca anche il tombolino: la seconda tombola, dopo la prima"));
  smorfia_box_ = new QCheckBox(TabelloneWindow::tr("Smorfia"));
  smorfia_box_->setObjectName(QStringLiteral("smorfia_box"));
  smorfia_box_->setToolTip(
      TabelloneWindow::tr("Il nome della smorfia sotto l'ultimo numero"));
  voice_box_ = new QCheckBox(TabelloneWindow::tr("Voce"));
  voice_box_->setObjectName(QStringLiteral("voice_box"));
  voice_box_->setToolTip(
      TabelloneWindow::tr("Ogni numero estratto detto a voce"));
  // The boxes' own frames are dark on the dark panel: drawn here light
  // on it, outlined when off and filled when on, at 3:1 and more against
  // the panel as controls need.
  for (QCheckBox* box : {tombolino_box_, smorfia_box_, voice_box_}) {
    box->setStyleSheet(
        QStringLiteral(
            "QCheckBox::indicator { width: 0.8em; height: 0.8em;"
            " border: 2px solid %1; border-radius: 3px; background: %2; }"
            "QCheckBox::indicator:checked { background: %3; border-color: %3; }"
            "QCheckBox::indicator:disabled { border-color: %4; }")
            .arg(board_colors::kCellText.name(),
                 board_colors::kBackground.name(), board_colors::kLast.name(),
                 board_colors::kCell.lighter(150).name()));
  }
  night_rows->addWidget(tombolino_box_, 1, 0);
  night_rows->addWidget(smorfia_box_, 1, 1);
  night_rows->addWidget(voice_box_, 1, 2);
  auto* rules_label = new QLabel(TabelloneWindow::tr("&Regole"));
  rules_choice_ = new QComboBox;
  rules_choice_->setObjectName(QStringLiteral("rules_choice"));
  rules_choice_->setAccessibleName(TabelloneWindow::tr("Regole"));
  rules_choice_->setToolTip(TabelloneWindow::tr(
      "Il gioco della partita e i suoi premi; si sceglie prima della prima "
      "estrazione"));
  for (const RuleSetId id : kRuleSets) {
    rules_choice_->addItem(QString::fromUtf8(RuleSetOf(id).title),
                           static_cast<int>(id));
  }
  rules_label->setBuddy(rules_choice_);
  night_rows->addWidget(rules_label, 2, 0);
  night_rows->addWidget(rules_choice_, 2, 1, 1, 2);
  auto* price_label = new QLabel(TabelloneWindow::tr("&Prezzo"));
  price_field_ = new QLineEdit;
  price_field_->setObjectName(QStringLiteral("price_field"));
  price_field_->setAccessibleName(TabelloneWindow::tr("Prezzo"));
  price_field_->setPlaceholderText(TabelloneWindow::tr("nessuno"));
  price_field_->setToolTip(TabelloneWindow::tr(
      "Il prezzo di una cartella, o di una serie da sei, in euro: 1,50. "
      "Vuoto: nessun montepremi"));
  price_label->setBuddy(price_field_);
  price_per_choice_ = new QComboBox;
  price_per_choice_->setObjectName(QStringLiteral("price_per_choice"));
  price_per_choice_->setAccessibleName(TabelloneWindow::tr("Prezzo per"));
  price_per_choice_->setToolTip(
      TabelloneWindow::tr("Il prezzo è di una cartella o di una serie da sei"));
  price_per_choice_->addItem(TabelloneWindow::tr("a cartella"));
  price_per_choice_->addItem(TabelloneWindow::tr("a serie"));
  auto* shares_label = new QLabel(TabelloneWindow::tr("&Quote"));
  shares_field_ = new QLineEdit;
  shares_field_->setObjectName(QStringLiteral("shares_field"));
  shares_field_->setAccessibleName(TabelloneWindow::tr("Quote"));
  shares_field_->setToolTip(TabelloneWindow::tr(
      "La parte di ogni premio, in percentuale o in euro: ambo=10%, "
      "tombola=50,00. Vuoto: le quote del gioco"));
  shares_label->setBuddy(shares_field_);
  pot_label_ = new QLabel;
  pot_label_->setObjectName(QStringLiteral("pot_label"));
  pot_label_->setWordWrap(true);
  night_rows->addWidget(price_label, 3, 0);
  night_rows->addWidget(price_field_, 3, 1);
  night_rows->addWidget(price_per_choice_, 3, 2);
  night_rows->addWidget(shares_label, 4, 0);
  night_rows->addWidget(shares_field_, 4, 1, 1, 2);
  night_rows->addWidget(pot_label_, 5, 0, 1, 3);
  side->addLayout(night_rows);

  register_label_ = new QLabel;
  register_label_->setObjectName(QStringLiteral("register_label"));
  register_label_->setWordWrap(true);
  side->addWidget(register_label_);
  accept_register_button_ =
      MakeButton(TabelloneWindow::tr("Continua col registro nuovo..."),
                 QStringLiteral("accept_register_button"),
                 TabelloneWindow::tr("Inizia una nuova partita con il registro "
                                     "com'è ora"));
  accept_register_button_->hide();
  side->addWidget(accept_register_button_);
  connect(accept_register_button_, &QPushButton::clicked, this,
          &TabelloneWindow::AskAcceptChangedRegister);
  prize_list_ = new QListWidget;
  prize_list_->setObjectName(QStringLiteral("prize_list"));
  prize_list_->setAccessibleName(TabelloneWindow::tr("Premi vinti"));
  prize_list_->setWordWrap(true);
  // Reached by Tab, so that the keyboard reads the prizes too.
  prize_list_->setFocusPolicy(Qt::StrongFocus);
  prize_list_->setMinimumHeight(40);
  side->addWidget(prize_list_, 2);
  NightBoard board;
  board.register_written = [this](const QString& path) {
    OpenPreparedRegister(path);
  };
  board.register_in_play = [this] {
    return QFile::decodeName(night_.register_path().c_str());
  };
  board.draws_in_play = [this] { return night_.game().count(); };
  board.cards_added = [this](int64_t first, int64_t last) {
    // New cards join a list of ranges; an empty list holds every card.
    const QString sold = sold_field_->text().trimmed();
    if (sold.isEmpty() || !ParseSoldCards(sold.toStdString()).error.empty()) {
      return;
    }
    sold_field_->setText(sold + QStringLiteral(", %1-%2").arg(first).arg(last));
    ApplyRules();
  };
  preparation_ = new NightPreparation(*this, std::move(board));
  const NightActions night_actions{[this] { PrepareNight(); },
                                   [this] { PrintBoard(); },
                                   [this] { AskRegister(); }};
  AddNightMenu(*this, night_actions);
  night_start_ = new NightStart(night_actions);
  side->addWidget(night_start_, 2);

  claim_ = new ClaimPanel(night_);
  side->addWidget(claim_, 1);
  // On a small screen the panel scrolls rather than push the board off it.
  side_scroll_ = new QScrollArea;
  side_scroll_->setObjectName(QStringLiteral("side_scroll"));
  side_scroll_->setFrameShape(QFrame::NoFrame);
  side_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  side_scroll_->setWidgetResizable(true);
  side_scroll_->setFocusPolicy(Qt::NoFocus);
  side_scroll_->setWidget(side_panel_);
  side_scroll_->viewport()->setAutoFillBackground(false);
  side_panel_->setAutoFillBackground(false);
  columns->addWidget(side_scroll_);
  setCentralWidget(central);
  statusBar()->setObjectName(QStringLiteral("status_bar"));
  save_state_ = new QLabel(TabelloneWindow::tr("PARTITA NON SALVATA"));
  save_state_->setObjectName(QStringLiteral("save_state"));
  save_state_->setStyleSheet(QStringLiteral(
      "QLabel { background: #b01e1e; color: white; padding: 0 6px; }"));
  save_state_->setToolTip(TabelloneWindow::tr(
      "Il salvataggio non riesce: un riavvio non riprenderebbe la partita."));
  save_state_->hide();
  statusBar()->addPermanentWidget(save_state_);

  connect(draw_button_, &QPushButton::clicked, this,
          &TabelloneWindow::DrawNumber);
  connect(undo_button_, &QPushButton::clicked, this,
          &TabelloneWindow::UndoLast);
  connect(new_game_button_, &QPushButton::clicked, this,
          &TabelloneWindow::AskNewGame);
  connect(open_register_button_, &QPushButton::clicked, this,
          &TabelloneWindow::AskRegister);
  connect(full_screen_button_, &QPushButton::clicked, this,
          &TabelloneWindow::ToggleFullScreen);
  // On a small screen the verdict and its button lie below the panel's
  // fold: scrolled to, once the panel has laid them out.
  connect(claim_, &ClaimPanel::Verified, this, [this] {
    QTimer::singleShot(0, this, [this] {
      side_scroll_->ensureWidgetVisible(claim_->verdict(), 0, 0);
      if (claim_->announce_button()->isVisible()) {
        side_scroll_->ensureWidgetVisible(claim_->announce_button(), 0, 0);
      }
    });
  });
  connect(sold_field_, &QLineEdit::editingFinished, this,
          &TabelloneWindow::ApplyRules);
  connect(tombolino_box_, &QCheckBox::toggled, this,
          &TabelloneWindow::ApplyRules);
  connect(rules_choice_, &QComboBox::activated, this,
          &TabelloneWindow::ApplyRules);
  connect(price_field_, &QLineEdit::editingFinished, this,
          &TabelloneWindow::ApplyPot);
  connect(shares_field_, &QLineEdit::editingFinished, this,
          &TabelloneWindow::ApplyPot);
  connect(price_per_choice_, &QComboBox::activated, this,
          &TabelloneWindow::ApplyPot);
  connect(smorfia_box_, &QCheckBox::toggled, this, [this](bool on) {
    night_.SetSmorfiaShown(on);
    QSettings().setValue(kSmorfiaKey, on);
  });
  connect(voice_box_, &QCheckBox::toggled, this, [this](bool on) {
    QSettings().setValue(kVoiceKey, on);
    if (on) {
      StartVoice();
    } else if (voice_ != nullptr) {
      voice_->Stop();
    }
  });
  connect(&night_, &GameNight::NumberDrawn, this, [this](int number) {
    if (voice_ != nullptr && voice_box_->isChecked()) {
      voice_->Say(number, night_.smorfia_shown());
    }
  });
  const auto hush = [this] {
    if (voice_ != nullptr) voice_->Stop();
  };
  connect(&night_, &GameNight::NumberUndone, this, hush);
  connect(&night_, &GameNight::GameReset, this, hush);
  connect(board_, &BoardWidget::NumberClicked, this,
          &TabelloneWindow::MarkNumber);
  connect(board_, &BoardWidget::DrawRequested, this,
          &TabelloneWindow::DrawNumber);
  connect(board_, &BoardWidget::NumberTyped, this, [this](int number) {
    if (number < 1 || number > 90) {
      statusBar()->showMessage(
          TabelloneWindow::tr(
              "Il %1 non è sul tabellone: i numeri vanno da 1 a 90.")
              .arg(number));
      return;
    }
    MarkNumber(number);
  });
  connect(board_, &BoardWidget::TypedChanged, this,
          [this](const QString& digits) {
            typed_label_->setText(digits.isEmpty()
                                      ? QString()
                                      : TabelloneWindow::tr("Numero: %1")
                                            .arg(digits.size() < 2
                                                     ? digits + QLatin1Char('_')
                                                     : digits));
          });

  const auto add_shortcut = [this](const QKeySequence& keys, auto slot) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
  };
  add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &TabelloneWindow::UndoLast);
  add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_N),
               &TabelloneWindow::AskNewGame);
  add_shortcut(QKeySequence(Qt::Key_F11), &TabelloneWindow::ToggleFullScreen);
  // P pauses and resumes automatic calling; typed in a field, it is a letter.
  add_shortcut(QKeySequence(Qt::Key_P), [this] { auto_call_->TogglePause(); });

  QMenu* hall_menu = menuBar()->addMenu(TabelloneWindow::tr("&Sala"));
  hall_action_ =
      hall_menu->addAction(TabelloneWindow::tr("Schermo per la sala"));
  hall_action_->setObjectName(QStringLiteral("hall_action"));
  hall_action_->setCheckable(true);
  hall_action_->setShortcut(QKeySequence(Qt::Key_F5));
  connect(hall_action_, &QAction::triggered, this,
          &TabelloneWindow::ToggleHall);
  live_feed_ = new LiveFeed(night_, this);
  // The operator hears of the live night starting, and of its stopping.
  connect(live_feed_, &LiveFeed::StatusChanged, this,
          [this] { statusBar()->showMessage(live_feed_->status()); });
  QAction* online_action =
      hall_menu->addAction(TabelloneWindow::tr("Serata online..."));
  online_action->setObjectName(QStringLiteral("online_action"));
  online_action->setToolTip(TabelloneWindow::tr(
      "La serata in diretta sui telefoni dei giocatori, in sola lettura"));
  connect(online_action, &QAction::triggered, this, [this] {
    OnlineDialog dialog(night_, *live_feed_, this);
    dialog.exec();
  });
  auto_announce_action_ =
      hall_menu->addAction(TabelloneWindow::tr("Annuncia da solo"));
  auto_announce_action_->setObjectName(QStringLiteral("auto_announce_action"));
  auto_announce_action_->setCheckable(true);
  auto_announce_action_->setToolTip(
      TabelloneWindow::tr("Ogni premio appare in sala appena raggiunto, senza "
                          "aspettare la verifica"));
  auto_announce_action_->setChecked(
      QSettings().value(kAutoAnnounceKey, false).toBool());
  night_.SetAutoAnnounce(auto_announce_action_->isChecked());
  connect(auto_announce_action_, &QAction::toggled, this, [this](bool on) {
    night_.SetAutoAnnounce(on);
    QSettings().setValue(kAutoAnnounceKey, on);
  });
  // Esc gives the keys back to the board from anywhere in the panel, so
  // that Return draws again; on the board it leaves full screen.
  add_shortcut(QKeySequence(Qt::Key_Escape), [this] {
    QWidget* focus = focusWidget();
    if (focus != nullptr && focus != board_ &&
        side_scroll_->isAncestorOf(focus)) {
      board_->setFocus();
    } else if (full_screen_.on()) {
      ToggleFullScreen();
    }
  });
  // Ctrl+K goes to the card's number, for the check of a claim.
  add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_K),
               [this] { claim_->FocusSerial(); });
  board_->setFocus();
}

void TabelloneWindow::StartOnline(const QString& target) {
  SetOnline(night_, *live_feed_, target);
}

void TabelloneWindow::Start(const std::string& register_path) {
  starting_ = true;
  const bool resumed = night_.Start(register_path);
  starting_ = false;
  auto_call_->Restore();
  // The live night the game was played with goes on with it.
  if (!night_.board_settings().online.empty()) {
    live_feed_->Start(QString::fromStdString(night_.board_settings().online));
  }
  // The notice stays until the operator starts a game of its own.
  connect(&night_, &GameNight::GameReset, notice_, [this] {
    notice_->clear();
    notice_->setAccessibleDescription(QString());
    notice_->hide();
  });
  // The hall shows the header the night's cards were printed with.
  night_.SetHeader(NightDialog::LastHeader());
  connect(&night_, &GameNight::RegisterChanged, this,
          [this] { night_.SetHeader(NightDialog::LastHeader()); });
  const QSettings settings;
  smorfia_box_->setChecked(settings.value(kSmorfiaKey, false).toBool());
  // The voice's engine starts once the board has painted, and only when
  // "Voce" is on: until then the box says what was saved.
  {
    const QSignalBlocker quiet(voice_box_);
    voice_box_->setChecked(settings.value(kVoiceKey, false).toBool());
  }
  voice_after_paint_ = voice_box_->isChecked();
  sold_field_->setText(QString::fromStdString(night_.rules().sold.Text()));
  tombolino_box_->setChecked(night_.rules().tombolino);
  rules_choice_->setCurrentIndex(
      rules_choice_->findData(static_cast<int>(night_.rules().game)));
  FillPrizeChoice();
  ShowPot();
  QString status = resumed ? TabelloneWindow::tr(
                                 "Partita ripresa: %1 su 90 "
                                 "estratti")
                                 .arg(night_.game().count())
                           : TabelloneWindow::tr("Nuova partita");
  if (const CardRegister* cards = night_.card_register()) {
    status += TabelloneWindow::tr(", registro %1 (%2 cartelle)")
                  .arg(QFileInfo(FromUtf8(night_.register_path())).fileName())
                  .arg(cards->entries().size());
  } else if (!night_.register_path().empty()) {
    status += TabelloneWindow::tr(", registro non leggibile");
  }
  statusBar()->showMessage(status + QStringLiteral("."));
}

void TabelloneWindow::StartVoice() {
  if (voice_ != nullptr && voice_->state() != CallerVoice::State::kOff) {
    voice_->Start();
    return;
  }
  // A voice that went off is tried anew when "Voce" is ticked again; the
  // engine of the one that went off is left to end by itself.
  delete voice_;
  voice_ = new CallerVoice(night_.smorfia(), WindowLanguage(), this);
  connect(voice_, &CallerVoice::Unavailable, this, [this](const QString& why) {
    const QSignalBlocker quiet(voice_box_);
    voice_box_->setChecked(false);
    voice_box_->setToolTip(TabelloneWindow::tr("Voce spenta: %1").arg(why));
    ShowNotice(TabelloneWindow::tr("Voce spenta: %1").arg(why));
  });
  connect(voice_, &CallerVoice::Ready, this, [this] {
    voice_box_->setToolTip(
        TabelloneWindow::tr("Ogni numero estratto detto a voce"));
  });
  voice_->Start();
}

void TabelloneWindow::FillPrizeChoice() { claim_->FillPrizeChoice(); }

void TabelloneWindow::ShowPot() {
  const PotRules& pot = night_.night().pot();
  price_field_->setText(
      pot.price > 0 ? QString::fromStdString(EuroText(pot.price)).chopped(2)
                    : QString());
  price_per_choice_->setCurrentIndex(pot.per_strip ? 1 : 0);
  shares_field_->setText(QString::fromStdString(SharesText(pot.shares)));
  shares_field_->setPlaceholderText(
      QString::fromStdString(SharesText(DefaultShares(night_.rules()))));
}

void TabelloneWindow::ApplyPot() {
  PotRules pot;
  pot.per_strip = price_per_choice_->currentIndex() == 1;
  const QString price = price_field_->text().trimmed();
  std::string problem;
  if (!price.isEmpty()) {
    const std::optional<Cents> cents = ReadAmount(price.toStdString());
    if (cents) {
      pot.price = *cents;
    } else {
      problem = "il prezzo \"" + price.toStdString() +
                "\" non è un importo come 1,50";
    }
  }
  SharesReading shares =
      ParseShares(shares_field_->text().toStdString(), night_.rules().set());
  if (problem.empty()) problem = shares.error;
  if (!problem.empty()) {
    // The night keeps the pot it had.
    statusBar()->showMessage(
        TabelloneWindow::tr("Montepremi: %1.").arg(FromUtf8(problem)));
    return;
  }
  pot.shares = std::move(shares.shares);
  night_.SetPot(std::move(pot));
}

void TabelloneWindow::ApplyRules() {
  GameRules rules;
  rules.game = static_cast<RuleSetId>(rules_choice_->currentData().toInt());
  // A game without a later prize has no tombolino to play.
  tombolino_box_->setEnabled(rules.set().later.has_value());
  rules.tombolino = tombolino_box_->isChecked() && tombolino_box_->isEnabled();
  const SoldCardsReading sold =
      ParseSoldCards(sold_field_->text().toStdString());
  std::string problem = sold.error;
  if (problem.empty() && night_.card_register() != nullptr) {
    problem = sold.sold.MissingFrom(night_.card_register()->entries());
    if (!problem.empty()) {
      problem[0] = static_cast<char>(std::toupper(problem[0]));
      problem += '.';
    }
  }
  if (!problem.empty()) {
    // The night keeps playing by the last list that was right.
    statusBar()->showMessage(
        TabelloneWindow::tr("Cartelle vendute: %1").arg(FromUtf8(problem)));
    sold_field_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid #b01e1e; }"));
    return;
  }
  sold_field_->setStyleSheet(QString());
  rules.sold = sold.sold;
  if (rules == night_.rules()) return;
  // Once numbers are drawn, other cards in play count from the next draw;
  // the question's default keeps the cards as they are.
  if (rules.sold != night_.rules().sold && night_.game().count() > 0 &&
      !Confirm(TabelloneWindow::tr("Cambiare le cartelle in gioco a partita "
                                   "iniziata? I premi già vinti restano."),
               TabelloneWindow::tr("Cambia le cartelle in gioco"))) {
    sold_field_->setText(QString::fromStdString(night_.rules().sold.Text()));
    statusBar()->showMessage(
        TabelloneWindow::tr("Le cartelle in gioco restano %1.")
            .arg(night_.rules().sold.all() ? TabelloneWindow::tr("tutte")
                                           : sold_field_->text()));
    return;
  }
  const bool other_game = rules.game != night_.rules().game;
  if (other_game && night_.game().count() > 0) {
    rules_choice_->setCurrentIndex(
        rules_choice_->findData(static_cast<int>(night_.rules().game)));
    return;
  }
  night_.SetRules(rules);
  sold_field_->setText(QString::fromStdString(rules.sold.Text()));
  if (other_game) {
    FillPrizeChoice();
    // Shares of the other game's prizes give way to this one's own.
    if (!ParseShares(shares_field_->text().toStdString(), rules.set())
             .error.empty()) {
      shares_field_->clear();
    }
    ApplyPot();
    statusBar()->showMessage(TabelloneWindow::tr("Si gioca a %1.")
                                 .arg(QString::fromUtf8(rules.set().title)));
    return;
  }
  statusBar()->showMessage(
      rules.sold.all() ? TabelloneWindow::tr("Giocano tutte le cartelle.")
                       : TabelloneWindow::tr("Giocano le cartelle %1.")
                             .arg(sold_field_->text()));
}

void TabelloneWindow::DrawNumber() {
  try {
    const int number = night_.Draw();
    statusBar()->showMessage(
        number == 0 ? TabelloneWindow::tr("Tutti i 90 numeri sono estratti.")
                    : TabelloneWindow::tr("Estratto il %1.").arg(number));
  } catch (const RunError& error) {
    ShowMessage(FromUtf8(error.what()));
  }
}

void TabelloneWindow::MarkNumber(int number) {
  switch (night_.Mark(number)) {
    case Night::Mark::kMarked:
      statusBar()->showMessage(
          TabelloneWindow::tr("Segnato il %1.").arg(number));
      break;
    case Night::Mark::kAlreadyDrawn:
      statusBar()->showMessage(
          TabelloneWindow::tr("Il %1 è già estratto.").arg(number));
      break;
    case Night::Mark::kNotANumber:
      break;
  }
}

void TabelloneWindow::UndoLast() {
  const int number = night_.Undo();
  if (number == 0) return;
  statusBar()->showMessage(
      TabelloneWindow::tr("Annullata l'estrazione del %1.").arg(number));
}

void TabelloneWindow::AskNewGame() {
  const int count = night_.game().count();
  if (count > 0 &&
      !Confirm(TabelloneWindow::tr("Iniziare una nuova partita? I %1 numeri "
                                   "estratti finora saranno cancellati.")
                   .arg(count),
               TabelloneWindow::tr("Nuova partita"))) {
    return;
  }
  night_.NewGame();
  statusBar()->showMessage(TabelloneWindow::tr("Nuova partita."));
}

void TabelloneWindow::AskAcceptChangedRegister() {
  // The question's default button keeps the saved game.
  if (!Confirm(
          TabelloneWindow::tr("%1.\nContinuare con il registro com'è ora? "
                              "Inizia una nuova partita: i %2 numeri estratti "
                              "e i premi salvati restano solo nella partita "
                              "lasciata.")
              .arg(night_.register_change())
              .arg(night_.game().count()),
          TabelloneWindow::tr("Nuova partita col registro nuovo"))) {
    return;
  }
  night_.AcceptChangedRegister();
  statusBar()->showMessage(
      TabelloneWindow::tr("Nuova partita con il registro com'è ora."));
}

void TabelloneWindow::AskRegister() {
  const QString path = ChooseRegisterFile();
  if (!path.isEmpty()) OpenRegister(path);
}

void TabelloneWindow::OpenRegister(const QString& path) {
  if (!night_.OpenRegister(path)) {
    statusBar()->showMessage(TabelloneWindow::tr("Registro non aperto."));
    return;
  }
  QString status = TabelloneWindow::tr("Registro %1 aperto: %2 cartelle")
                       .arg(QFileInfo(path).fileName())
                       .arg(night_.card_register()->entries().size());
  // A batch added once numbers are drawn plays from the next draw on.
  const std::vector<LateCards>& late = night_.night().late_cards();
  if (!late.empty() && late.back().after == night_.game().count()) {
    status += TabelloneWindow::tr(
                  "; le cartelle %1 sono in gioco dalla prossima "
                  "estrazione")
                  .arg(QString::fromStdString(late.back().serials.Text()));
  }
  statusBar()->showMessage(status + QStringLiteral("."));
}

void TabelloneWindow::PrepareNight() { preparation_->Prepare(); }

void TabelloneWindow::PrintBoard() { preparation_->PrintBoard(); }

void TabelloneWindow::OpenPreparedRegister(const QString& path) {
  const int count = night_.game().count();
  const bool same_register =
      FromUtf8(night_.register_path()) == QFileInfo(path).absoluteFilePath();
  if (count > 0 && !same_register) {
    if (!Confirm(
            TabelloneWindow::tr("Le cartelle sono pronte, con il registro "
                                "%1. Aprirlo e iniziare una nuova partita? I "
                                "%2 numeri estratti finora saranno "
                                "cancellati.")
                .arg(QFileInfo(path).fileName())
                .arg(count),
            TabelloneWindow::tr("Nuova partita"))) {
      statusBar()->showMessage(
          TabelloneWindow::tr("La partita continua; il registro %1 si apre con "
                              "«Apri registro...».")
              .arg(QFileInfo(path).fileName()));
      return;
    }
    night_.NewGame();
  }
  OpenRegister(path);
}

void TabelloneWindow::VerifyCard() { claim_->Verify(); }

void TabelloneWindow::ToggleFullScreen() {
  full_screen_.Set(*this, !full_screen_.on());
  full_screen_button_->setText(
      full_screen_.on() ? TabelloneWindow::tr("Esci da schermo intero")
                        : TabelloneWindow::tr("Schermo intero"));
  SaveScreens();
}

void TabelloneWindow::ToggleHall() {
  if (hall_ != nullptr && hall_->isVisible()) {
    hall_->close();
  } else {
    OpenHall(QSettings().value(kHallFullScreenKey, false).toBool());
  }
}

void TabelloneWindow::OpenHall(bool full_screen) {
  if (hall_ == nullptr) {
    // A child window: it closes with the operator's, and does not keep the
    // program running by itself.
    hall_ = new HallWindow(night_, this);
    connect(hall_, &HallWindow::Closed, this, [this] {
      hall_action_->setChecked(false);
      SaveScreens();
    });
    connect(hall_, &HallWindow::FullScreenChanged, this,
            &TabelloneWindow::SaveScreens);
  }
  QStringList names;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (const QScreen* each : screens) names << each->name();
  const int index =
      HallScreenIndex(names, screen() != nullptr ? screen()->name() : QString(),
                      QSettings().value(kHallScreenKey).toString());
  if (index >= 0) {
    // A screen of its own: the hall's, full screen, and the operator's keys
    // stay with the operator's board.
    QScreen* target = screens[index];
    hall_->setGeometry(target->availableGeometry());
    hall_->show();
    hall_->SetFullScreen(true, target);
    activateWindow();
  } else {
    hall_->show();
    if (full_screen) hall_->SetFullScreen(true);
  }
  if (QWindow* handle = hall_->windowHandle()) {
    connect(handle, &QWindow::screenChanged, this,
            &TabelloneWindow::SaveScreens, Qt::UniqueConnection);
  }
  hall_action_->setChecked(true);
  SaveScreens();
}

void TabelloneWindow::RestoreScreens() {
  // Read before either is shown, since showing saves.
  const QSettings settings;
  const bool full_screen = settings.value(kFullScreenKey, false).toBool();
  const bool hall_open = settings.value(kHallOpenKey, false).toBool();
  const bool hall_full_screen =
      settings.value(kHallFullScreenKey, false).toBool();
  if (full_screen && !full_screen_.on()) ToggleFullScreen();
  if (hall_open) OpenHall(hall_full_screen);
}

void TabelloneWindow::SaveScreens() {
  // Written at once, so that after a crash the windows come back as they
  // were.
  QSettings settings;
  settings.setValue(kFullScreenKey, full_screen_.on());
  const bool hall_open = hall_ != nullptr && hall_->isVisible();
  settings.setValue(kHallOpenKey, hall_open);
  if (hall_open) {
    settings.setValue(kHallFullScreenKey, hall_->full_screen());
    if (hall_->screen() != nullptr) {
      settings.setValue(kHallScreenKey, hall_->screen()->name());
    }
  }
  settings.sync();
}

void TabelloneWindow::closeEvent(QCloseEvent* event) {
  // Hidden rather than closed, so that the next start opens it again.
  if (hall_ != nullptr) hall_->hide();
  QMainWindow::closeEvent(event);
}

bool TabelloneWindow::Confirm(const QString& question, const QString& yes) {
  QMessageBox box(QMessageBox::Question, windowTitle(), question,
                  QMessageBox::NoButton, this);
  QPushButton* yes_button = box.addButton(yes, QMessageBox::AcceptRole);
  QPushButton* no_button =
      box.addButton(TabelloneWindow::tr("Annulla"), QMessageBox::RejectRole);
  // A stray Return keeps the game.
  box.setDefaultButton(no_button);
  box.exec();
  return box.clickedButton() == yes_button;
}

QString TabelloneWindow::ChooseRegisterFile() {
  return QFileDialog::getOpenFileName(
      this, TabelloneWindow::tr("Apri registro delle cartelle"), QString(),
      TabelloneWindow::tr("Registro delle cartelle (*.csv);;Tutti i file (*)"));
}

void TabelloneWindow::ShowMessage(const QString& message) {
  if (starting_) {
    ShowNotice(message);
    return;
  }
  QMessageBox::warning(this, windowTitle(), message);
}

void TabelloneWindow::ShowNotice(const QString& message) {
  const QString shown = notice_->text();
  if (shown.split(QStringLiteral("\n\n")).contains(message)) return;
  notice_->setText(shown.isEmpty() ? message : shown + "\n\n" + message);
  // What a screen reader reads of "Avviso".
  notice_->setAccessibleDescription(notice_->text());
  notice_->show();
}

bool TabelloneWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == board_ && event->type() == QEvent::Paint &&
      voice_after_paint_) {
    voice_after_paint_ = false;
    QTimer::singleShot(0, this, [this] {
      if (voice_box_->isChecked()) StartVoice();
    });
  }
  // Return on a focused button presses it, as Space does.
  if (event->type() == QEvent::KeyPress) {
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (button != nullptr && button->window() == this &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!key->isAutoRepeat() && button->isEnabled()) button->click();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TabelloneWindow::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the window with the focus on the board, or on nothing,
  // are the board's.
  QWidget* focus = focusWidget();
  if ((focus == nullptr || focus == board_ || focus == this) &&
      board_->HandleKey(*event)) {
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TabelloneWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ScaleTexts();
}

void TabelloneWindow::ScaleTexts() {
  // One unit about the height of a board row, taken from the window rather
  // than from the board so that resizing the texts cannot resize the board.
  const qreal unit =
      std::max<qreal>(8.0, std::min(height() / 11.5, width() * 0.7 / 11.2));
  // The panel's width leaves room for the scroll bar that a small screen
  // brings, so that the bar never covers the buttons' right edge.
  side_scroll_->setFixedWidth(
      std::max(std::clamp(static_cast<int>(width() * 0.28), 200, 620),
               side_panel_->minimumSizeHint().width()) +
      side_scroll_->verticalScrollBar()->sizeHint().width());
  QFont side_font = font();
  side_font.setPixelSize(std::clamp(static_cast<int>(unit * 0.21), 9, 26));
  side_panel_->setFont(side_font);
  QFont draw_font = side_font;
  draw_font.setBold(true);
  draw_font.setPixelSize(std::clamp(static_cast<int>(unit * 0.36), 11, 44));
  draw_button_->setFont(draw_font);
  announcement_->setFixedHeight(static_cast<int>(unit * 0.9) + 4);
  // The last number keeps a third of the height however many prizes and
  // cards the panel below it lists.
  // The screen caps it, so that a minimum taller than the screen cannot
  // grow the window that it is taken from.
  int tall = height();
  if (screen() != nullptr) {
    tall = std::min(tall, screen()->availableGeometry().height());
  }
  last_draws_->setMinimumHeight(static_cast<int>(tall * 0.28));
  // Where the panel scrolls (a small screen), the last number does not
  // take the room of the buttons below it.
  last_draws_->setMaximumHeight(static_cast<int>(tall * 0.4));
}

void TabelloneWindow::Refresh() {
  const Game& game = night_.game();
  board_->SetDrawn(game.drawn());
  last_draws_->SetDrawn(game.drawn());
  save_state_->setVisible(!night_.saved());
  // The operator sees every prize as it is reached; the hall only what is
  // announced.
  announcement_->Show(night_.PrizesOfLastDraw());
  draw_button_->setEnabled(!game.finished());
  undo_button_->setEnabled(game.count() > 0);
  // The game is chosen before the first number: its prizes are the night's.
  rules_choice_->setEnabled(game.count() == 0);
  tombolino_box_->setEnabled(night_.rules().set().later.has_value());

  const CardRegister* cards = night_.card_register();
  const std::string& register_path = night_.register_path();
  const bool changed = !night_.register_change().isEmpty();
  if (changed) {
    register_label_->setText(
        TabelloneWindow::tr("<b>Premi</b> — <span style=\"color: #ff8a80\">%1."
                            "</span>")
            .arg(night_.register_change().toHtmlEscaped()));
  } else if (cards != nullptr) {
    register_label_->setText(
        TabelloneWindow::tr("<b>Premi</b> — %1, %2 cartelle")
            .arg(QFileInfo(FromUtf8(register_path)).fileName().toHtmlEscaped())
            .arg(cards->entries().size()));
  } else if (!register_path.empty()) {
    register_label_->setText(TabelloneWindow::tr(
        "<b>Premi</b> — registro non leggibile: riaprilo (Ctrl+O)"));
  } else {
    register_label_->setText(TabelloneWindow::tr(
        "<b>Premi</b> — nessun registro: aprilo con Ctrl+O"));
  }
  register_label_->setToolTip(FromUtf8(register_path));
  prize_list_->setVisible(cards != nullptr || changed);
  night_start_->setVisible(cards == nullptr && !changed);
  accept_register_button_->setVisible(changed);
  prize_list_->clear();
  for (const PrizeWin& win : night_.prizes()) {
    const QString payout = night_.Payout(win);
    prize_list_->addItem(
        PrizeLine(win, kListedSerials) +
        (payout.isEmpty() ? QString() : QStringLiteral(" — ") + payout));
  }
  // The pot counts the cards in play, a look at every card: only with one.
  const Night& facts = night_.night();
  pot_label_->setText(TabelloneWindow::tr("Montepremi: nessuno"));
  if (facts.pot() != PotRules{}) {
    pot_label_->setText(
        TabelloneWindow::tr("Montepremi: %1, %2 cartelle in gioco")
            .arg(QString::fromStdString(EuroText(facts.PotNow())))
            .arg(facts.CardsInPlay()));
  }
  shares_field_->setPlaceholderText(
      QString::fromStdString(SharesText(DefaultShares(night_.rules()))));
  const std::optional<Prize> in_play = night_.PrizeInPlay();
  in_play_label_->setText(in_play
                              ? TabelloneWindow::tr("In palio: %1")
                                    .arg(QString::fromLatin1(PrizeWithArticle(
                                        *in_play, WindowLanguage())))
                              : QString());
  last_draws_->SetName(night_.LastName());
  claim_->Refresh();
}

}  // namespace cartelle
