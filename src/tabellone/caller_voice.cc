// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/caller_voice.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <memory>
#include <utility>
#include <vector>

#include "game/number_words.h"

namespace cartelle {

namespace {

constexpr char kSpeechdEngine[] = "speechd";

const char* const kInstallEngine = QT_TRANSLATE_NOOP(
    "cartelle::CallerVoice",
    "Per la voce installare qt6-speech-speechd-plugin, speech-dispatcher e "
    "speech-dispatcher-espeak-ng.");
const char* const kInstallItalian = QT_TRANSLATE_NOOP(
    "cartelle::CallerVoice",
    "Per la voce italiana installare speech-dispatcher-espeak-ng ed "
    "espeak-ng.");

QString Said(const char* text) {
  return QCoreApplication::translate("cartelle::CallerVoice", text);
}

// The language and country of the voice that speaks `language`: Italy's
// Italian, or British English (espeak-ng's en-gb).
QLocale::Language SpokenLanguage(Language language) {
  return language == Language::kEnglish ? QLocale::English : QLocale::Italian;
}
QLocale::Country SpokenCountry(Language language) {
  return language == Language::kEnglish ? QLocale::UnitedKingdom
                                        : QLocale::Italy;
}

// The locale of `language` the engine offers, its country's first; a
// default (C) locale when it offers none.
QLocale SpokenLocale(const QTextToSpeech& speech, Language language) {
  const QLocale::Language wanted = SpokenLanguage(language);
  QLocale found(QLocale::C);
  for (const QLocale& locale : speech.availableLocales()) {
    if (locale.language() != wanted) continue;
    if (locale.territory() == SpokenCountry(language)) return locale;
    if (found.language() != wanted) found = locale;
  }
  return found;
}

// Sets the engine to `language` with a voice of it: the engine's own choice
// for the locale when it speaks that language, else the first such voice
// listed (espeak-ng lists its plain "Italian" first, before its variants).
bool ChooseVoice(QTextToSpeech& speech, Language language) {
  const QLocale::Language wanted = SpokenLanguage(language);
  const QLocale locale = SpokenLocale(speech, language);
  if (locale.language() != wanted) return false;
  speech.setLocale(locale);
  if (speech.voice().locale().language() == wanted &&
      !speech.voice().name().isEmpty()) {
    return true;
  }
  for (const QVoice& voice : speech.availableVoices()) {
    if (voice.locale().language() == wanted) {
      speech.setVoice(voice);
      return true;
    }
  }
  return false;
}

}  // namespace

// The engine, on the voice's thread. Every call may block for as long as the
// engine likes; the voice on the window's thread only waits for its answers.
class SpeechWorker : public QObject {
  Q_OBJECT

 public:
  // Opens the first engine with a voice of `language`; Opened or OpenFailed
  // follows, and Alive after each step that talked to an engine.
  void Open(Language language) {
    QStringList engines = QTextToSpeech::availableEngines();
    if (engines.removeAll(QString::fromLatin1(kSpeechdEngine)) > 0) {
      engines.prepend(QString::fromLatin1(kSpeechdEngine));
    }
    if (engines.isEmpty()) {
      emit OpenFailed(
          QCoreApplication::translate("cartelle::CallerVoice",
                                      "nessun motore di sintesi vocale. %1")
              .arg(Said(kInstallEngine)));
      return;
    }
    QString failure;
    for (const QString& name : engines) {
      emit Alive();
      auto speech = std::make_unique<QTextToSpeech>(name);
      emit Alive();
      if (speech->state() == QTextToSpeech::Error) {
        if (failure.isEmpty()) {
          failure = QCoreApplication::translate(
                        "cartelle::CallerVoice",
                        "la sintesi vocale (%1) non risponde: %2.")
                        .arg(name, speech->errorString());
        }
        continue;
      }
      if (!ChooseVoice(*speech, language)) continue;
      speech_ = speech.release();
      speech_->setParent(this);
      break;
    }
    if (speech_ == nullptr) {
      emit OpenFailed(
          failure.isEmpty()
              ? QCoreApplication::translate("cartelle::CallerVoice",
                                            "nessuna voce italiana. %1")
                    .arg(Said(kInstallItalian))
              : failure + QLatin1Char(' ') + Said(kInstallEngine));
      return;
    }
    connect(
        speech_, &QTextToSpeech::stateChanged, this,
        [this](QTextToSpeech::State state) {
          if (state == QTextToSpeech::Error) {
            emit Failed(QCoreApplication::translate(
                            "cartelle::CallerVoice",
                            "la sintesi vocale si è fermata: %1. %2")
                            .arg(speech_->errorString(), Said(kInstallEngine)));
            return;
          }
          emit SpeakingChanged(state == QTextToSpeech::Speaking);
        });
    emit Opened(speech_->engine(), speech_->voice().name());
  }

  void Say(const QString& text) {
    if (speech_ == nullptr) return;
    speech_->stop();
    speech_->say(text);
  }

  void Stop() {
    if (speech_ != nullptr) speech_->stop();
  }

 signals:
  void Alive();
  // The call with `ticket` has returned.
  void Answered(int ticket);
  void Opened(const QString& engine, const QString& voice);
  void OpenFailed(const QString& reason);
  void SpeakingChanged(bool speaking);
  void Failed(const QString& reason);

