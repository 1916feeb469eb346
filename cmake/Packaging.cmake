# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# The Debian package: `cpack -G DEB` in the build directory makes
# cartelle-tombola_<version>_<arch>.deb from everything the install rules put
# under the prefix (the programs, their desktop entries and icons).
if(CARTELLE_CORE_ONLY)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cartelle-tombola)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Generatore Cartelle Tombola")
set(CPACK_PACKAGE_CONTACT
    "Generatore Cartelle Tombola <cartelle-tombola@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Generatore Cartelle Tombola: stampa cartelle della tombola")
set(CPACK_PACKAGE_DESCRIPTION
    "Makes printed cards (cartelle) for tombola, the Italian number-drawing \
game: 3 rows by 9 columns, 15 numbers from 1 to 90, five to a row, each \
column only its decade, three cards to an A4 page. The window program \
cartelle-tombola prints them or saves them as PDF; cartelle-cli makes them \
from the command line; cartelle-tabellone is the caller's board for the \
night of the game: it draws the numbers, shows them to the hall and checks \
the winning cards against the register. The interface is in Italian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) derives the libraries the programs link (libc6,
# libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6)
# with their versions. What it cannot see is loaded at run time: the
# platform plugins that open a window (qt6-qpa-plugins; the offscreen one is
# in libqt6gui6), the SVG icon engine (libqt6svg6), Qt's Italian texts for
# the print dialog (qt6-translations-l10n) and the fonts the cards are set
# in (fonts-liberation2 stands in for Times New Roman).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, fonts-liberation2")

include(CPack)

# Added here, after src/, so that it sees which programs the tree defines.
if(CARTELLE_BUILD_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package
                   ${PROJECT_BINARY_DIR}/tests/package)
endif()
