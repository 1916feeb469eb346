// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "tabellone/caller_voice.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextToSpeech>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/number_words.h"
#include "tabellone/smorfia_file.h"
#include "voice_test_support.h"

namespace cartelle {
namespace {

// Where Debian puts speech-dispatcher's configuration and its espeak-ng
// module.
constexpr char kSystemConfig[] = "/etc/speech-dispatcher";
constexpr char kEspeakModule[] =
    "/usr/lib/speech-dispatcher-modules/sd_espeak-ng";

// The sound of a WAV file: 16-bit PCM, read up to the end of the file, since
// a stream that was cut off (ALSA's file output, espeak-ng's standard
// output) never writes the data size in its header.
struct Sound {
  double seconds = 0;
  double rms = 0;   // of the samples, full scale 1
  double peak = 0;  // full scale 1
  std::string fault;
};

uint32_t Little(const QByteArray& bytes, qsizetype at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  }
  return value;
}

// The sound of the samples of `wav` from byte `from` (at least the start of
// the data) to byte `to` (-1: the end).
Sound MeasureWav(const QByteArray& wav, qsizetype from = 0, qsizetype to = -1) {
  Sound sound;
  if (!wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
    sound.fault = "not a WAV file";
    return sound;
  }
  int channels = 0;
  int rate = 0;
  int bits = 0;
  qsizetype at = 12;
  while (at + 8 <= wav.size()) {
    const QByteArray id = wav.mid(at, 4);
    const uint32_t size = Little(wav, at + 4, 4);
    if (id == "fmt " && at + 24 <= wav.size()) {
      channels = static_cast<int>(Little(wav, at + 10, 2));
      rate = static_cast<int>(Little(wav, at + 12, 4));
      bits = static_cast<int>(Little(wav, at + 22, 2));
    }
    if (id == "data") {
      at += 8;
      break;
    }
    at += 8 + size + (size & 1);
  }
  if (bits != 16 || channels < 1 || rate <= 0) {
    sound.fault = "not 16-bit PCM";
    return sound;
  }
  const qsizetype begin = std::max(at, from);
  const qsizetype end = to < 0 ? wav.size() : std::min(to, wav.size());
  const qsizetype samples = (end - begin) / 2;
  double squares = 0;
  for (qsizetype i = 0; i < samples; ++i) {
    const double value =
        static_cast<int16_t>(Little(wav, begin + 2 * i, 2)) / 32768.0;
    squares += value * value;
    sound.peak = std::max(sound.peak, std::abs(value));
  }
  sound.seconds = static_cast<double>(samples) / channels / rate;
  sound.rms = samples > 0 ? std::sqrt(squares / samples) : 0;
  return sound;
}

Smorfia BuiltInSmorfia() { return LoadSmorfia().smorfia; }

// A speech-dispatcher server of the test's own, in single mode on a socket
// in a scratch folder, whose audio goes to ALSA's file output: a WAV file in
// the same folder, written as it would be played. Its own configuration and
// home keep the user's settings and sound out of it.
class PrivateSpeechServer {
 public:
  // Why the server cannot run here; empty when it can.
  static QString Missing() {
    if (!QTextToSpeech::availableEngines().contains(
            QStringLiteral("speechd"))) {
      return "Qt has no speech-dispatcher engine "
             "(qt6-speech-speechd-plugin is not installed)";
    }
    if (Program().isEmpty()) return "speech-dispatcher is not installed";
    if (!QFileInfo::exists(kEspeakModule)) {
      return "speech-dispatcher-espeak-ng is not installed";
    }
    return QString();
  }

