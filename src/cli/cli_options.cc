// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cli/cli_options.h"

#include <optional>
#include <string_view>

#include "printing/print_run.h"

#ifndef CARTELLE_VERSION
#define CARTELLE_VERSION "0"
#endif

namespace cartelle {
namespace {

struct FieldOption {
  std::string_view name;
  std::string FieldValues::*value;
};

// The options that stand for the window's text fields.
constexpr FieldOption kFieldOptions[] = {
    {"--cards", &FieldValues::card_count}, {"--header", &FieldValues::header},
    {"--font", &FieldValues::face},        {"--size", &FieldValues::size},
    {"--offset", &FieldValues::offset},
};

constexpr std::string_view kCutLines = "--cut-lines";
constexpr std::string_view kOutput = "--output";
constexpr std::string_view kPrinter = "--printer";

ParsedCommand UsageError(std::string message) {
  ParsedCommand parsed;
  parsed.action = CliAction::kUsageError;
  parsed.usage_error = std::move(message);
  return parsed;
}

bool TakesValue(std::string_view name) {
  for (const FieldOption& option : kFieldOptions) {
    if (option.name == name) return true;
  }
  return name == kOutput || name == kPrinter;
}

}  // namespace

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommand parsed;
  FieldValues& fields = parsed.options.fields;
  std::optional<std::string> cards;
  std::optional<std::string> output;
  std::optional<std::string> printer;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.action = CliAction::kHelp;
      return parsed;
    }
    if (arg == "--version") {
      parsed.action = CliAction::kVersion;
      return parsed;
    }
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      return UsageError("argomento inatteso \"" + arg + "\".");
    }

    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) value = arg.substr(equals + 1);

    if (name == kCutLines || name == "--verbose") {
      if (value) {
        return UsageError("l'opzione " + name + " non vuole un valore.");
      }
      if (name == kCutLines) {
        fields.cut_lines = 1;
      } else {
        parsed.options.verbose = true;
      }
      continue;
    }
    if (!TakesValue(name)) {
      return UsageError("opzione sconosciuta \"" + name + "\".");
    }
    if (!value) {
      if (i + 1 == args.size()) {
        return UsageError("l'opzione " + name + " vuole un valore.");
      }
      value = args[++i];
    }

    if (name == kOutput) {
      output = *value;
    } else if (name == kPrinter) {
      printer = *value;
    } else {
      for (const FieldOption& option : kFieldOptions) {
        if (option.name == name) fields.*option.value = *value;
      }
      if (name == "--cards") cards = *value;
    }
  }

  if (!cards) return UsageError("manca --cards, il numero di cartelle.");
  if (output.has_value() == printer.has_value()) {
    return UsageError(
        "serve una sola destinazione: --output FILE oppure "
        "--printer NOME.");
  }
  if (output) {
    if (output->empty()) {
      return UsageError("--output vuole il nome di un file.");
    }
    parsed.options.destination = Destination::kPdfFile;
    parsed.options.output_path = *output;
  } else {
    parsed.options.destination = Destination::kPrinter;
    parsed.options.printer_name = printer->empty() ? "default" : *printer;
  }
  if (CardsForCount(*cards) < 1.0) {
    return UsageError(
        "--cards \"" + *cards +
        "\" non fa nessuna cartella: serve un numero da 1 in su.");
  }
  if (CardsForCount(*cards) > kMaxCliCards) {
    return UsageError("--cards \"" + *cards +
                      "\" chiede troppe cartelle: al massimo 1000000 per "
                      "volta.");
  }
  return parsed;
}

std::string UsageText() {
  return std::string("Uso: ") + kCliName +
         " --cards NUMERO (--output FILE | --printer NOME) [opzioni]\n"
         "\n"
         "Genera le cartelle della tombola come un clic su \"Genera\": tre "
         "per\n"
         "pagina A4, in un file PDF o su una stampante. Ogni valore è letto "
         "come\n"
         "il campo corrispondente della finestra.\n"
         "\n"
         "  --cards NUMERO     numero di cartelle (\"Numero cartelle:\"); 3.5 "
         "fa 3\n"
         "                     cartelle, 2,5 ne fa 2; al massimo 1000000\n"
         "  --header TESTO     intestazione di ogni cartella (vuota se manca)\n"
         "  --font NOME        font dei numeri (\"Times New Roman\")\n"
         "  --size PUNTI       dimensione dei numeri in punti (24)\n"
         "  --offset DECIMI    scostamento verticale dei numeri in decimi di\n"
         "                     millimetro (170)\n"
         "  --cut-lines        stampa le linee di taglio\n"
         "  --output FILE      scrive un file PDF\n"
         "  --printer NOME     stampa sulla coda CUPS NOME; \"default\" è la\n"
         "                     stampante predefinita del sistema\n"
         "  --verbose          a lavoro finito dice che cosa ha fatto\n"
         "  --help             mostra questo aiuto\n"
         "  --version          mostra la versione\n"
         "\n"
         "Le opzioni accettano anche la forma --opzione=valore.\n"
         "Stato di uscita: 0 riuscito, 1 errore durante la generazione,\n"
         "2 errore nella riga di comando.\n";
}

std::string VersionText() {
  return std::string(kCliName) + " (Generatore Cartelle Tombola) " +
         CARTELLE_VERSION + "\n";
}

std::string OptionForField(Field field) {
  switch (field) {
    case Field::kSize:
      return "--size";
    case Field::kOffset:
      return "--offset";
    case Field::kNone:
      break;
  }
  return {};
}

std::string RunErrorLine(const RunError& error) {
  const std::string option = OptionForField(error.field());
  return std::string(kCliName) + ": errore" +
         (option.empty() ? "" : " in " + option) + ": " + error.what();
}

std::string UsageErrorLine(const std::string& message) {
  return std::string(kCliName) + ": errore: " + message + " Vedere " +
         kCliName + " --help.";
}

}  // namespace cartelle
