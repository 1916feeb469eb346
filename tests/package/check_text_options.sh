#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# check_text_options.sh PROGRAM_PATH...
# Each program answers --help, -h and --version on standard output with
# status 0 and nothing on standard error, within 5 seconds, with no display
# to open a window on (an X11 platform and no DISPLAY: a window would fail);
# and says so with status 1 when standard output cannot take the text;
# the help is English under an English locale.
# Names every fault it finds, then fails.
set -uo pipefail

faults=()
fault() { faults+=("$*"); echo "FAULT: $*" >&2; }

no_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 5 "$@"
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

for binary in "$@"; do
  program="$(basename "$binary")"
  for option in --help -h --version; do
    no_display "$binary" "$option" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq 0 ] || fault "$program $option: status $status ($(head -c 300 "$scratch/err"))"
    [ ! -s "$scratch/err" ] || fault "$program $option wrote on standard error: $(head -c 300 "$scratch/err")"
    first="$(head -n 1 "$scratch/out")"
    case "$option" in
      --version) pattern="^$program \\(Generatore Cartelle Tombola\\) [0-9]+\\.[0-9]+\\.[0-9]+\$" ;;
      *) pattern="^Uso: $program( |\$)" ;;
    esac
    [[ "$first" =~ $pattern ]] || fault "$program $option printed '$first'"
    if [ "$option" = --version ] && [ "$(wc -l <"$scratch/out")" -gt 1 ]; then
      fault "$program --version printed more than one line"
    fi
  done
  # Under an English locale every program answers in English.
  for language in "LANGUAGE=en" "LANG=en_GB.UTF-8"; do
    first="$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u LANG "$language" \
      env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 5 \
      "$binary" --help | head -n 1)"
    [[ "$first" =~ ^Usage:\ $program( |$) ]] ||
      fault "$program --help under $language printed '$first'"
  done
  no_display "$binary" --version >/dev/full 2>"$scratch/err"
  status=$?
  [ "$status" -eq 1 ] || fault "$program --version >/dev/full: status $status, not 1"
  grep -q "^$program: errore: impossibile scrivere sullo standard output: disco pieno\.\$" "$scratch/err" ||
    fault "$program --version >/dev/full said '$(head -c 300 "$scratch/err")'"
done

if [ "${#faults[@]}" -gt 0 ]; then
  echo "${#faults[@]} fault(s) in --help and --version:" >&2
  printf '  - %s\n' "${faults[@]}" >&2
  exit 1
fi
echo "--help, -h and --version of $* answer without a display."