  // Starts the server and waits until it listens; returns why it did not.
  QString Start() {
    if (!folder_.isValid()) return "no scratch folder";
    const QDir dir(folder_.path());
    dir.mkpath(QStringLiteral("config"));
    dir.mkpath(QStringLiteral("home"));
    dir.mkpath(QStringLiteral("runtime"));
    QFile::link(QString::fromLatin1(kSystemConfig) + "/modules",
                dir.filePath(QStringLiteral("config/modules")));
    WriteFile(dir.filePath(QStringLiteral("config/speechd.conf")),
              "AudioOutputMethod \"alsa\"\n"
              "AudioALSADevice \"default\"\n"
              "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
              "DefaultModule espeak-ng\n"
              "LogLevel 3\n");
    WriteFile(dir.filePath(QStringLiteral("home/.asoundrc")),
              QStringLiteral("pcm.!default {\n"
                             "  type file\n"
                             "  slave.pcm \"null\"\n"
                             "  file \"%1\"\n"
                             "  format \"wav\"\n"
                             "}\n")
                  .arg(wav_path())
                  .toUtf8());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.filePath(QStringLiteral("home")));
    environment.insert("XDG_RUNTIME_DIR",
                       dir.filePath(QStringLiteral("runtime")));
    environment.insert("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home")));
    environment.remove("ALSA_CONFIG_PATH");
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setWorkingDirectory(folder_.path());
    // Single mode stays in the foreground, so the test owns it; it also
    // ends by itself 30 s after its last client, should the test die.
    process_.start(Program(),
                   {"--run-single", "--config-dir", dir.filePath("config"),
                    "--communication-method", "unix_socket", "--socket-path",
                    socket_path(), "--pid-file", dir.filePath("server.pid"),
                    "--log-dir", folder_.path(), "--timeout", "30"});
    if (!process_.waitForStarted(10000)) {
      return "speech-dispatcher does not start: " + process_.errorString();
    }
    // The socket appears when it is bound, a moment before the server
    // listens; the server logs when it listens.
    if (!QTest::qWaitFor([&] { return log().contains("waiting for clients"); },
                         10000)) {
      return "speech-dispatcher is not ready after 10 s: " +
             QString::fromLocal8Bit(process_.readAll()) + log();
    }
    return QString();
  }

  // Stops the server as if it hung (SIGSTOP), or lets it go on.
  void Pause(bool paused) {
    ::kill(static_cast<pid_t>(process_.processId()),
           paused ? SIGSTOP : SIGCONT);
  }

  // Ends the server, which closes the WAV file.
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    Pause(false);
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

  ~PrivateSpeechServer() { Stop(); }

  QString address() const { return "unix_socket:" + socket_path(); }
  QString wav_path() const {
    return folder_.filePath(QStringLiteral("said.wav"));
  }
  // The end of the server's log.
  QString log() const {
    QFile file(folder_.filePath(QStringLiteral("speech-dispatcher.log")));
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLocal8Bit(file.readAll().right(3000))
               : QString();
  }

 private:
  static QString Program() {
    return QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
  }
  QString socket_path() const {
    return folder_.filePath(QStringLiteral("speechd.sock"));
  }
  static void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
  }

  QTemporaryDir folder_;
  QProcess process_;
};

// Starts `voice` and waits until it is ready or off; whether it is ready.
bool Open(CallerVoice& voice) {
  voice.Start();
  return QTest::qWaitFor(
             [&] { return voice.state() != CallerVoice::State::kStarting; },
             20000) &&
         voice.available();
}

// Points the speech-dispatcher client of this process to `address` while it
// lives.
class SpeechAddress {
 public:
  explicit SpeechAddress(const QString& address)
      : had_(qEnvironmentVariableIsSet("SPEECHD_ADDRESS")),
        old_(qgetenv("SPEECHD_ADDRESS")) {
    qputenv("SPEECHD_ADDRESS", address.toLocal8Bit());
  }
  ~SpeechAddress() {
    if (had_) {
      qputenv("SPEECHD_ADDRESS", old_);
    } else {
      qunsetenv("SPEECHD_ADDRESS");
    }
  }

 private:
  bool had_;
  QByteArray old_;
};

