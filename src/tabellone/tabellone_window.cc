// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/tabellone_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/run_error.h"
#include "desktop/program_language.h"
#include "tabellone/auto_call_panel.h"
#include "tabellone/banner.h"
#include "tabellone/board_widget.h"
#include "tabellone/claim_panel.h"
#include "tabellone/hall_palette.h"
#include "tabellone/hall_screens.h"
#include "tabellone/hall_window.h"
#include "tabellone/last_draws_widget.h"
#include "tabellone/night_dialog.h"
#include "tabellone/night_menu.h"
#include "tabellone/night_options_panel.h"
#include "tabellone/night_preparation.h"
#include "tabellone/online_menu.h"
#include "tabellone/prizes_panel.h"
#include "tabellone/start_notice.h"

namespace cartelle {
namespace {

// Whether the hall announces prizes by itself, in the program's settings.
constexpr char kAutoAnnounceKey[] = "sala/annuncia_da_solo";

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

QString CapitalizedPrizeName(Prize prize) {
  return QString::fromUtf8(PrizeTitle(prize, WindowLanguage()));
}

// The button is made without a parent: the layout that takes it gives it one, and with it an
// owner.
QPushButton* MakeButton(const QString& text, const QString& name,
                        const QString& tip) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setToolTip(tip);
  return button;
}

}  // namespace

// The serials are cut to `max_serials` and put in lower case, since they follow the dash rather
// than open a sentence.
QString PrizeLine(const PrizeWin& win, int max_serials) {
  return TabelloneWindow::tr("%1: estrazione %2, numero %3 — %4")
      .arg(CapitalizedPrizeName(win.prize))
      .arg(win.draw)
      .arg(win.number)
      .arg(SerialsText(win.serials, max_serials).toLower());
}

// Ties the window to `night` in both directions: buttons, keys and the panels' signals end in the
// methods below, which call `night`, and its Changed signal comes back through Refresh. That is
// why DrawNumber, MarkNumber and UndoLast write only to the status bar and leave the board alone.
TabelloneWindow::TabelloneWindow(GameNight& night, QWidget* parent)
    : QMainWindow(parent), night_(night) {
  setObjectName(QStringLiteral("tabellone"));
  setWindowTitle(TabelloneWindow::tr("Tabellone Tombola"));
  SetHallPalette(*this);
  // The widget pointers have no value until this returns. The event filter reads board_ and
  // night_options_, and Refresh writes to nearly every panel, so both have to come after it.
  BuildWidgets();
  // Installed on the application, the filter sees the events of every object in the program, so
  // eventFilter must pick out the ones meant for this window.
  qApp->installEventFilter(this);
  connect(&night_, &GameNight::Changed, this, &TabelloneWindow::Refresh);
  connect(&night_, &GameNight::Problem, this,
          [this](const QString& message) { ShowMessage(message); });
  Refresh();
}

// The hall's window goes before the board's.
TabelloneWindow::~TabelloneWindow() { delete hall_screens_; }

