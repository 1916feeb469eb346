// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// cartelle-diretta: the live night on the network. The board starts it and
// feeds it one way through a local socket; it serves the page, the state
// and the event stream to phones and screens, and can fail, be flooded or
// be attacked without touching the night, which stays on the board.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/message.h"
#include "common/program_text.h"
#include "common/run_error.h"
#include "common/system_reason.h"
#include "common/whole_number.h"
#include "diretta/card_desk.h"
#include "diretta/feed_channel.h"
#include "diretta/live_server.h"
#include "diretta/night_view.h"
#include "diretta/page_files.h"
#include "diretta/publisher.h"

namespace {

using cartelle::RunError;
namespace diretta = cartelle::diretta;

constexpr char kName[] = "cartelle-diretta";
// A feed line is under a kilobyte; past this, it is no feed.
constexpr size_t kMaxFeedLine = 64 * 1024;
// The board connects at once; a server nobody feeds is stopped.
constexpr auto kFeedWait = std::chrono::seconds(60);

// The read end [0] is polled by Serve and the write end [1] is written by OnSignal. They sit at
// file scope because a signal handler gets no argument to carry them. Both stay -1 until main
// opens the pipe.
int signal_pipe[2] = {-1, -1};

// Turns a signal into a readable descriptor, so one poll waits for signals and the feed alike.
// Only write is called here, as it may run inside a handler. The byte is never read back: the pipe
// stays readable, so a signal that lands before poll starts is still seen.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(signal_pipe[1], &byte, 1);
}

// Both texts are whole, and every language but English gets the Italian one. The beat of 15
// seconds and the bound of 16 proxies are typed into each text, so a change to `beat` in main or
// to kMaxTrustedProxies must be made here twice.
std::string Usage(cartelle::Language language) {
  if (language == cartelle::Language::kEnglish) {
    return std::string("Usage: ") + kName +
           " --ascolta ADDRESS:PORT --canale SOCKET [--nome NAME]... "
           "[--battito SECONDS]\n"
           "       [--pubblica URL] [--fidati ADDRESS]...\n"
           "\n"
           "Serves the night live, read-only, to phones and screens: the "
           "page, the\n"
           "state and the events, in the language of the locale. The board "
           "starts it\n"
           "and feeds it from SOCKET, a local socket in a folder of the user "
           "closed\n"
           "to others.\n"
           "\n"
           "  --ascolta ADDRESS:PORT  the IP address to listen on "
           "(192.168.1.20:8090,\n"
           "                     [::1]:8090), or tutti:8090 for every "
           "address\n"
           "  --canale SOCKET    the socket the board sends the night "
           "through\n"
           "  --nome NAME        a name the page is reached by (behind a "
           "proxy);\n"
           "                     without one, only the IP addresses\n"
           "  --battito SECONDS  how often a comment keeps the events open "
           "(15)\n"
           "  --pubblica URL     also sends each event to nginx with nchan "
           "(http://HOST:PORT/PATH),\n"
           "                     for nights with more players than one "
           "server serves\n"
           "  --fidati ADDRESS   a proxy in front (nginx), by its IP address: "
           "its\n"
           "                     requests count for each player, by "
           "X-Real-IP; once for\n"
           "                     each nginx, up to 16\n"
           "  --help             shows this help\n"
           "  --version          shows the version\n"
           "\n"
           "Exit status:\n"
           "  0    the board closed the night, or a signal stopped the "
           "server\n"
           "  1    error (an address in use or that does not exist, a socket "
           "not valid)\n"
           "  2    error in the command line\n";
  }
  return std::string("Uso: ") + kName +
         " --ascolta INDIRIZZO:PORTA --canale SOCKET [--nome NOME]... "
         "[--battito SECONDI]\n"
         "       [--pubblica URL] [--fidati INDIRIZZO]...\n"
         "\n"
         "Serve la serata in diretta, in sola lettura, a telefoni e schermi: "
         "la\n"
         "pagina, lo stato e gli eventi, nella lingua del locale. Il "
         "tabellone la\n"
         "avvia e la alimenta dal SOCKET, un socket locale in una cartella "
         "dell'utente\n"
         "chiusa agli altri.\n"
         "\n"
         "  --ascolta INDIRIZZO:PORTA  l'indirizzo IP su cui ascoltare "
         "(192.168.1.20:8090,\n"
         "                     [::1]:8090), o tutti:8090 per tutti gli "
         "indirizzi\n"
         "  --canale SOCKET    il socket da cui il tabellone manda la serata\n"
         "  --nome NOME        un nome con cui la pagina è raggiunta (dietro "
         "un proxy);\n"
         "                     senza, solo gli indirizzi IP\n"
         "  --battito SECONDI  ogni quanto un commento tiene vivi gli eventi "
         "(15)\n"
         "  --pubblica URL     manda anche ogni evento a nginx con nchan "
         "(http://HOST:PORTA/PERCORSO),\n"
         "                     per serate con più giocatori di quanti ne "
         "serve un server\n"
         "  --fidati INDIRIZZO un proxy davanti (nginx), per indirizzo IP: le "
         "sue\n"
         "                     richieste contano per giocatore, secondo "
         "X-Real-IP; una\n"
         "                     volta per ogni nginx, fino a 16\n"
         "  --help             mostra questo aiuto\n"
         "  --version          mostra la versione\n"
         "\n"
         "Stato di uscita:\n"
         "  0    il tabellone ha chiuso la serata, o un segnale ha fermato il "
         "server\n"
         "  1    errore (indirizzo occupato o inesistente, socket non valido)\n"
         "  2    errore nella riga di comando\n";
}