// espeak-ng's own reading of `text` with `voice` (Italian unless told), as
// the reference for the length that the voice's recording should have.
Sound EspeakReading(const std::string& text, const char* voice = "it") {
  QProcess espeak;
  espeak.start(QStringLiteral("espeak-ng"),
               {"-v", QString::fromLatin1(voice), "--stdout",
                QString::fromStdString(text)});
  if (!espeak.waitForFinished(20000) || espeak.exitCode() != 0) {
    Sound none;
    none.fault = "espeak-ng failed";
    return none;
  }
  return MeasureWav(espeak.readAllStandardOutput());
}

// Says `number` alone, then with its `call`, and stops the server; `plain`
// and `named` are the sound of each in the server's WAV file, split at the
// file's size when the first was said.
void SayPlainThenNamed(CallerVoice& voice, PrivateSpeechServer& server,
                       int number, const QString& call, Sound& plain,
                       Sound& named) {
  std::vector<qint64> ends;
  QObject::connect(&voice, &CallerVoice::SpeakingChanged, [&](bool speaking) {
    if (!speaking) ends.push_back(QFileInfo(server.wav_path()).size());
  });
  voice.Say(number, QString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() == 1; }, 20000))
      << server.log().toStdString();
  voice.Say(number, call);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() == 2; }, 20000))
      << server.log().toStdString();
  server.Stop();
  QObject::disconnect(&voice, &CallerVoice::SpeakingChanged, nullptr, nullptr);

  QFile file(server.wav_path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << server.log().toStdString();
  const QByteArray wav = file.readAll();
  plain = MeasureWav(wav, 0, ends[0]);
  named = MeasureWav(wav, ends[0]);
}

// The real engine's tests: a speech-dispatcher of the test's own, with
// espeak-ng, which also gives the reference reading.
class RealVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
      GTEST_SKIP() << "espeak-ng, the reference reading, is not installed";
    }
    const QString missing = PrivateSpeechServer::Missing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    ASSERT_EQ(server.Start().toStdString(), "");
    address.emplace(server.address());
  }

  PrivateSpeechServer server;
  std::optional<SpeechAddress> address;  // the server, for the voice
};

// The real engine, end to end: speech-dispatcher with espeak-ng speaks two
// draws, one without and one with its smorfia name, and what reaches the
// audio output must be sound, not silence, as long as espeak-ng's own
// Italian reading of the same words, and longer with the name than without.
TEST_F(RealVoiceTest, SpeaksTheDrawInItalianThroughSpeechDispatcher) {
  CallerVoice voice;
  EXPECT_EQ(voice.state(), CallerVoice::State::kIdle);
  ASSERT_TRUE(Open(voice)) << voice.reason().toStdString() << "\n"
                           << server.log().toStdString();
  EXPECT_EQ(voice.engine(), "speechd");
  EXPECT_TRUE(voice.voice().startsWith("Italian"))
      << voice.voice().toStdString();
  EXPECT_TRUE(voice.reason().isEmpty());

  Sound plain;
  Sound named;
  const QString name = QString::fromStdString(BuiltInSmorfia().Name(47));
  ASSERT_NO_FATAL_FAILURE(
      SayPlainThenNamed(voice, server, 47, name, plain, named));
  EXPECT_EQ(voice.last_said(), QStringLiteral("quarantasette, il morto"));
  ASSERT_EQ(plain.fault, "");

  const Sound plain_reference = EspeakReading(DrawCall(47, ""));
  const Sound named_reference = EspeakReading(DrawCall(47, "il morto"));
  ASSERT_EQ(plain_reference.fault, "");
  ASSERT_EQ(named_reference.fault, "");
  struct Case {
    const char* what;
    Sound said;
    Sound reference;
  };
  for (const Case& c :
       {Case{"quarantasette", plain, plain_reference},
        Case{"quarantasette, il morto", named, named_reference}}) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(c.said.peak, 0.1);
    EXPECT_GT(c.said.rms, 0.02);
    // speech-dispatcher adds a tenth of a second or so around the words.
    EXPECT_GT(c.said.seconds, 0.8 * c.reference.seconds);
    EXPECT_LT(c.said.seconds, 1.3 * c.reference.seconds);
  }
  EXPECT_GT(named.seconds, plain.seconds + 0.3);
}