// Lays out the board on the left and the scrolling panel on the right, then wires signals,
// shortcuts and the hall's menu. Widgets must exist before the connections that name them, and the
// hall's menu before the HallScreens and OnlineMenu that are handed it.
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
  // Only the board's column stretches: ScaleTexts fixes the panel's width, and whatever the window
  // has beyond that goes to the board.
  columns->addLayout(board_column, 1);

  side_panel_ = new QWidget;
  side_panel_->setObjectName(QStringLiteral("side_panel"));
  auto* side = new QVBoxLayout(side_panel_);
  side->setContentsMargins(0, 0, 0, 0);
  side->setSpacing(4);
  notice_ = new StartNotice;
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
  // An automatic draw takes the same path as a click on "Estrai", with the same status message and
  // the same handling of a failure.
  connect(auto_call_, &AutoCallPanel::DrawDue, this,
          &TabelloneWindow::DrawNumber);
  connect(auto_call_, &AutoCallPanel::Said, this,
          [this](const QString& text) { statusBar()->showMessage(text); });

  in_play_label_ = new QLabel;
  in_play_label_->setObjectName(QStringLiteral("in_play"));
  in_play_label_->setAlignment(Qt::AlignCenter);
  side->addWidget(in_play_label_);

  // What the night plays, and how it is called.
  night_options_ = new NightOptionsPanel(
      night_, [this](const QString& question, const QString& yes) {
        // Asked through the virtual Confirm, so that an override answers the panel's questions as
        // well as the window's own.
        return Confirm(question, yes);
      });
  side->addWidget(night_options_);
  connect(night_options_, &NightOptionsPanel::Said, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  connect(night_options_, &NightOptionsPanel::Notice, this,
          &TabelloneWindow::ShowNotice);
  connect(night_options_, &NightOptionsPanel::GameChosen, this,
          &TabelloneWindow::FillPrizeChoice);

  // What the preparation needs of this window, handed over as functions rather than values: the
  // register's path and the count of draws change during the game, and each call reads them
  // afresh.
  NightBoard board;
  board.register_written = [this](const QString& path) {
    OpenPreparedRegister(path);
  };
  board.register_in_play = [this] {
    return QFile::decodeName(night_.register_path().c_str());
  };
  board.draws_in_play = [this] { return night_.game().count(); };
  board.cards_added = [this](int64_t first, int64_t last) {
    night_options_->AddCards(first, last);
  };
  preparation_ = new NightPreparation(*this, std::move(board));
  // One set of actions serves both the menu and the prizes panel, so the two cannot drift apart.
  // PrepareNight and PrintBoard go through preparation_, which therefore has to exist before
  // either can be triggered.
  const NightActions night_actions{[this] { PrepareNight(); },
                                   [this] { PrintBoard(); },
                                   [this] { AskRegister(); }};
  AddNightMenu(*this, night_actions);
  prizes_ = new PrizesPanel(night_, night_actions);
  side->addWidget(prizes_, 2);
  connect(prizes_, &PrizesPanel::AcceptRegisterAsked, this,
          &TabelloneWindow::AskAcceptChangedRegister);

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
  // setWidget turns this on by itself, so it is turned off only afterwards. With the viewport's
  // filling off too, the window's own background shows behind the panel.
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
  // Hidden until Refresh finds night_.saved() false; each later Refresh shows or hides it again.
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
      // Scrolled to last, so that where the verdict and the button do not fit together, the button
      // is what stays in view.
      if (claim_->announce_button()->isVisible()) {
        side_scroll_->ensureWidgetVisible(claim_->announce_button(), 0, 0);
      }
    });
  });
  connect(board_, &BoardWidget::NumberClicked, this,
          &TabelloneWindow::MarkNumber);
  connect(board_, &BoardWidget::DrawRequested, this,
          &TabelloneWindow::DrawNumber);
  connect(board_, &BoardWidget::NumberTyped, this, [this](int number) {
    // The range is checked before MarkNumber because that method stays silent on
    // Night::Mark::kNotANumber: without this, a typed number off the board would vanish with no
    // word to the operator.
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
            // A single digit is shown with the place still open: "4" gives "Numero: 4_", "42"
            // gives "Numero: 42", and no digits empty the label.
            typed_label_->setText(digits.isEmpty()
                                      ? QString()
                                      : TabelloneWindow::tr("Numero: %1")
                                            .arg(digits.size() < 2
                                                     ? digits + QLatin1Char('_')
                                                     : digits));
          });

  // Each shortcut is an action of the window, in force wherever the focus is while this window is
  // active; a modal dialog on top keeps it from firing. `slot` is `auto` so that a method of the
  // window or a lambda will do.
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
  hall_screens_ = new HallScreens(night_, *this, full_screen_, *hall_menu);
  online_ = new OnlineMenu(night_, *this, *hall_menu);
  auto_announce_action_ =
      hall_menu->addAction(TabelloneWindow::tr("Annuncia da solo"));
  auto_announce_action_->setObjectName(QStringLiteral("auto_announce_action"));
  auto_announce_action_->setCheckable(true);
  auto_announce_action_->setToolTip(
      TabelloneWindow::tr("Ogni premio appare in sala appena raggiunto, senza "
                          "aspettare la verifica"));
  // The stored choice, off when there is none, is applied before `toggled` is connected, so
  // restoring it does not write it back to the settings. For the same reason the night has to be
  // told of it directly, on the next line.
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
    // The panel comes first, so from a field in full screen it takes two presses: the first moves
    // the focus to the board, the second leaves full screen. With the focus outside the panel and
    // full screen off, Esc does nothing.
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
  // The board begins with the focus, so the operator's first Return or Space reaches it and draws
  // without a click.
  board_->setFocus();
}

void TabelloneWindow::StartOnline(const QString& target,
                                  const std::optional<QString>& publish) {
  online_->Start(target, publish);
}