// Takes a message already in the user's language and returns the exit status 2, so that main can
// return the call itself. It writes to stderr because the board reads stdout for the address.
int UsageError(const std::string& message) {
  std::cerr << kName << ": " << message << '\n'
            << cartelle::Message("Prova \"{} --help\".", kName) << '\n';
  return 2;
}

// Up to the hard limit: two thousand connections need more descriptors than
// the usual soft limit of 1024.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // A soft limit already at 8192 or more is left alone, so this never lowers it.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 8192) {
    // With a soft limit of 1024, a hard limit of 4096 gives 4096 and one of 500000 gives 8192. If
    // the call that follows fails, the server goes on with the limit it had.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Runs the whole night on the calling thread: it opens the channel and the server, announces the
// address, then loops over signals, feed and beats. It returns 0 when a signal comes or the feed
// ends; every failure it finds leaves as a RunError, which main turns into status 1.
int Serve(const diretta::ListenAddress& address,
          const std::string& channel_path,
          const std::vector<std::string>& names, int beat_seconds,
          const std::optional<cartelle::PublishUrl>& publish,
          const std::vector<std::string>& proxies) {
  // Opened before the address is printed, so the board finds the socket in place when it reads
  // that line.
  diretta::FeedChannel channel(channel_path);
  diretta::ServerLimits limits;
  limits.trusted_proxies = proxies;
  // The page opens in the night's language, before its first state says so.
  std::vector<diretta::PageFile> page = diretta::PageFiles();
  // Owns the text that file.body views once the page is changed. It is declared before the server
  // so that it outlives it, and it must not be modified after the loop below.
  std::string english_page;
  if (cartelle::MessageLanguage() == cartelle::Language::kEnglish) {
    for (diretta::PageFile& file : page) {
      constexpr std::string_view kItalianMark = "<html lang=\"it\">";
      const size_t mark = file.body.find(kItalianMark);
      // Only the main page is changed; a page without the mark is served as it is, in Italian.
      if (file.path != "/" || mark == std::string_view::npos) continue;
      english_page = std::string(file.body);
      english_page.replace(mark, kItalianMark.size(), "<html lang=\"en\">");
      file.body = english_page;
    }
  }
  diretta::LiveServer server(address, limits, page, names);
  std::optional<diretta::Publisher> publisher;
  if (publish) publisher.emplace(*publish);
  const bool v6 = address.host.find(':') != std::string::npos;
  // The board reads the page's address as the last word of this line, in
  // either language.
  const std::string url = "http://" +
                          (v6 ? "[" + address.host + "]" : address.host) + ":" +
                          std::to_string(server.port()) + "/";
  std::cout << kName << ": " << cartelle::Message("in ascolto su {}", url)
            << std::endl;

  int feed = -1;
  // Bytes received but not yet ended by a newline; a line may arrive split over several reads.
  std::string pending;
  diretta::FeedReader reader;
  // The last view given to the server, kept to tell whether the register or the sold cards have
  // changed since.
  diretta::NightView published;
  // The steady clock keeps the wait and the beats right when the machine's time is set during the
  // night.
  const auto started = std::chrono::steady_clock::now();
  auto next_beat = started + std::chrono::seconds(beat_seconds);
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_beat) {
      server.KeepAlive();
      next_beat = now + std::chrono::seconds(beat_seconds);
    }
    // Checked only when the loop wakes, so the stop can come up to about one beat after the
    // minute. Once the board is connected, this no longer applies.
    if (feed < 0 && now - started > kFeedWait) {
      throw RunError(cartelle::Message(
          "il tabellone non si è collegato entro un minuto."));
    }
    // The second slot is the listening channel until the board connects, then the feed itself.
    // From then on the channel is not polled, so one board is accepted per run.
    pollfd fds[2] = {{signal_pipe[0], POLLIN, 0},
                     {feed >= 0 ? feed : channel.fd(), POLLIN, 0}};
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(next_beat - now);
    // The cast to milliseconds cuts the fraction, so one is added: 14999.6 ms left becomes 14999,
    // then 15000. Without it poll would wake just before the beat and spin with a zero timeout.
    // The wait is never negative, as a beat that was due has just been moved forward.
    if (poll(fds, 2, static_cast<int>(wait.count()) + 1) < 0 &&
        errno != EINTR) {
      throw RunError(
          cartelle::Message("poll: {}", cartelle::SystemReason(errno)));
    }
    // Looked at before the feed, so a stop is obeyed even while the board keeps sending.
    if (fds[0].revents != 0) return 0;
    // A timeout and an interrupted poll both end here, with revents still at zero, and the loop
    // goes round to the beat. Any flag counts, not only POLLIN, so a hang-up reaches the read
    // below.
    if (fds[1].revents == 0) continue;
    if (feed < 0) {
      feed = channel.Accept();
      continue;
    }
    char buffer[16384];
    const ssize_t got = read(feed, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // An error other than EINTR ends the night like a close, with status 0; an unfinished line in
    // `pending` is dropped.
    if (got <= 0) return 0;  // the board has closed the night
    pending.append(buffer, static_cast<size_t>(got));
    size_t start = 0;
    // Takes every complete line out of what has arrived. With "ab\ncd\nef" `start` goes 0, 3, 6,
    // two lines are read, and the erase after the loop leaves "ef". Erasing once at the end keeps
    // the view passed to the reader valid during the call.
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string error =
          reader.Line(std::string_view(pending).substr(start, end - start));
      if (!error.empty()) {
        throw RunError(cartelle::Message(
            "il tabellone ha mandato una riga non valida ({}).", error));
      }
      // Lines build up in the reader until a batch closes, so players never see a state half
      // updated. One read may hold several batches, and each is published in turn.
      if (!reader.batch_closed()) continue;
      const diretta::NightView& view = reader.view();
      // Stays null when neither the register nor the sold cards changed, and the server then keeps
      // the desk it has; this spares building one at every event.
      std::shared_ptr<const diretta::CardDesk> desk;
      if (view.register_path != published.register_path ||
          view.sold != published.sold) {
        // The board has opened this register already: one that cannot be
        // read here stops the server, and the night goes on on the board.
        desk =
            std::make_shared<diretta::CardDesk>(view.register_path, view.sold);
      }
      server.Publish(view, desk);
      // After Publish, so that the state sent out is the one just published.
      if (publisher) publisher->Post(server.state_json());
      published = view;
    }
    pending.erase(0, start);
    // Measures only the unfinished tail, so many short lines in one read do not count against the
    // bound. It keeps a sender that never ends a line from filling the memory.
    if (pending.size() > kMaxFeedLine) {
      throw RunError(
          cartelle::Message("il tabellone ha mandato una riga troppo lunga."));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything that can print, as the messages below are chosen by this language.
  cartelle::SetMessageLanguage(cartelle::ProcessLanguage());
  std::optional<diretta::ListenAddress> address;
  std::string channel;
  std::vector<std::string> names;
  int beat = 15;
  std::optional<cartelle::PublishUrl> publish;
  std::vector<std::string> proxies;
  // Before the loop, which would refuse --help and --version as unexpected and ask for the
  // required options.
  if (const std::optional<int> status = cartelle::AnswerTextOption(
          argc, argv, kName, Usage(cartelle::ProcessLanguage()))) {
    return *status;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg != "--ascolta" && arg != "--canale" && arg != "--nome" &&
        arg != "--battito" && arg != "--pubblica" && arg != "--fidati") {
      return UsageError(cartelle::Message("argomento inatteso \"{}\".", arg));
    }
    if (i + 1 == argc)
      return UsageError(
          cartelle::Message("l'opzione {} vuole un valore.", arg));
    // The next word is the value whatever it looks like: "--canale --nome" makes "--nome" the
    // socket. A repeated option replaces the earlier value, except --nome and --fidati, which add
    // up.
    const std::string value = argv[++i];
    if (arg == "--ascolta") {
      address = diretta::ReadListenAddress(value);
      if (!address) {
        return UsageError(cartelle::Message(
            "--ascolta \"{}\" non è INDIRIZZO:PORTA con un indirizzo IP "
            "(o tutti:PORTA).",
            value));
      }
    } else if (arg == "--canale") {
      channel = value;
    } else if (arg == "--nome") {
      names.push_back(value);
    } else if (arg == "--pubblica") {
      publish = cartelle::ReadPublishUrl(value);
      if (!publish) {
        return UsageError(cartelle::Message(
            "--pubblica \"{}\" non è un indirizzo http://HOST:PORTA/PERCORSO.",
            value));
      }
    } else if (arg == "--fidati") {
      // Tested before adding, so the sixteenth proxy is accepted and the seventeenth refused.
      if (proxies.size() == diretta::kMaxTrustedProxies) {
        return UsageError(
            cartelle::Message("--fidati si dà al più {} volte.",
                              std::to_string(diretta::kMaxTrustedProxies)));
      }
      proxies.push_back(value);
    } else {
      // Only --battito is left here, since the test at the top of the loop refused unknown
      // options. The lower bound of 1 keeps the beat in Serve from being due at every turn.
      const std::optional<uint64_t> seconds =
          cartelle::WholeNumber(value, 1, 60);
      if (!seconds) {
        return UsageError(
            cartelle::Message("--battito vuole da 1 a 60 secondi."));
      }
      beat = static_cast<int>(*seconds);
    }
  }
  if (!address) {
    return UsageError(cartelle::Message("manca --ascolta INDIRIZZO:PORTA."));
  }
  if (channel.empty()) {
    return UsageError(cartelle::Message("manca --canale SOCKET."));
  }

  RaiseDescriptorLimit();
  // A write to a connection the other side has closed then fails with an error instead of killing
  // the process.
  signal(SIGPIPE, SIG_IGN);
  // Made before the handlers are installed, so that OnSignal always has a pipe to write to.
  // Non-blocking, so that a full pipe cannot hang the handler.
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP})
    sigaction(sig, &action, nullptr);
  try {
    return Serve(*address, channel, names, beat, publish, proxies);
  } catch (const RunError& error) {
    std::cerr << kName << ": " << cartelle::Message("errore: {}", error.what())
              << '\n';
    return 1;
  }
}