// Under English the voice is espeak-ng's British one, and a bingo call comes
// before its number: what reaches the audio output is as long as en-gb's
// own reading of "Two little ducks, twenty-two", and longer than the number
// alone.
TEST_F(RealVoiceTest, SpeaksTheBingoCallInBritishEnglish) {
  const SmorfiaLoad calls = LoadSmorfia(RuleSetOf(RuleSetId::kBingo90));
  ASSERT_EQ(calls.fault, "");
  ASSERT_EQ(calls.smorfia.Name(22), "Two little ducks");
  CallerVoice voice(Language::kEnglish);
  ASSERT_TRUE(Open(voice)) << voice.reason().toStdString() << "\n"
                           << server.log().toStdString();
  // espeak-ng's en-gb, as speech-dispatcher names it.
  EXPECT_EQ(voice.voice().toStdString(), "English (Great Britain)");

  Sound plain;
  Sound called;
  ASSERT_NO_FATAL_FAILURE(SayPlainThenNamed(
      voice, server, 22, QString::fromStdString(calls.smorfia.Name(22)), plain,
      called));
  EXPECT_EQ(voice.last_said(), QStringLiteral("Two little ducks, twenty-two"));
  ASSERT_EQ(called.fault, "");
  const Sound reference = EspeakReading(
      DrawCall(22, "Two little ducks", Language::kEnglish), "en-gb");
  ASSERT_EQ(reference.fault, "");
  EXPECT_GT(called.peak, 0.1);
  EXPECT_GT(called.rms, 0.02);
  EXPECT_GT(called.seconds, 0.8 * reference.seconds);
  EXPECT_LT(called.seconds, 1.3 * reference.seconds);
  EXPECT_GT(called.seconds, plain.seconds + 0.5);
}

// Whether only speech-dispatcher may speak here, so that a test of its
// failures cannot be answered by another engine.
bool OnlySpeechDispatcher() {
  return QTextToSpeech::availableEngines() == QStringList{"speechd"};
}

// The time from `start` until the voice is off, in ms; -1 when it is not off
// within `limit` ms. The window's thread turns all the while: the wait is
// the event loop's.
qint64 MillisecondsUntilOff(CallerVoice& voice, qint64 limit) {
  QElapsedTimer clock;
  clock.start();
  if (!QTest::qWaitFor(
          [&] { return voice.state() == CallerVoice::State::kOff; }, limit)) {
    return -1;
  }
  return clock.elapsed();
}

// A speech-dispatcher that accepts the connection and never answers, as one
// waiting on a sound server that is not there: the voice opens it on its
// own thread, the calls made meanwhile return at once, and after
// kOpenWait the voice is off, once, saying why.
TEST(CallerVoiceTest, AServerThatNeverAnswersTurnsTheVoiceOff) {
  if (!OnlySpeechDispatcher()) {
    GTEST_SKIP() << "engines other than speech-dispatcher may speak here";
  }
  QTemporaryDir folder;
  QLocalServer silent;
  ASSERT_TRUE(silent.listen(folder.filePath("speechd.sock")));
  const SpeechAddress address("unix_socket:" + folder.filePath("speechd.sock"));
  {
    CallerVoice voice;
    QStringList reasons;
    QObject::connect(&voice, &CallerVoice::Unavailable,
                     [&](const QString& reason) { reasons << reason; });
    voice.Start();
    EXPECT_EQ(voice.state(), CallerVoice::State::kStarting);
    voice.Say(47, QStringLiteral("il morto"));
    voice.Stop();
    voice.Say(48, QString());
    const qint64 off = MillisecondsUntilOff(voice, 30000);
    ASSERT_GE(off, 0) << "the voice is still "
                      << static_cast<int>(voice.state());
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(off, CallerVoice::kOpenWait * 9 / 10);
    EXPECT_TRUE(silent.hasPendingConnections());  // the engine did call
    QTest::qWait(200);
    EXPECT_EQ(reasons, QStringList{voice.reason()});
    EXPECT_TRUE(voice.reason().contains("non ha risposto entro 8 secondi"))
        << voice.reason().toStdString();
    voice.Say(90, QStringLiteral("la paura"));  // does nothing now
    EXPECT_FALSE(voice.speaking());
  }  // the voice goes, its engine's thread still waiting on the server
}