// Meant to run once for a window: the connections made here are added again by every call.
void TabelloneWindow::Start(const std::string& register_path) {
  // While this is true, ShowMessage turns what night_.Start reports into notices. That covers only
  // problems signalled before Start returns. GameReset is connected to the notice afterwards, so a
  // reset during the start cannot wipe the messages just given.
  starting_ = true;
  const bool resumed = night_.Start(register_path);
  starting_ = false;
  auto_call_->Restore();
  // The live night the game was played with goes on with it.
  online_->Resume();
  // The notice stays until the operator starts a game of its own.
  connect(&night_, &GameNight::GameReset, notice_, &StartNotice::Clear);
  // The hall shows the header the night's cards were printed with.
  night_.SetHeader(NightDialog::LastHeader());
  // Another register may come with another header, so the stored one is read again whenever the
  // register changes.
  connect(&night_, &GameNight::RegisterChanged, this,
          [this] { night_.SetHeader(NightDialog::LastHeader()); });
  night_options_->Restore();
  FillPrizeChoice();
  QString status = resumed ? TabelloneWindow::tr(
                                 "Partita ripresa: %1 su 90 "
                                 "estratti")
                                 .arg(night_.game().count())
                           : TabelloneWindow::tr("Nuova partita");
  // The register ends the line in one of three ways: loaded, with its name and size; a path but no
  // cards, as not readable; no path, nothing at all. A game resumed at 12 draws with 60 cards in
  // serata.csv reads "Partita ripresa: 12 su 90 estratti, registro serata.csv (60 cartelle).".
  if (const CardRegister* cards = night_.card_register()) {
    status += TabelloneWindow::tr(", registro %1 (%2 cartelle)")
                  .arg(QFileInfo(FromUtf8(night_.register_path())).fileName())
                  .arg(cards->entries().size());
  } else if (!night_.register_path().empty()) {
    status += TabelloneWindow::tr(", registro non leggibile");
  }
  statusBar()->showMessage(status + QStringLiteral("."));
}

void TabelloneWindow::FillPrizeChoice() { claim_->FillPrizeChoice(); }

void TabelloneWindow::DrawNumber() {
  try {
    // Draw returns 0 when no number is left. Refresh disables the button once the game is
    // finished, but the board's DrawRequested and the automatic calls come here as well, so the
    // case still has to be answered.
    const int number = night_.Draw();
    statusBar()->showMessage(
        number == 0 ? TabelloneWindow::tr("Tutti i 90 numeri sono estratti.")
                    : TabelloneWindow::tr("Estratto il %1.").arg(number));
  } catch (const RunError& error) {
    // Draws start from signals, and an exception must not pass through Qt's event loop; a RunError
    // therefore ends here as a message.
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
  // 0 means there was nothing to undo. Ctrl+Z comes here even while the button is disabled, and
  // the status bar then keeps the message it had.
  const int number = night_.Undo();
  if (number == 0) return;
  statusBar()->showMessage(
      TabelloneWindow::tr("Annullata l'estrazione del %1.").arg(number));
}

void TabelloneWindow::AskNewGame() {
  // With no number drawn there is nothing to lose, so the new game starts without a question.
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

// Unlike AskNewGame, this asks even when no number is drawn. The question opens with the night's
// own account of what changed in the register.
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
  // This relies on OpenRegister returning true only with a register loaded: card_register() can be
  // null otherwise, a case that Start allows for.
  QString status = TabelloneWindow::tr("Registro %1 aperto: %2 cartelle")
                       .arg(QFileInfo(path).fileName())
                       .arg(night_.card_register()->entries().size());
  // A batch added once numbers are drawn plays from the next draw on.
  const std::vector<LateCards>& late = night_.night().late_cards();
  // Batches are in order, so the last is the one that may be new, and it is new in this sense only
  // while no draw has followed it. With 12 numbers out, a batch whose `after` is 12 is announced;
  // if the register is opened again at 15, it is not.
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
  // Only `path` is made absolute here, so the two match when register_path() is absolute too.
  // Links are not resolved: the same file reached by another path counts as a different register,
  // and the operator is asked.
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
      // Refusing changes neither the game nor its register. The new file stays on disk, and the
      // message tells the operator how to open it later.
      statusBar()->showMessage(
          TabelloneWindow::tr("La partita continua; il registro %1 si apre con "
                              "«Apri registro...».")
              .arg(QFileInfo(path).fileName()));
      return;
    }
    // The old game ends before the register is opened, so that the new cards meet a game with no
    // draws.
    night_.NewGame();
  }
  OpenRegister(path);
}

