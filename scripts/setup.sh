#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# Installs the Debian packages that building, running and testing need, and
# configures and builds the project. Sourced by scripts/run and scripts/test;
# quick when everything is already there.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# Packages to build and run the program.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  qt6-svg-dev  # SVG logos on the cards
  # The board's voice: Qt's text to speech through speech-dispatcher, with
  # espeak-ng's Italian and British English voices.
  qt6-speech-dev qt6-speech-speechd-plugin speech-dispatcher
  speech-dispatcher-espeak-ng espeak-ng
  # Qt's CMake files for text to speech need those of QML integration, which
  # Debian's qt6-speech-dev does not pull in.
  qt6-declarative-dev
  libcups2-dev help2man locales
  # The PDF writer: faces found by fontconfig, read by FreeType, shaped and
  # subset by HarfBuzz, pages compressed by libdeflate.
  libfontconfig-dev libfreetype-dev libharfbuzz-dev libdeflate-dev
  zlib1g-dev  # compressed SVG logos
  icc-profiles-free  # sRGB, the colour profile of a PDF/A file
  libmicrohttpd-dev  # the live night's HTTP server, cartelle-diretta
  libqrencode-dev  # the QR code of the live night's page
  fonts-liberation2 fonts-dejavu-core
  # Configuring names the package's maintainer from the latest commit when
  # DEBEMAIL does not (cmake/Packaging.cmake), also for scripts/run.
  git
)
# Packages the tests need on top.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils desktop-file-utils
  cups cups-client cups-bsd printer-driver-cups-pdf
  faketime  # a clock that stands still, for the second-interrupt test
  xvfb xdotool  # a private X server and its keyboard, for the board's kill test
  x11-apps  # xwd, the screenshots of the board's windows under that server
  x11-utils  # xprop: a private X server answers, a window is full screen
  python3  # the board's kill test reads the saved game with it
  # The windows driven as a screen reader drives them: a window manager, a
  # session bus and the accessibility bus, read through pyatspi.
  openbox dbus dbus-x11 at-spi2-core python3-pyatspi python3-gi
  ghostscript  # the ink coverage of the printed PDFs
  # The registers' MIME type as a desktop sees it: its database, and
  # xdg-mime asking GIO.
  shared-mime-info xdg-utils libglib2.0-bin
  qpdf  # the PDF files' structure checked
  fonts-urw-base35  # OpenType faces of PostScript outlines, embedded as CFF
  # PDF/A files checked by PDFBox's Preflight, which needs a Java runtime
  # and these two libraries besides its own.
  libpdfbox2-java default-jre-headless libactivation-java libjaxb-api-java
  # The live night's page in a real browser, headless.
  chromium chromium-driver python3-selenium
  # The live night behind nginx with nchan, each test running its own nginx
  # on loopback (ensure_packages keeps the system's from starting), and two
  # of them sharing one Redis, which the test also runs itself.
  nginx-light libnginx-mod-nchan redis-server
)

# The printer tests print through this CUPS queue, which writes every job as a
# PDF file into $TEST_PRINTER_DIR/<user>. tests/cli/CMakeLists.txt names the
# same queue and directory.
TEST_PRINTER=cartelle-pdf
TEST_PRINTER_DIR=/var/spool/cartelle-pdf

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Installing needs root or sudo: $*" >&2
    return 1
  fi
}

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
        grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing packages: ${missing[*]}" >&2
    # Debian starts nginx and Redis as it installs them, nginx listening on
    # port 80 of every address and Redis on 6379 with a database on disk;
    # the tests run their own on loopback. Unless the machine has a policy
    # of its own, one for the time of the install keeps them stopped.
    local policy="" services=()
    [[ " ${missing[*]} " == *" nginx-light "* ]] && services+=(nginx)
    [[ " ${missing[*]} " == *" redis-server "* ]] && services+=(redis-server)
    if [ "${#services[@]}" -gt 0 ] && [ ! -e /usr/sbin/policy-rc.d ]; then
      policy=/usr/sbin/policy-rc.d
      printf '#!/bin/sh\ncase "$1" in nginx|redis-server) exit 101 ;; esac\nexit 0\n' |
        as_root tee "$policy" >/dev/null
      as_root chmod 0755 "$policy"
    fi
    # Waits for another installer to finish instead of failing on its lock.
    local status=0
    as_root apt-get -o DPkg::Lock::Timeout=600 update || status=$?
    [ "$status" -ne 0 ] || as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
      "${missing[@]}" || status=$?
    if [ -n "$policy" ]; then
      as_root rm -f "$policy"
    fi
    # Nor do they start at the next boot, whoever's policy kept them stopped.
    local service
    for service in "${services[@]}"; do
      if [ -d /run/systemd/system ]; then
        as_root systemctl disable --quiet "$service.service" || true
      elif [ -x /usr/sbin/update-rc.d ]; then
        as_root update-rc.d "$service" disable >/dev/null 2>&1 || true
      fi
    done
    return "$status"
  fi
}