// A server that answered, then stops answering in the middle of the night
// (here it is stopped with SIGSTOP): the draw said then is never answered,
// and the voice goes off rather than wait on it.
TEST(CallerVoiceTest, AServerThatStopsAnsweringTurnsTheVoiceOff) {
  const QString missing = PrivateSpeechServer::Missing();
  if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  PrivateSpeechServer server;
  ASSERT_EQ(server.Start().toStdString(), "");
  const SpeechAddress address(server.address());
  CallerVoice voice;
  ASSERT_TRUE(Open(voice)) << voice.reason().toStdString();
  server.Pause(true);
  voice.Say(47, QString());
  voice.Say(48, QString());
  const qint64 off = MillisecondsUntilOff(voice, 30000);
  server.Pause(false);
  ASSERT_GE(off, 0);
  EXPECT_TRUE(voice.reason().contains("non ha risposto"))
      << voice.reason().toStdString();
}

// With no server to reach, the voice is off and says what to install.
TEST(CallerVoiceTest, WithoutAServerSaysWhatToInstall) {
  if (!OnlySpeechDispatcher()) {
    GTEST_SKIP() << "engines other than speech-dispatcher may speak here";
  }
  QTemporaryDir folder;
  const SpeechAddress address("unix_socket:" + folder.filePath("none.sock"));
  CallerVoice voice;
  voice.Start();
  ASSERT_GE(MillisecondsUntilOff(voice, 30000), 0);
  EXPECT_FALSE(voice.available());
  EXPECT_TRUE(voice.reason().contains("speech-dispatcher-espeak-ng"))
      << voice.reason().toStdString();
  EXPECT_TRUE(voice.engine().isEmpty());
  voice.Say(90, QStringLiteral("la paura"));  // does nothing, nor crashes
  EXPECT_FALSE(voice.speaking());
}

// Sets an XDG variable for the life of the object.
class XdgFolder {
 public:
  XdgFolder(const char* name, const QString& value)
      : name_(name), old_(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
  }
  ~XdgFolder() { qputenv(name_, old_); }

 private:
  const char* name_;
  QByteArray old_;
};