 private:
  QTextToSpeech* speech_ = nullptr;  // a child; null until opened
};

CallerVoice::CallerVoice(Language language, QObject* parent)
    : QObject(parent), language_(language) {
  answer_timer_.setSingleShot(true);
  connect(&answer_timer_, &QTimer::timeout, this, [this] {
    Fail(tr("la sintesi vocale non ha risposto entro %1 secondi "
            "(speech-dispatcher senza audio?).")
             .arg(answer_timer_.interval() / 1000));
  });
}

CallerVoice::~CallerVoice() {
  if (thread_ == nullptr) return;
  QThread* thread = thread_;
  const bool hanging = answered_ < sent_;
  Abandon();
  // An engine that answers lets its thread end at once; one that hangs is
  // left to the end of the process.
  if (!hanging && thread->wait(kAnswerWait)) delete thread;
}

void CallerVoice::Start() {
  if (state_ != State::kIdle) return;
  state_ = State::kStarting;
  // speech-dispatcher's client writes to its socket with write(): a server
  // that ends, or a hung call's server that goes away, would end the whole
  // program with SIGPIPE. Its writes then fail instead, and the voice goes
  // off.
  struct sigaction pipe_action = {};
  if (::sigaction(SIGPIPE, nullptr, &pipe_action) == 0 &&
      pipe_action.sa_handler == SIG_DFL) {
    pipe_action.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &pipe_action, nullptr);
  }
  // No parent: a thread whose engine hangs must outlive this object.
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("voce"));
  worker_ = new SpeechWorker;
  worker_->moveToThread(thread_);
  connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
  connect(worker_, &SpeechWorker::Alive, this, [this] {
    if (answer_timer_.isActive()) answer_timer_.start();
  });
  connect(worker_, &SpeechWorker::Answered, this, &CallerVoice::Answered);
  connect(worker_, &SpeechWorker::Opened, this,
          [this](const QString& engine, const QString& voice) {
            if (state_ != State::kStarting) return;
            state_ = State::kReady;
            engine_ = engine;
            voice_ = voice;
            emit Ready();
            if (!waiting_call_.isEmpty()) {
              const QString text = std::exchange(waiting_call_, QString());
              Post([text](SpeechWorker& worker) { worker.Say(text); });
            }
          });
  connect(worker_, &SpeechWorker::OpenFailed, this, &CallerVoice::Fail);
  connect(worker_, &SpeechWorker::Failed, this, &CallerVoice::Fail);
  connect(worker_, &SpeechWorker::SpeakingChanged, this, [this](bool on) {
    if (on == speaking_ || state_ != State::kReady) return;
    speaking_ = on;
    emit SpeakingChanged(on);
  });
  thread_->start();
  Post([language = language_](SpeechWorker& worker) { worker.Open(language); },
       kOpenWait);
}

template <typename Call>
void CallerVoice::Post(Call call, int wait) {
  if (worker_ == nullptr) return;
  const int ticket = ++sent_;
  // The clock runs for the oldest call not yet answered.
  if (!answer_timer_.isActive()) answer_timer_.start(wait);
  SpeechWorker* worker = worker_;
  QMetaObject::invokeMethod(
      worker,
      [worker, ticket, call] {
        call(*worker);
        emit worker->Answered(ticket);
      },
      Qt::QueuedConnection);
}

void CallerVoice::Answered(int ticket) {
  answered_ = ticket;
  if (answered_ == sent_) {
    answer_timer_.stop();
  } else {
    answer_timer_.start(kAnswerWait);
  }
}

void CallerVoice::Say(int number, const QString& call) {
  const QString text =
      QString::fromStdString(DrawCall(number, call.toStdString(), language_));
  last_said_ = text;
  if (state_ == State::kStarting) {
    waiting_call_ = text;
  } else if (state_ == State::kReady) {
    Post([text](SpeechWorker& worker) { worker.Say(text); });
  }
}

void CallerVoice::Stop() {
  waiting_call_.clear();
  if (state_ == State::kReady) {
    Post([](SpeechWorker& worker) { worker.Stop(); });
  }
}

void CallerVoice::Fail(const QString& reason) {
  if (state_ == State::kOff) return;
  state_ = State::kOff;
  reason_ = reason;
  answer_timer_.stop();
  waiting_call_.clear();
  Abandon();
  if (speaking_) {
    speaking_ = false;
    emit SpeakingChanged(false);
  }
  emit Unavailable(reason_);
}

namespace {

// The threads let go of while their engine still held them, on the window's
// thread alone; each deletes itself once it ends.
std::vector<QPointer<QThread>>& AbandonedThreads() {
  static std::vector<QPointer<QThread>> threads;
  return threads;
}

}  // namespace

bool CallerVoice::AwaitAbandonedThreads(int ms) {
  QDeadlineTimer deadline(ms);
  std::vector<QPointer<QThread>>& threads = AbandonedThreads();
  std::erase_if(threads, [&](const QPointer<QThread>& thread) {
    return thread.isNull() || thread->wait(deadline);
  });
  return threads.empty();
}

void CallerVoice::Abandon() {
  if (worker_ == nullptr) return;
  disconnect(worker_, nullptr, this, nullptr);
  AbandonedThreads().emplace_back(thread_);
  thread_->quit();
  worker_ = nullptr;
  thread_ = nullptr;
}

}  // namespace cartelle

#include "caller_voice.moc"
