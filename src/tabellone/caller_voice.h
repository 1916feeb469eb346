// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QObject>
#include <QString>

#include "game/smorfia.h"

class QTextToSpeech;

namespace cartelle {

// The caller's voice: says each draw aloud in Italian ("quarantasette, il
// morto") through Qt's text to speech, on Debian speech-dispatcher with
// espeak-ng's Italian voice.
//
// A window wires it as follows:
//   - build one CallerVoice once the window is shown (see the constructor),
//     with the board's smorfia (LoadSmorfia, tabellone/smorfia_file.h);
//   - when available() is false, disable the "Voce" check box and set
//     reason() as its tooltip; Unavailable() says the same later, when the
//     engine reports an error while speaking;
//   - on each number drawn, with "Voce" ticked, call Say(number, smorfia on);
//     a new draw cuts off the one still being spoken, and on an undo or a new
//     game call Stop().
// What is said for a draw is DrawCall (game/number_words.h).
class CallerVoice : public QObject {
  Q_OBJECT

 public:
  // Opens the first engine that has an Italian voice, speech-dispatcher's
  // first. This blocks: Qt's speech-dispatcher engine reads every voice of
  // every module (espeak-ng has thousands), some 1.5 s, and may start the
  // server. A window therefore builds it once it is on screen
  // (QTimer::singleShot(0, ...) after show), not in its constructor.
  // SPEECHD_ADDRESS chooses the server, as for every speech-dispatcher
  // client: tests point it to a server of their own, or to a socket that
  // does not exist for a voice that is quickly unavailable and starts no
  // server.
  explicit CallerVoice(Smorfia smorfia, QObject* parent = nullptr);
  ~CallerVoice() override;

  // Whether Say speaks.
  bool available() const { return speech_ != nullptr; }

  // Why the voice is not available, in Italian, ending with the Debian
  // packages to install; empty when it is.
  const QString& reason() const { return reason_; }

  // The engine's name ("speechd") and the voice chosen ("Italian"); empty
  // when not available.
  QString engine() const;
  QString voice() const;

  // Speaks `number` (1 to 90) in words, then its smorfia name when
  // `with_smorfia`. Stops what is still being spoken. Does nothing when not
  // available.
  void Say(int number, bool with_smorfia);

  // Stops speaking.
  void Stop();

  bool speaking() const { return speaking_; }

 signals:
  // Speaking began (true) or ended (false), whether finished or stopped.
  void SpeakingChanged(bool speaking);

  // The engine failed; the voice is no longer available and reason() says
  // why. Emitted once.
  void Unavailable(const QString& reason);

 private:
  void Fail(const QString& reason);

  Smorfia smorfia_;
  QTextToSpeech* speech_ = nullptr;  // a child; null when not available
  QString reason_;
  bool speaking_ = false;
};

}  // namespace cartelle
