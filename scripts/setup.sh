#!/usr/bin/env bash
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
  fonts-liberation2 fonts-dejavu-core
)
# Packages the tests need on top.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils locales
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Serve l'utente root o sudo per installare: $*" >&2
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
    echo "Installazione dei pacchetti: ${missing[*]}" >&2
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# The field-reading tests prove that "." stays the decimal point under a
# locale whose point is a comma.
ensure_italian_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
    as_root sed -i 's/^# *\(it_IT.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen ||
      echo 'it_IT.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen
  fi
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

# Packages of the checks that scripts/test runs after the tests: clang and
# its sanitizer and libFuzzer runtimes (scripts/fuzz), clang-format
# (scripts/check-format), and dpkg-shlibdeps and desktop-file-validate for
# the package test.
CHECK_PACKAGES=(
  clang libclang-rt-14-dev clang-format dpkg-dev desktop-file-utils
)