class SmorfiaFileTest : public ::testing::Test {
 protected:
  SmorfiaFileTest()
      : home_("XDG_DATA_HOME", folder_.filePath("home")),
        dirs_("XDG_DATA_DIRS", folder_.filePath("system")) {
    QDir(folder_.path()).mkpath("home/cartelle-tombola");
  }
  void WriteUserFile(const QByteArray& text) {
    QFile file(user_file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QString user_file() const {
    return folder_.filePath("home/cartelle-tombola/smorfia.tsv");
  }

  QTemporaryDir folder_;
  XdgFolder home_;
  XdgFolder dirs_;
};

TEST_F(SmorfiaFileTest, WithNoFileInstalledUsesTheBuiltInCopy) {
  const SmorfiaLoad load = LoadSmorfia();
  EXPECT_EQ(load.path, ":/data/smorfia.tsv");
  EXPECT_EQ(load.fault, "");
  QFile data(CARTELLE_DATA_DIR "/smorfia.tsv");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  const Smorfia expected = Smorfia::Parse(data.readAll().toStdString());
  for (int number = 1; number <= 90; ++number) {
    EXPECT_EQ(load.smorfia.Name(number), expected.Name(number)) << number;
  }
}

TEST_F(SmorfiaFileTest, AFileOfTheUsersOwnComesFirst) {
  QByteArray text;
  for (int number = 1; number <= 90; ++number) {
    text += QByteArray::number(number) + "\tnome romano " +
            QByteArray::number(number) + "\n";
  }
  WriteUserFile(text);
  const SmorfiaLoad load = LoadSmorfia();
  EXPECT_EQ(load.path, user_file().toStdString());
  EXPECT_EQ(load.fault, "");
  EXPECT_EQ(load.smorfia.Name(90), "nome romano 90");
}

TEST_F(SmorfiaFileTest, AFileThatDoesNotParseIsNamedAndLeftAsItIs) {
  WriteUserFile("1\tl'Italia\n2 la bambina\n");
  const SmorfiaLoad load = LoadSmorfia();
  EXPECT_EQ(load.path, ":/data/smorfia.tsv");
  EXPECT_EQ(load.smorfia.Name(90), "la paura");
  EXPECT_EQ(load.fault,
            "La smorfia \"" + user_file().toStdString() +
                "\" non si legge (riga 2 \"2 la bambina\": atteso "
                "numero, tab e nome): si usa quella del programma.");
  QFile file(user_file());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "1\tl'Italia\n2 la bambina\n");
}

// The bingo calls of the user's that do not parse are named as the bingo
// calls, not as a smorfia, and the built-in ones are used.
TEST_F(SmorfiaFileTest, ABingoCallsFileThatDoesNotParseIsNamedAsSuch) {
  const QString calls =
      folder_.filePath("home/cartelle-tombola/bingo-calls.tsv");
  QFile file(calls);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("1\tKelly's eye\n1\tagain\n");
  file.close();
  const SmorfiaLoad load = LoadSmorfia(RuleSetOf(RuleSetId::kBingo90));
  EXPECT_EQ(load.path, ":/data/bingo-calls.tsv");
  EXPECT_EQ(load.fault,
            "Le chiamate del bingo \"" + calls.toStdString() +
                "\" non si leggono (riga 2 \"1\\tagain\": il numero 1 è già "
                "alla riga 1): si usano quelle del programma.");
}

// A smorfia is read only from folders no other user may write, as a
// regular file of at most 1 MiB, without waiting on a FIFO: otherwise the
// built-in one is used and the fault names the file.
TEST_F(SmorfiaFileTest, AFileOthersCouldPlantIsNotRead) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a folder away";
  const std::string folder =
      folder_.filePath("home/cartelle-tombola").toStdString();
  const std::string file = user_file().toStdString();
  struct Case {
    std::function<void()> plant;
    std::string said;
  };
  const Case cases[] = {
      {[&] {
         WriteUserFile("1\tpiantato\n");
         chmod(folder.c_str(), 0777);
       },
       "\"" + folder + "\" può essere scritta da altri utenti"},
      {[&] {
         WriteUserFile("1\tpiantato\n");
         chmod(file.c_str(), 0666);
       },
       "\"" + file + "\" può essere scritto da altri utenti"},
      {[&] {
         WriteUserFile("1\tpiantato\n");
         // Tests run as root, who may give the folder away.
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       },
       "\"" + folder + "\" è di un altro utente"},
      {[&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "FIFO"},
      {[&] { WriteUserFile(QByteArray(1024 * 1024 + 1, '#')); },
       "più grande di 1024 KiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    c.plant();
    const SmorfiaLoad load = LoadSmorfia();
    EXPECT_EQ(load.path, ":/data/smorfia.tsv");
    EXPECT_EQ(load.smorfia.Name(90), "la paura");
    EXPECT_NE(load.fault.find(c.said), std::string::npos) << load.fault;
    chmod(folder.c_str(), 0755);
    ASSERT_EQ(chown(folder.c_str(), geteuid(), getegid()), 0);
    QFile::remove(user_file());
  }
}

}  // namespace
}  // namespace cartelle

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // The engines the tests left hanging on servers now gone end first.
  return cartelle::testing_support::AfterTheVoices(RUN_ALL_TESTS());
}
