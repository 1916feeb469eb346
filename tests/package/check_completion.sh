#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# check_completion.sh CLI COMPLETION_FILE
# Loads COMPLETION_FILE into bash-completion as an interactive shell does and
# completes cartelle-cli command lines through the function it registers,
# with the COMP_WORDS and COMP_CWORD that bash hands it: every option of
# `CLI --help`, the installed font families for --font, the layouts of
# `CLI --layouts` for --layout, also in the --option=value form. Exits 77
# (skipped) without bash-completion. Names every fault it finds, then fails.
set -uo pipefail
cli="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
completion="$2"

library=/usr/share/bash-completion/bash_completion
if [ ! -f "$library" ]; then
  echo "bash-completion is not installed ($library): skipped (scripts/setup.sh installs it)."
  exit 77
fi
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$completion"

faults=()
fault() { faults+=("$*"); echo "FAULT: $*" >&2; }

# Files are completed from a folder that holds one file.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch foglio-mio

registered="$(complete -p cartelle-cli 2>&1)"
[[ "$registered" == "complete -F "*" cartelle-cli" ]] ||
  fault "the file registers no completion function for cartelle-cli: $registered"
function="$(sed -n 's/^complete -F \([^ ]*\) .*/\1/p' <<<"$registered")"

# compopt works only inside a completion that bash runs; here it records
# what the function asks of readline.
compopt() {
  local IFS=" "
  options_asked+=("$*")
}

# complete WORD...: completes the last WORD of the line "cartelle-cli WORD...",
# into COMPREPLY, as bash calls a -F function: command, word, previous word.
complete_line() {
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  options_asked=()
  "$function" "$cli" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}
# expect WANTED GOT: both newline-separated lists, compared as sets.
expect() {
  local what="$1" wanted="$2" got
  got="$(printf '%s\n' "${COMPREPLY[@]}" | grep -v '^$' | sort -u)"
  wanted="$(grep -v '^$' <<<"$wanted" | sort -u)"
  [ -n "$wanted" ] || fault "$what: nothing to compare with"
  [ "$got" = "$wanted" ] ||
    fault "$what: completes to [$(tr '\n' ' ' <<<"$got")], not [$(tr '\n' ' ' <<<"$wanted")]"
}

options="$("$cli" --help | grep -oE -- '^ +--[a-z][a-z-]*' | tr -d ' ')"
complete_line --
expect "cartelle-cli --" "$options"
complete_line --cards 30 --ver
expect "cartelle-cli --cards 30 --ver" "$(grep -- '^--ver' <<<"$options")"

families="$(fc-list : family | tr ',' '\n' | sort -u)"
complete_line --font Lib
expect "cartelle-cli --font Lib" "$(grep '^Lib' <<<"$families")"
[[ " ${options_asked[*]} " == *" -o filenames "* ]] ||
  fault "--font: readline is not asked to quote the families' blanks (-o filenames)"
complete_line --font '"DejaVu S'
expect "cartelle-cli --font \"DejaVu S" "$(grep '^DejaVu S' <<<"$families")"

layouts="$("$cli" --layouts | awk '{ print $1 }')"
complete_line --cards 3 --layout ''
# The layouts, and the files, which may hold layouts too.
expect "cartelle-cli --layout" "$layouts"$'\n'"foglio-mio"
first="$(head -n 1 <<<"$layouts")"
complete_line "--layout=${first:0:2}"
expect "cartelle-cli --layout=${first:0:2}" "$(grep "^${first:0:2}" <<<"$layouts")"

complete_line --check registro.csv --claim 12 --prize c
expect "cartelle-cli --prize c" $'cinquina'
complete_line --cards ''
[ "${#COMPREPLY[@]}" -eq 0 ] || fault "--cards offers [${COMPREPLY[*]}] for a number"
touch partita.json registro.csv
complete_line --check --g
expect "cartelle-cli --check --g" $'--game'
complete_line --check --game ''
expect "cartelle-cli --check --game" $'partita.json'
rm partita.json registro.csv

if [ "${#faults[@]}" -gt 0 ]; then
  echo "${#faults[@]} fault(s) in the bash completion of cartelle-cli:" >&2
  printf '  - %s\n' "${faults[@]}" >&2
  exit 1
fi
echo "The bash completion of cartelle-cli completes its options, fonts and layouts."
