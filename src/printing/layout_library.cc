// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/layout_library.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/user_file.h"
#include "printing/layout_file.h"

#ifndef CARTELLE_INSTALLED_LAYOUTS
#define CARTELLE_INSTALLED_LAYOUTS "../share/cartelle-tombola/impaginazioni"
#endif

namespace cartelle {
namespace {

namespace fs = std::filesystem;

// The error_code form answers false for a missing or unreadable path instead of throwing.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Empty when UserDataFolder gives nothing, which callers take as no user folder. AvailableLayouts
// compares this string with LayoutFolders' entries, so both must come from here.
std::string UserFolder() {
  const std::string data = UserDataFolder();
  return data.empty() ? data : data + "/impaginazioni";
}

void Warn(std::vector<std::string>* warnings, std::string warning) {
  if (warnings != nullptr) warnings->push_back(std::move(warning));
}

// The program's own folder: beside its bin/ once installed, else the source
// tree's, which the build names for a program that is run where it was
// built.
std::string ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // A link that cannot be read, as where /proc is not mounted, only skips the installed folder.
  if (!error) {
    const fs::path installed =
        program.parent_path() / CARTELLE_INSTALLED_LAYOUTS;
    // lexically_normal folds the «..»: for a program in /usr/bin the default gives
    // /usr/share/cartelle-tombola/impaginazioni.
    if (IsFolder(installed)) return installed.lexically_normal().string();
  }
#ifdef CARTELLE_SOURCE_LAYOUTS
  if (IsFolder(CARTELLE_SOURCE_LAYOUTS)) return CARTELLE_SOURCE_LAYOUTS;
#endif
  return {};
}

// The size test is strict, so the bare word «.impaginazione» counts as a name. «sei.impaginazione»
// is a path even without a slash, looked for in the current folder.
bool IsPath(const std::string& name_or_path) {
  const std::string_view extension = kLayoutExtension;
  return name_or_path.find('/') != std::string::npos ||
         (name_or_path.size() > extension.size() &&
          name_or_path.compare(name_or_path.size() - extension.size(),
                               extension.size(), extension) == 0);
}

}  // namespace

// The user's folder must stay first: AvailableLayouts keeps the first layout found under a name.
std::vector<std::string> LayoutFolders(std::vector<std::string>* warnings) {
  std::vector<std::string> folders;
  const std::string user = UserFolder();
  if (!user.empty()) {
    try {
      if (CheckUserFolder(user,
                          Message("le impaginazioni che contiene non vengono "
                                  "lette, si usano quelle del programma"))) {
        folders.push_back(user);
      }
    } catch (const RunError& error) {
      Warn(warnings, error.what());
    }
  }
  const std::string program = ProgramFolder();
  if (!program.empty() && IsFolder(program)) folders.push_back(program);
  return folders;
}

std::vector<SheetLayout> AvailableLayouts(std::vector<std::string>* warnings) {
  std::map<std::string, SheetLayout> by_name;
  const std::string user = UserFolder();
  for (const std::string& folder : LayoutFolders(warnings)) {
    std::error_code error;
    std::vector<fs::path> files;
    // With the error_code form a folder that cannot be opened gives an empty range, not an
    // exception.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder, error)) {
      if (entry.path().extension() == kLayoutExtension) {
        files.push_back(entry.path());
      }
    }
    // Directory order is unspecified; sorting makes the warnings come in a steady order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string name = file.stem().string();
      // The first folder that has a name keeps it: the user's before the
      // program's.
      if (name == ClassicLayout().name || by_name.contains(name)) continue;
      // Outside the try below, so a fault in a program's file reaches the caller.
      if (folder != user) {
        by_name.emplace(name, ReadLayoutFile(file.string()));
        continue;
      }
      try {
        // The file is parsed before emplace runs, so a broken one takes no name: a program's
        // layout of the same name, read later, can still fill it.
        by_name.emplace(name, ReadLayoutFile(file.string()));
      } catch (const RunError& error) {
        Warn(warnings,
             Message("{} L'impaginazione è lasciata da parte.", error.what()));
      }
    }
  }
  std::vector<SheetLayout> layouts = {ClassicLayout()};
  for (auto& [name, layout] : by_name) layouts.push_back(std::move(layout));
  return layouts;
}

SheetLayout FindLayout(const std::string& name_or_path,
                       std::vector<std::string>* warnings) {
  if (IsPath(name_or_path)) return ReadLayoutFile(name_or_path);
  if (name_or_path == ClassicLayout().name) return ClassicLayout();
  // By name, what the list offers: a user's file left out there is left out
  // here too, with the same warning.
  std::vector<std::string> said;
  // The warnings are held back until the outcome is known: passed on with a layout found, or put
  // in the error's text when none is.
  std::vector<SheetLayout> layouts = AvailableLayouts(&said);
  std::string names;
  for (SheetLayout& layout : layouts) {
    if (layout.name == name_or_path) {
      for (std::string& warning : said) Warn(warnings, std::move(warning));
      return std::move(layout);
    }
    names += (names.empty() ? "" : ", ") + layout.name;
  }
  std::string message = Message("Impaginazione sconosciuta: {}. Ci sono: {}.",
                                QuotedValue(name_or_path), names);
  // A user's broken file is missing from `names`; its warning here tells why the name asked for
  // may not be found.
  for (const std::string& warning : said) message += " " + warning;
  throw RunError(message);
}

}  // namespace cartelle