# help2man writes the manual pages in Italian and in English under these
# locales, the windows are walked in both languages, and the field-reading
# tests prove that "." stays the decimal point under a locale whose point is
# a comma.
ensure_locales() {
  local locale missing=0
  for locale in it_IT en_GB; do
    if ! locale -a 2>/dev/null | grep -qi "^${locale}\.utf-\?8\$"; then
      as_root sed -i "s/^# *\(${locale}.UTF-8 UTF-8\)/\1/" /etc/locale.gen
      grep -q "^${locale}.UTF-8 UTF-8" /etc/locale.gen ||
        echo "${locale}.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
      missing=1
    fi
  done
  if [ "$missing" -eq 1 ]; then as_root locale-gen; fi
}

can_be_root() {
  [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null
}

# Asks this machine's own scheduler, through its local socket: a scheduler
# reached over the network (another one on 127.0.0.1:631) would refuse to
# take the test queue.
cups_running() {
  lpstat -h /run/cups/cups.sock -r 2>/dev/null | grep -q '^scheduler is running'
}

# Starts a cupsd when none runs and adds the PDF queue the printer tests use.
# Without root or sudo it does nothing, and those tests skip, saying why.
ensure_test_printer() {
  if ! can_be_root; then
    echo "Without root or sudo there is no test printer: the printer tests will be skipped." >&2
    return 0
  fi
  if ! cups_running; then
    as_root mkdir -p /run/cups
    as_root /usr/sbin/cupsd || true
    local tries
    for tries in $(seq 50); do
      cups_running && break
      sleep 0.2
    done
    if ! cups_running; then
      echo "cupsd does not start: the printer tests will be skipped." >&2
      return 0
    fi
  fi
  # cups-pdf reads /etc/cups/cups-pdf-<name>.conf for a queue whose device is
  # cups-pdf:/<name>, which keeps the system's own cups-pdf.conf as it is.
  as_root install -d -m 0755 "$TEST_PRINTER_DIR"
  as_root tee /etc/cups/cups-pdf-cartelle.conf >/dev/null <<CONF
Out $TEST_PRINTER_DIR/\${USER}
AnonDirName $TEST_PRINTER_DIR/anonymous
Grp lpadmin
CONF
  # The pdftocairo renderer keeps the texts of a job as text in the PDF that
  # cups-pdf writes, so that the tests can read them back.
  as_root lpadmin -p "$TEST_PRINTER" -E -v cups-pdf:/cartelle \
    -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2>&1 |
    { grep -v 'drivers are deprecated' >&2 || true; }
}

configure_and_build() {
  local generator=()
  [ -f "$BUILD_DIR/CMakeCache.txt" ] || generator=(-G Ninja)
  # scripts/test sets CARTELLE_WARNINGS_AS_ERRORS=ON; unset, the cache keeps
  # what the build directory had.
  cmake -S "$ROOT" -B "$BUILD_DIR" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Release \
    ${CARTELLE_WARNINGS_AS_ERRORS:+-DCARTELLE_WARNINGS_AS_ERRORS="$CARTELLE_WARNINGS_AS_ERRORS"} \
    "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# Packages of the checks that scripts/test runs besides the tests: clang and
# its sanitizer and libFuzzer runtimes (scripts/sanitize, scripts/fuzz),
# clang-format (scripts/check-format), dpkg-shlibdeps and file, which
# cpack's DEB generator runs for the package test, lintian, which that
# test runs on the package.
CHECK_PACKAGES=(
  clang libclang-rt-14-dev clang-format
  dpkg-dev file lintian
  # The package's checks: AppStream metadata and its composition into a
  # software centre's catalogue, Debian's hardening, and the bash
  # completion's own helpers.
  appstream appstream-compose devscripts bash-completion
  # GdkPixbuf's SVG loader, through which appstream-compose reads the windows'
  # icons; only recommended, so --no-install-recommends leaves it out.
  librsvg2-common
)
