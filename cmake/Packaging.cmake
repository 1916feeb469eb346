# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# The Debian package: `cpack -G DEB` in the build directory makes
# cartelle-tombola_<version>_<arch>.deb from everything the install rules put
# under the prefix (the programs, their manual pages, desktop entries and
# icons, the changelog and the copyright).
if(CARTELLE_CORE_ONLY)
  return()
endif()

# Installs `source` compressed with gzip -9n (no name, no time stamp, so the
# package is the same for every build) as `destination`/`name`, the form
# Debian wants for manual pages and changelogs.
function(cartelle_install_gzipped source destination name)
  string(MAKE_C_IDENTIFIER "${destination}/${name}" target)
  # A folder for each destination: the pages of two languages share names.
  set(output ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${target}/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${target}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" gzip ${source} ${output}
    DEPENDS ${source} VERBATIM)
  add_custom_target(gzip_${target} ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${destination})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cartelle-tombola)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Generatore Cartelle Tombola")

# Who answers for the package, as "Name <address>". By default the identity
# Debian's own tools use (DEBFULLNAME and DEBEMAIL), else the author of the
# tree's latest commit. Found once, it stays in the cache.
if(NOT CARTELLE_PACKAGE_MAINTAINER)
  set(maintainer "")
  if("$ENV{DEBEMAIL}" MATCHES "<")
    set(maintainer "$ENV{DEBEMAIL}")
  elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    find_package(Git QUIET)
    # Only the tree's own history: a tree unpacked from a tarball inside
    # some other repository must not take that repository's author.
    if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
      # safe.directory: root may build a tree that another user cloned.
      execute_process(
        COMMAND ${GIT_EXECUTABLE} -c safe.directory=${PROJECT_SOURCE_DIR}
                -C ${PROJECT_SOURCE_DIR} log -1 "--format=%aN <%aE>"
        OUTPUT_VARIABLE maintainer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(maintainer)
    set(CARTELLE_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING
        "Maintainer of the Debian package, as \"Name <address>\"" FORCE)
  endif()
endif()
# Without one, the programs build and install, but cpack cannot make the
# package; configure says why and how to give one, and the package test
# skips with the same words.
set(CARTELLE_PACKAGE_MAINTAINER_MISSING "")
if(NOT CARTELLE_PACKAGE_MAINTAINER)
  set(CARTELLE_PACKAGE_MAINTAINER_MISSING
      "The Debian package needs a maintainer, and none was found: DEBEMAIL is "
      "not set and the tree has no .git whose latest commit could name one. "
      "Give one as Debian's tools take it, for example "
      "DEBEMAIL=\"Nome Cognome <nome@example.org>\" (or DEBFULLNAME and "
      "DEBEMAIL) in the environment of a fresh configure, or "
      "-DCARTELLE_PACKAGE_MAINTAINER=\"Nome Cognome <nome@example.org>\". "
      "Until then `cpack -G DEB` cannot make the package.")
elseif(NOT CARTELLE_PACKAGE_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  set(CARTELLE_PACKAGE_MAINTAINER_MISSING
      "The Debian package's maintainer '${CARTELLE_PACKAGE_MAINTAINER}' is "
      "not \"Name <address>\": configure with "
      "-DCARTELLE_PACKAGE_MAINTAINER=\"Nome Cognome <nome@example.org>\". "
      "Until then `cpack -G DEB` cannot make a valid package.")
endif()
string(JOIN "" CARTELLE_PACKAGE_MAINTAINER_MISSING
       ${CARTELLE_PACKAGE_MAINTAINER_MISSING})
if(CARTELLE_PACKAGE_MAINTAINER_MISSING)
  message(WARNING "${CARTELLE_PACKAGE_MAINTAINER_MISSING}")
endif()
set(CPACK_PACKAGE_CONTACT "${CARTELLE_PACKAGE_MAINTAINER}")

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "printed cards for tombola, the Italian number game")
# One line of the control file per line here, each under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Makes printed cards (cartelle) for tombola, the Italian number-drawing
game: 3 rows by 9 columns, 15 numbers from 1 to 90, five to a row, each
column only its decade, three cards to an A4 page.
.
The window program cartelle-tombola prints them or saves them as PDF;
cartelle-cli makes them from the command line; cartelle-tabellone is the
caller's board for the night of the game: it draws the numbers, shows them
to the hall and checks the winning cards against the register. The
interface is in Italian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) derives the libraries the programs link (libc6,
# libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6,
# libqt6texttospeech6, and libqt6network6 for the board's local socket) with
# their versions. What it cannot see is loaded at run time: the
# platform plugins that open a window (qt6-qpa-plugins; the offscreen one is
# in libqt6gui6), the SVG icon engine (libqt6svg6), Qt's Italian texts for
# the print dialog (qt6-translations-l10n) and the fonts the cards are set
# in (fonts-liberation2 stands in for Times New Roman).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, fonts-liberation2")
# The board's voice speaks through Qt's speech-dispatcher plugin with
# espeak-ng's Italian voice; without them the board only shows the numbers,
# and its "Voce" box says what to install.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng")

include(CPack)

# Debian's changelog and machine-readable copyright, beside the programs'
# documentation. The project is its own upstream (a native package), so the
# changelog is changelog.gz. Its newest entry must name this version.
file(READ ${PROJECT_SOURCE_DIR}/data/debian/changelog.in changelog)
string(REGEX REPLACE "^(#[^\n]*\n)+" "" changelog "${changelog}")
if(NOT changelog MATCHES "^cartelle-tombola \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog.in has no entry for version "
          "${PROJECT_VERSION} at its top.")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog
     CONTENT "${changelog}" @ONLY)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/cartelle-tombola)
cartelle_install_gzipped(${PROJECT_BINARY_DIR}/debian/changelog
                         ${doc_dir} changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${doc_dir})

# The manual pages and the package's tests belong with the package.
add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)
if(CARTELLE_BUILD_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package
                   ${PROJECT_BINARY_DIR}/tests/package)
endif()
