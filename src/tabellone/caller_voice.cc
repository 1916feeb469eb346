// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/caller_voice.h"

#include <QLocale>
#include <QStringList>
#include <QTextToSpeech>
#include <QVoice>
#include <memory>
#include <utility>

#include "game/number_words.h"

namespace cartelle {

namespace {

constexpr char kSpeechdEngine[] = "speechd";

constexpr char kInstallEngine[] =
    "Per la voce installare qt6-speech-speechd-plugin, speech-dispatcher e "
    "speech-dispatcher-espeak-ng.";
constexpr char kInstallItalian[] =
    "Per la voce italiana installare speech-dispatcher-espeak-ng ed "
    "espeak-ng.";

// The Italian locale the engine offers, Italy's first; a default (C) locale
// when it offers none.
QLocale ItalianLocale(const QTextToSpeech& speech) {
  // The C locale stands for "none found", which callers test by its language not being Italian.
  QLocale found(QLocale::C);
  for (const QLocale& locale : speech.availableLocales()) {
    if (locale.language() != QLocale::Italian) continue;
    if (locale.territory() == QLocale::Italy) return locale;
    // Keeps the first Italian locale of another country, such as Switzerland, while the search
    // goes on for Italy's.
    if (found.language() != QLocale::Italian) found = locale;
  }
  return found;
}

// Sets the engine to Italian with an Italian voice: the engine's own choice
// for the locale when it is Italian, else the first Italian voice listed
// (espeak-ng lists its plain "Italian" first, before its variants).
bool ChooseItalianVoice(QTextToSpeech& speech) {
  const QLocale locale = ItalianLocale(speech);
  if (locale.language() != QLocale::Italian) return false;
  // The locale is set first because the engine may change its voice with it; the check below looks
  // at the voice that results.
  speech.setLocale(locale);
  if (speech.voice().locale().language() == QLocale::Italian &&
      !speech.voice().name().isEmpty()) {
    return true;
  }
  for (const QVoice& voice : speech.availableVoices()) {
    if (voice.locale().language() == QLocale::Italian) {
      speech.setVoice(voice);
      return true;
    }
  }
  return false;
}

}  // namespace

CallerVoice::CallerVoice(Smorfia smorfia, QObject* parent)
    : QObject(parent), smorfia_(std::move(smorfia)) {
  QStringList engines = QTextToSpeech::availableEngines();
  // removeAll returns how many it removed, so the engine is moved to the front when it is
  // installed and is not added when it is missing.
  if (engines.removeAll(QString::fromLatin1(kSpeechdEngine)) > 0) {
    engines.prepend(QString::fromLatin1(kSpeechdEngine));
  }
  if (engines.isEmpty()) {
    reason_ = QStringLiteral("Nessun motore di sintesi vocale. %1")
                  .arg(QString::fromUtf8(kInstallEngine));
    return;
  }
  QString failure;
  for (const QString& name : engines) {
    // Held by a unique_ptr while on trial, so an engine that fails or has no Italian voice is
    // destroyed before the next one is tried.
    auto speech = std::make_unique<QTextToSpeech>(name);
    if (speech->state() == QTextToSpeech::Error) {
      // Only the first failure is kept for the message. It comes from the preferred engine when
      // that one is installed and fails.
      if (failure.isEmpty()) {
        failure = QStringLiteral("La sintesi vocale (%1) non risponde: %2.")
                      .arg(name, speech->errorString());
      }
      continue;
    }
    if (!ChooseItalianVoice(*speech)) continue;
    // Ownership passes from the unique_ptr to this object as QObject parent, which deletes the
    // engine with itself.
    speech_ = speech.release();
    speech_->setParent(this);
    break;
  }
  // A failed engine takes precedence in the reason: if one engine fails and another merely has no
  // Italian voice, the user reads about the failure.
  if (speech_ == nullptr) {
    reason_ = failure.isEmpty() ? QStringLiteral("Nessuna voce italiana. %1")
                                      .arg(QString::fromUtf8(kInstallItalian))
                                : failure + QLatin1Char(' ') +
                                      QString::fromUtf8(kInstallEngine);
    return;
  }
  // Connected only once an engine is chosen, so the states passed through during the trials are
  // not reported.
  connect(speech_, &QTextToSpeech::stateChanged, this,
          [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Error) {
              // The text is built before Fail runs, while speech_ still points at the engine that
              // holds the error.
              Fail(QStringLiteral("La sintesi vocale si è fermata: %1. %2")
                       .arg(speech_->errorString(),
                            QString::fromUtf8(kInstallEngine)));
              return;
            }
            // Every state but Speaking counts as silent, and the signal goes out only when the
            // answer flips.
            const bool speaking = state == QTextToSpeech::Speaking;
            if (speaking != speaking_) {
              speaking_ = speaking;
              emit SpeakingChanged(speaking);
            }
          });
}

CallerVoice::~CallerVoice() = default;

QString CallerVoice::engine() const {
  return speech_ == nullptr ? QString() : speech_->engine();
}

QString CallerVoice::voice() const {
  return speech_ == nullptr ? QString() : speech_->voice().name();
}

void CallerVoice::Say(int number, bool with_smorfia) {
  if (speech_ == nullptr) return;
  const std::string call =
      DrawCall(number, with_smorfia ? smorfia_.Name(number) : std::string());
  // Cuts off a number still being read, so that quick draws do not leave the voice behind the
  // board.
  speech_->stop();
  speech_->say(QString::fromStdString(call));
}

void CallerVoice::Stop() {
  if (speech_ != nullptr) speech_->stop();
}

// Gives up the engine for good: from here Say and Stop do nothing, and engine() and voice() are
// empty. The null test makes a second failure silent.
void CallerVoice::Fail(const QString& reason) {
  if (speech_ == nullptr) return;
  // This runs inside a signal sent by the engine itself, so deleting it at once would destroy the
  // sender in mid-call; deleteLater waits for the event loop.
  speech_->deleteLater();
  speech_ = nullptr;
  reason_ = reason;
  // An interrupted call is reported as ended before Unavailable, so a listener is not left
  // believing that the voice still speaks.
  if (speaking_) {
    speaking_ = false;
    emit SpeakingChanged(false);
  }
  emit Unavailable(reason_);
}

}  // namespace cartelle
