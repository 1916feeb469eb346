// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cli/check_command.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_register.h"
#include "common/language.h"
#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/system_reason.h"
#include "game/card_verdict.h"
#include "game/drawn_numbers.h"
#include "game/night.h"
#include "game/prize_check.h"
#include "game/register_opening.h"
#include "game/saved_game.h"

namespace cartelle {
namespace {

// Ninety numbers take under 300 bytes; more than this from standard input
// is not a list of drawn numbers (a file sent by mistake, a device).
constexpr size_t kMaxDrawnInput = 64 * 1024;

// Everything `fd` holds, up to the cap; `too_long` is set, and nothing
// returned, past it. A closed descriptor, or one that cannot be read (a
// folder, a descriptor open for writing only), throws RunError: read as
// no numbers at all, it would report that nobody has won.
std::string ReadAll(int fd, bool& too_long) {
  if (fcntl(fd, F_GETFD) == -1) {
    throw RunError(
        Message("--drawn -: lo standard input è chiuso, niente da leggere."));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{fd, POLLIN, 0};
        poll(&ready, 1, -1);
        continue;
      }
      throw RunError(
          Message("--drawn -: impossibile leggere lo standard input ({}).",
                  errno == EBADF ? Message("è aperto solo in scrittura")
                                 : SystemReason(errno)));
    }
    if (got == 0) return text;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > kMaxDrawnInput) {
      too_long = true;
      return {};
    }
  }
}

// The night the check judges: the saved game with its register, or the
// register and the draws given, each list of sold cards from its draw on.
// Nullopt, with the usage error said to `err`, for draws or sold cards
// that do not fit.
std::optional<Night> CheckedNight(const CheckOptions& check, int in,
                                  std::ostream& err) {
  if (!check.game_path.empty()) {
    Night night(ReadSavedGame(check.game_path));
    const std::string path = night.register_identity().path;
    if (path.empty()) {
      throw RunError(Message("--game {}: la partita non ha un registro.",
                             ShownValue(check.game_path)));
    }
    const Night::RegisterOpening opening =
        night.UseRegister(OpenRegister(path), path);
    if (opening.kind != Night::Opening::kOpened &&
        opening.kind != Night::Opening::kGrown) {
      throw RunError(
          Message("{}: i premi della partita non si possono verificare.",
                  opening.reason));
    }
    return night;
  }
  std::string text = check.drawn;
  if (check.drawn == kStandardStream) {
    bool too_long = false;
    text = ReadAll(in, too_long);
    if (too_long) {
      err << UsageErrorLine(
                 Message("--drawn -: lo standard input ha più di 64 KiB, "
                         "troppi per dei numeri estratti."))
          << '\n';
      return std::nullopt;
    }
  }
  const DrawnNumbers drawn = ParseDrawnNumbers(text);
  if (!drawn.error.empty()) {
    err << UsageErrorLine(Message("--drawn: {}", drawn.error)) << '\n';
    return std::nullopt;
  }
  CardRegister cards = CardRegister::Load(check.register_path);
  std::vector<SoldFrom> lists = {{0, check.sold}};
  lists.insert(lists.end(), check.sold_later.begin(), check.sold_later.end());
  for (const SoldFrom& list : lists) {
    const std::string missing = list.sold.MissingFrom(cards.entries());
    if (!missing.empty()) {
      err << UsageErrorLine(Message("--sold: {}.", missing)) << '\n';
      return std::nullopt;
    }
  }
  // As the board plays it: each list of sold cards from the draw after its
  // own on; no fingerprint, since no saved game will hold this one.
  Night night;
  night.SetRules({check.sold, check.tombolino, check.rules});
  night.SetPot(check.pot);
  night.UseRegister({std::move(cards), {}}, check.register_path);
  for (const int number : drawn.numbers) {
    for (const SoldFrom& list : lists) {
      if (list.after == night.game().count()) {
        night.SetRules({list.sold, check.tombolino, check.rules});
      }
    }
    night.MarkNumber(number);
  }
  return night;
}

int Check(const CheckOptions& check, int in, std::ostream& out,
          std::ostream& err) {
  try {
    const std::optional<Night> night = CheckedNight(check, in, err);
    if (!night) return 2;
    const std::vector<PrizeWin>& prizes = night->prizes();
    std::string result;
    int status = 0;
    if (check.claim) {
      const RegisterEntry* entry = night->cards()->Find(*check.claim);
      std::optional<ClaimVerdict> forged;
      if (!check.code.empty())
        forged = ForgedCard(*check.claim, entry, check.code, ProcessLanguage());
      const ClaimVerdict verdict =
          forged ? *forged
                 : night->Judge(*check.claim, check.prize, ProcessLanguage());
      result = verdict.sentence + '\n';
      if (!verdict.wins()) status = kClaimRefusedStatus;
    } else {
      // With a pot, what each card of a prize takes, in the order of the
      // cards: "33.34 33.33 33.33".
      const bool pot = night->pot() != PotRules{};
      const std::vector<PrizeAmount> amounts =
          pot ? night->Amounts() : std::vector<PrizeAmount>{};
      result = pot ? "premio,estrazione,numero,cartelle,importi\r\n"
                   : "premio,estrazione,numero,cartelle\r\n";
      for (const PrizeWin& win : prizes) {
        result += std::string(PrizeName(win.prize)) + ',' +
                  std::to_string(win.draw) + ',' + std::to_string(win.number) +
                  ',';
        for (size_t i = 0; i < win.serials.size(); ++i) {
          if (i > 0) result += ' ';
          result += std::to_string(win.serials[i]);
        }
        if (pot) {
          result += ',';
          const std::vector<Cents> each =
              WinnerAmounts(win, AmountOf(amounts, win.prize));
          for (size_t i = 0; i < each.size(); ++i) {
            if (i > 0) result += ' ';
            result += CentsText(each[i]);
          }
        }
        result += "\r\n";
      }
    }
    // A stream keeps no reason for a failed write; the write(2) under
    // std::cout leaves it in errno (a full disk, a file size limit).
    errno = 0;
    out << result << std::flush;
    if (!out) {
      const int error = errno;
      throw RunError(
          error != 0
              ? Message("impossibile scrivere il risultato sullo standard "
                        "output: {}.",
                        SystemReason(error))
              : Message("impossibile scrivere il risultato sullo standard "
                        "output."));
    }
    return status;
  } catch (const RunError& error) {
    err << RunErrorLine(error) << '\n';
    return 1;
  }
}

}  // namespace

int RunCheck(const CheckOptions& check, int in, std::ostream& out,
             std::ostream& err) {
  // Made before the check, as there will be no memory to make it with.
  const std::string out_of_memory =
      Message(
          "{}: errore: memoria esaurita: il registro è troppo grande per "
          "la memoria disponibile.",
          kCliName) +
      '\n';
  try {
    return Check(check, in, out, err);
  } catch (const std::bad_alloc&) {
    err.write(out_of_memory.data(),
              static_cast<std::streamsize>(out_of_memory.size()));
    err.flush();
    return 1;
  }
}

}  // namespace cartelle
