// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/layout_library.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/run_error.h"
#include "common/shown_value.h"
#include "printing/layout_file.h"

#ifndef CARTELLE_INSTALLED_LAYOUTS
// Taken from the folder that holds the program: a program in /usr/bin looks in
// /usr/share/cartelle-tombola/impaginazioni. An absolute path defined by the build would replace
// that folder altogether.
#define CARTELLE_INSTALLED_LAYOUTS "../share/cartelle-tombola/impaginazioni"
#endif

namespace cartelle {
namespace {

namespace fs = std::filesystem;

// With an error code, a path that is missing or cannot be examined counts as no folder instead of
// throwing.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Returns an empty string when neither variable holds an absolute path; LayoutFolders then leaves
// this folder out. The folder named here need not exist.
std::string UserFolder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // The XDG rule: a relative value is to be ignored.
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else if (const char* home = std::getenv("HOME");
             home != nullptr && home[0] == '/') {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "cartelle-tombola" / "impaginazioni").string();
}

// The program's own folder: beside its bin/ once installed, else the source
// tree's, which the build names for a program that is run where it was
// built.
std::string ProgramFolder() {
  std::error_code error;
  // On Linux this link leads to the running executable, whatever the working directory or the way
  // it was started.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed =
        program.parent_path() / CARTELLE_INSTALLED_LAYOUTS;
    if (IsFolder(installed)) return installed.lexically_normal().string();
  }
#ifdef CARTELLE_SOURCE_LAYOUTS
  if (IsFolder(CARTELLE_SOURCE_LAYOUTS)) return CARTELLE_SOURCE_LAYOUTS;
#endif
  return {};
}

// The size test keeps the subtraction from wrapping round on short names, and makes a bare
// ".impaginazione" a name, not a path.
bool IsPath(const std::string& name_or_path) {
  const std::string_view extension = kLayoutExtension;
  return name_or_path.find('/') != std::string::npos ||
         (name_or_path.size() > extension.size() &&
          name_or_path.compare(name_or_path.size() - extension.size(),
                               extension.size(), extension) == 0);
}

}  // namespace

std::vector<std::string> LayoutFolders() {
  std::vector<std::string> folders;
  for (const std::string& folder : {UserFolder(), ProgramFolder()}) {
    if (!folder.empty() && IsFolder(folder)) folders.push_back(folder);
  }
  return folders;
}

// Reads the folders in their order of precedence into a map, whose sorted keys give the order by
// name after the classic layout.
std::vector<SheetLayout> AvailableLayouts() {
  std::map<std::string, SheetLayout> by_name;
  for (const std::string& folder : LayoutFolders()) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder, error)) {
      if (entry.path().extension() == kLayoutExtension) {
        files.push_back(entry.path());
      }
    }
    for (const fs::path& file : files) {
      // Names are settled before the file is read, so a fault in a hidden layout does no harm.
      const std::string name = file.stem().string();
      // The first folder that has a name keeps it: the user's before the
      // program's.
      if (name == ClassicLayout().name || by_name.contains(name)) continue;
      by_name.emplace(name, ReadLayoutFile(file.string()));
    }
  }
  std::vector<SheetLayout> layouts = {ClassicLayout()};
  for (auto& [name, layout] : by_name) layouts.push_back(std::move(layout));
  return layouts;
}

// Follows the same precedence as AvailableLayouts, but reads only the file it finds, so a fault in
// another layout does not get in the way of a known name.
SheetLayout FindLayout(const std::string& name_or_path) {
  if (IsPath(name_or_path)) return ReadLayoutFile(name_or_path);
  if (name_or_path == ClassicLayout().name) return ClassicLayout();
  for (const std::string& folder : LayoutFolders()) {
    const fs::path file = fs::path(folder) / (name_or_path + kLayoutExtension);
    std::error_code error;
    if (fs::exists(file, error)) return ReadLayoutFile(file.string());
  }
  std::string names;
  for (const SheetLayout& layout : AvailableLayouts()) {
    names += (names.empty() ? "" : ", ") + layout.name;
  }
  throw RunError("Impaginazione sconosciuta: " + QuotedValue(name_or_path) +
                 ". Ci sono: " + names + ".");
}

}  // namespace cartelle
