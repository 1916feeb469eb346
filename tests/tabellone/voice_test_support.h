// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextToSpeech>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "tabellone/caller_voice.h"

namespace cartelle::testing_support {

// A speech-dispatcher that takes the connection and never answers, as one
// waiting on a sound server that is not there; this process's
// speech-dispatcher client is pointed at it while it lives. A voice opened
// on it stays "being opened" for CallerVoice::kOpenWait, long enough for a
// test to see what it is asked to say; once it goes, its connections close
// and the engine's thread ends.
class SilentSpeechServer {
 public:
  SilentSpeechServer() : old_address_(qgetenv("SPEECHD_ADDRESS")) {
    server_.listen(folder_.filePath(QStringLiteral("speechd.sock")));
    qputenv("SPEECHD_ADDRESS",
            "unix_socket:" + QFile::encodeName(server_.fullServerName()));
  }
  ~SilentSpeechServer() { qputenv("SPEECHD_ADDRESS", old_address_); }
  SilentSpeechServer(const SilentSpeechServer&) = delete;
  SilentSpeechServer& operator=(const SilentSpeechServer&) = delete;

  // Why a voice cannot be held on it here; empty when it can. Another
  // engine than speech-dispatcher's would answer the voice in its place.
  static const char* Missing() {
    return QTextToSpeech::availableEngines() ==
                   QStringList{QStringLiteral("speechd")}
               ? ""
               : "the voice's engines here are not speech-dispatcher's alone";
  }

  bool listening() const { return server_.isListening(); }

 private:
  QByteArray old_address_;
  QTemporaryDir folder_;
  QLocalServer server_;
};

// The end of a test program whose voices were let go of: `status`, once the
// threads of their engines have ended. One still inside its engine after
// 20 s would run on into what the program's end frees: the program then
// ends at once, without its destructors, flushing only its own streams (the
// engine's thread may hold the lock of its stream for ever).
inline int AfterTheVoices(int status) {
  if (!CallerVoice::AwaitAbandonedThreads(20000)) {
    std::fprintf(stderr, "a voice's thread is still inside its engine\n");
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace cartelle::testing_support
