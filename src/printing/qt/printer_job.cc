// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/qt/printer_job.h"

#include <cups/cups.h>

#include <QDir>
#include <memory>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"

namespace cartelle {
namespace {

// Spools a print job to a scratch PDF and submits the finished file to a CUPS queue. BeginJob
// resolves the printer name through FindQueue before any page is written, so an unusable queue
// fails early. EndJob and EndJobWith both complete the spool, ask MayEnd, and only then reach
// HandOver, which looks the queue up again and sends the file with its paper and any chosen
// settings as options. Trouble with the server, the queue or the submission surfaces as RunError.
struct Queue {
  std::string name;
  bool paused = false;
};

// Lets unique_ptr close the connection on every way out of FindQueue, the throwing ones included.
struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};

// Bounds the wait for a server that does not answer: five seconds.
constexpr int kConnectTimeoutMs = 5000;

bool IsDefault(const std::string& name) {
  return name.empty() || name == "default";
}

// The print server as CUPS_SERVER or client.conf name it: a local socket,
// or a host with its port.
std::string ServerName() {
  const std::string server = cupsServer();
  // A leading slash marks a socket path, which has no port; a host "printhost" on port 631 is
  // shown as "printhost:631".
  if (!server.empty() && server[0] == '/') return ShownValue(server);
  return ShownValue(server + ":" + std::to_string(ippPort()));
}

// Finds the queue on the print server, telling a server that cannot be
// reached from a queue it does not have.
Queue FindQueue(const std::string& printer_name) {
  const std::unique_ptr<http_t, HttpClose> http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                   cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
  if (http == nullptr) {
    throw RunError(Message("Impossibile raggiungere il server di stampa {}.",
                           ServerName()));
  }
  const bool use_default = IsDefault(printer_name);
  // A null name asks CUPS for the default destination; the word "default" passed on would be
  // looked up as a queue of that name.
  cups_dest_t* dest = cupsGetNamedDest(
      http.get(), use_default ? nullptr : printer_name.c_str(), nullptr);
  if (dest == nullptr) {
    // Read before any further CUPS call, which would replace the last error. Two statuses count as
    // a server failure; any other means there is no such queue.
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
        status == IPP_STATUS_ERROR_INTERNAL) {
      throw RunError(Message("Il server di stampa {} non risponde: {}.",
                             ServerName(), cupsLastErrorString()));
    }
    throw RunError(use_default ? Message("Nessuna stampante predefinita.")
                               : Message("Stampante sconosciuta: {}.",
                                         ShownValue(printer_name)));
  }
  Queue queue;
  // Copied because cupsFreeDests releases the original, and it gives the real name where the
  // caller said "default".
  queue.name = dest->name;
  const char* state =
      cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* accepting = cupsGetOption("printer-is-accepting-jobs",
                                        dest->num_options, dest->options);
  // IPP's printer-state 5 is "stopped". A queue that does not report its state counts as not
  // paused.
  queue.paused = state != nullptr && std::string(state) == "5";
  const bool refuses =
      accepting != nullptr && std::string(accepting) == "false";
  // Both flags are worked out by now, since `state` and `accepting` point into `dest`; freeing it
  // here also covers the throw below.
  cupsFreeDests(1, dest);
  if (refuses) {
    throw RunError(
        Message("La stampante {} non accetta lavori.", ShownValue(queue.name)));
  }
  return queue;
}

// The settings as CUPS job options, added to the `count` options there.
int AddSettings(const PrinterSettings& settings, int count,
                cups_option_t** options) {
  // These go in first because cupsAddOption replaces an option of the same name: a "copies" entry
  // here gives way to settings.copies below.
  for (const auto& [name, value] : settings.more) {
    count = cupsAddOption(name.c_str(), value.c_str(), count, options);
  }
  count = cupsAddIntegerOption("copies", settings.copies, count, options);
  if (!settings.page_ranges.empty()) {
    count = cupsAddOption("page-ranges", settings.page_ranges.c_str(), count,
                          options);
  }
  const char* sides = "one-sided";
  if (settings.sides == PrinterSettings::Sides::kLongEdge) {
    sides = "two-sided-long-edge";
  } else if (settings.sides == PrinterSettings::Sides::kShortEdge) {
    sides = "two-sided-short-edge";
  }
  count = cupsAddOption("sides", sides, count, options);
  // "collate" for drivers that read it, the IPP attribute for the rest.
  count = cupsAddOption("collate", settings.collate ? "true" : "false", count,
                        options);
  return cupsAddOption("multiple-document-handling",
                       settings.collate
                           ? "separate-documents-collated-copies"
                           : "separate-documents-uncollated-copies",
                       count, options);
}

}  // namespace

PrinterJob::PrinterJob(std::string printer_name)
    : PdfFileJob(std::string()), printer_name_(std::move(printer_name)) {}

PrinterJob::PrinterJob(std::string printer_name, PrinterSettings settings)
    : PrinterJob(std::move(printer_name)) {
  // Set even when all its values are defaults, so HandOver then asks for one copy, one-sided,
  // instead of leaving that to the queue.
  settings_ = std::move(settings);
}

PrinterJob::~PrinterJob() {
  // The spool file goes with the job; end the painting into it first.
  AbandonJob();
}

void PrinterJob::CheckQueue(const std::string& printer_name) {
  FindQueue(printer_name);
}

void PrinterJob::BeginJob() {
  AbandonJob();
  const Queue queue = FindQueue(printer_name_);
  queue_ = queue.name;
  queue_paused_ = queue.paused;
  // Must precede the base class's BeginJob, as the constructor gave it an empty path and the spool
  // needs somewhere to go.
  set_scratch_folder(QDir::tempPath().toStdString());
  PdfFileJob::BeginJob();
}

void PrinterJob::EndJob() {
  FinishJob();
  // A closed gate returns without throwing and nothing reaches the queue; the caller learns of it
  // from stopped().
  if (!MayEnd()) return;
  HandOver();
}

void PrinterJob::EndJobWith(const JobCommit& with) {
  FinishJob();
  if (!MayEnd()) return;
  // The hand-over captures `this`, so the job and its spool must still exist when `with` runs it.
  with(nullptr, [this] { HandOver(); });
}

void PrinterJob::HandOver() {
  // CUPS reads the finished spool under its temporary name.
  set_path(written_path());
  // The queue may have been paused or begun refusing jobs while the pages were made; asking again
  // refreshes the flag or throws before anything is sent.
  queue_paused_ = FindQueue(printer_name_).paused;
  cups_option_t* options = nullptr;
  int option_count = cupsAddOption("media", paper().media.c_str(), 0, &options);
  if (settings_) option_count = AddSettings(*settings_, option_count, &options);
  const int job_id = cupsPrintFile(queue_.c_str(), path().c_str(),
                                   title().c_str(), option_count, options);
  // Freed before the result is checked so the throw does not leak the options; a job id of 0 is
  // CUPS's sign of failure.
  cupsFreeOptions(option_count, options);
  if (job_id == 0) {
    throw RunError(Message("La stampante {} ha rifiutato il lavoro: {}",
                           ShownValue(queue_), cupsLastErrorString()));
  }
}

}  // namespace cartelle