void TabelloneWindow::VerifyCard() { claim_->Verify(); }

void TabelloneWindow::ToggleFullScreen() {
  full_screen_.Set(*this, !full_screen_.on());
  // The text is taken from full_screen_ after the change, so the button names what the next press
  // will do.
  full_screen_button_->setText(
      full_screen_.on() ? TabelloneWindow::tr("Esci da schermo intero")
                        : TabelloneWindow::tr("Schermo intero"));
  hall_screens_->Save();
}

void TabelloneWindow::ToggleHall() { hall_screens_->Toggle(); }

void TabelloneWindow::RestoreScreens() {
  // ToggleFullScreen is handed over rather than the bare full_screen_, so that the button's text
  // follows when the operator's full screen is brought back.
  hall_screens_->Restore([this] { ToggleFullScreen(); });
}

HallWindow* TabelloneWindow::hall() const { return hall_screens_->hall(); }

void TabelloneWindow::closeEvent(QCloseEvent* event) {
  // Hidden rather than closed, so that the next start opens it again.
  if (hall() != nullptr) hall()->hide();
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
  // Anything other than the yes button counts as no, including Esc and closing the box.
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
  // The box is modal: this returns only when it is closed, while timers and other events go on
  // running. Whatever called ShowMessage waits here until then.
  QMessageBox::warning(this, windowTitle(), message);
}

void TabelloneWindow::ShowNotice(const QString& message) {
  notice_->Add(message);
}

bool TabelloneWindow::eventFilter(QObject* watched, QEvent* event) {
  // A filter runs before the object itself, so BoardPainted is called as the paint is about to
  // begin. The event is then passed on, or the board would never be drawn.
  if (watched == board_ && event->type() == QEvent::Paint) {
    night_options_->BoardPainted();
  }
  // Return on a focused button presses it, as Space does.
  if (event->type() == QEvent::KeyPress) {
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Buttons of other windows, dialogs among them, keep their own handling of Return. The
    // keypad's Enter carries KeypadModifier, which is masked out so that it counts as a plain key;
    // Shift+Return or Ctrl+Return does not pass.
    if (button != nullptr && button->window() == this &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      // Repeats and presses on a disabled button are swallowed as well, so that a Return held down
      // on "Estrai" draws one number rather than a run of them.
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
  // HandleKey tells whether the board used the key; one it did not use goes on to QMainWindow. A
  // key that a widget of the panel passes up is kept from the board, so a stray digit there cannot
  // mark a number.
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

// Everything follows from the window's size. At 1280 x 800 the unit is the smaller of 800 / 11.5 =
// 69.6 and 896 / 11.2 = 80, so 69.6: the panel's text gets 14 pixels, "Estrai" 25 and the
// announcement 62 + 4 = 66. The panel takes 358 pixels, or its own minimum if wider, plus the
// scroll bar. The clamps keep texts legible in a tiny window and modest in a huge one.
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
  // Taken from the window's font, which is never changed here, so that repeated resizes do not
  // build on one another.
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
  // On a screen with 1040 pixels available, a window 1400 high gives a minimum of 291 for the last
  // number, not 392. screen() may be null, and then the window's height stands.
  if (screen() != nullptr) {
    tall = std::min(tall, screen()->availableGeometry().height());
  }
  last_draws_->setMinimumHeight(static_cast<int>(tall * 0.28));
  // Where the panel scrolls (a small screen), the last number does not
  // take the room of the buttons below it.
  last_draws_->setMaximumHeight(static_cast<int>(tall * 0.4));
}

// Copies the whole state from the night each time instead of following what changed, so it may run
// at any moment once the widgets exist, and a draw, an undo and a new game need no code of their
// own here. Anything new that the window shows of the game belongs in it, or it would go stale on
// the next Changed.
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

  prizes_->Refresh();
  night_options_->Refresh();
  const std::optional<Prize> in_play = night_.PrizeInPlay();
  // With no prize in play the text is emptied, so that the last prize named does not linger.
  in_play_label_->setText(in_play
                              ? TabelloneWindow::tr("In palio: %1")
                                    .arg(QString::fromLatin1(PrizeWithArticle(
                                        *in_play, WindowLanguage())))
                              : QString());
  last_draws_->SetName(night_.LastName());
  claim_->Refresh();
}

}  // namespace cartelle
