// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "common/language.h"

class QThread;

namespace cartelle {

class SpeechWorker;

// The caller's voice: says each draw aloud in the windows' language
// ("quarantasette, il morto", "Two little ducks, twenty-two") through Qt's
// text to speech, on Debian speech-dispatcher with espeak-ng's Italian or
// British English voice.
//
// The engine lives on a thread of the voice's own, and every call to it is
// posted there, so that an engine that hangs (a speech-dispatcher that
// accepts the connection and never answers, or waits on a sound server that
// is not there) never holds the window's thread. Each call must be answered
// in time (kAnswerWait); one that is not, or an engine that reports an error,
// turns the voice off for good with Unavailable. The thread of an engine that
// hangs is left to the end of the process: nothing can interrupt it.
//
// A window wires it as follows:
//   - build one CallerVoice, and call Start() only when "Voce" is on, once
//     the window has painted: opening the engine may start speech-dispatcher;
//   - Ready follows once the engine has a voice of its language,
//     Unavailable (once) when it has none, cannot be had, or stops
//     answering: the window then shows "Voce" off and says reason() beside
//     the board;
//   - on each number drawn, with "Voce" ticked, call Say(number, its call
//     in the game in play, or none); a new draw cuts off the one still being
//     spoken, and on an undo or a new game call Stop().
// What is said for a draw is DrawCall (game/number_words.h).
class CallerVoice : public QObject {
  Q_OBJECT

 public:
  // How long the engine has to answer each call, in ms; its opening, which
  // reads every voice it has, may take longer on an old computer.
  static constexpr int kAnswerWait = 2000;
  static constexpr int kOpenWait = 8000;

  enum class State {
    kIdle,      // not started
    kStarting,  // the engine is being opened on its thread
    kReady,     // Say speaks
    kOff,       // unavailable for good; reason() says why
  };

  // Nothing is opened yet.
  // It speaks `language`: Italian, or British English (espeak-ng's en-gb),
  // whose calls come before the number ("Two little ducks, twenty-two").
  explicit CallerVoice(Language language = Language::kItalian,
                       QObject* parent = nullptr);
  ~CallerVoice() override;

  // Opens the first engine with a voice of its language, speech-dispatcher's
  // first, on the voice's thread; returns at once. Qt's speech-dispatcher
  // engine reads every voice of every module (espeak-ng has thousands), some
  // 1.5 s, and may start the server. SPEECHD_ADDRESS chooses the server, as
  // for every speech-dispatcher client. Does nothing unless idle.
  void Start();

  State state() const { return state_; }
  // Whether Say speaks.
  bool available() const { return state_ == State::kReady; }

  // Why the voice is off, in the windows' language, as a sentence that
  // follows "Voce spenta: " and ends with what to install where that helps;
  // empty while it is not off.
  const QString& reason() const { return reason_; }

  // The engine's name ("speechd") and the voice chosen ("Italian"); empty
  // until ready.
  const QString& engine() const { return engine_; }
  const QString& voice() const { return voice_; }

  // Speaks `number` (1 to 90) in words with its `call` ("il morto"; ""
  // for none) as DrawCall puts them in the voice's language, cutting off
  // what is still being spoken. While the engine is being opened, the last
  // call waits for it; once off, does nothing.
  void Say(int number, const QString& call);
  // The words of the last Say, spoken or not; "" before the first.
  const QString& last_said() const { return last_said_; }

  // Stops speaking, and forgets a call still waiting for the engine.
  void Stop();

  bool speaking() const { return speaking_; }

 signals:
  void Ready();
  // Speaking began (true) or ended (false), whether finished or stopped.
  void SpeakingChanged(bool speaking);
  // The voice is off for good; reason() says why. Emitted once.
  void Unavailable(const QString& reason);

 public:
  // Waits up to `ms` for the threads of the engines let go of to end, and
  // whether none is left. A thread still inside an engine must end before the
  // application object goes, or it runs on into what its end has freed.
  static bool AwaitAbandonedThreads(int ms);

 private:
  // Posts `call` to the engine's thread, expecting its answer within
  // `wait` ms.
  template <typename Call>
  void Post(Call call, int wait = kAnswerWait);
  void Answered(int ticket);
  void Fail(const QString& reason);
  // Lets go of the thread: it ends once its engine lets it, and deletes
  // itself then.
  void Abandon();

  Language language_;
  State state_ = State::kIdle;
  QThread* thread_ = nullptr;       // null until started, and once off
  SpeechWorker* worker_ = nullptr;  // lives on thread_
  int sent_ = 0;                    // tickets of calls posted
  int answered_ = 0;                // and of those answered
  QTimer answer_timer_;
  QString waiting_call_;  // said once ready; "" for none
  QString reason_;
  QString engine_;
  QString voice_;
  QString last_said_;
  bool speaking_ = false;
};

}  // namespace cartelle
