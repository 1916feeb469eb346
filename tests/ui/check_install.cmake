# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# Installs the build into a scratch prefix and checks that the windows,
# their desktop entries and their icons land where desktops look for them.
set(prefix "${SCRATCH}/prefix")
file(REMOVE_RECURSE "${prefix}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file
    bin/cartelle-tombola
    share/applications/cartelle-tombola.desktop
    share/icons/hicolor/scalable/apps/cartelle-tombola.svg
    bin/cartelle-tabellone
    share/applications/cartelle-tabellone.desktop
    share/icons/hicolor/scalable/apps/cartelle-tabellone.svg)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(VALIDATE)
  foreach(entry cartelle-tombola cartelle-tabellone)
    execute_process(
      COMMAND "${VALIDATE}" "${prefix}/share/applications/${entry}.desktop"
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the installed desktop entry ${entry} is not valid")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${prefix}")
