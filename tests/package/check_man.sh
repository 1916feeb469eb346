#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# check_man.sh CLI MAN_DIR LANGUAGE PROGRAM...
# Checks the built manual page MAN_DIR/PROGRAM.1 of each PROGRAM: in
# LANGUAGE (it or en) and free of the other's headings, free of groff and
# man warnings, with a section of the exit statuses, a
# footer whose parts stand apart and no word hyphenated, and, for
# cartelle-cli, carrying every option and exit status that `CLI --help`
# shows. Names every fault it finds, then fails.
set -uo pipefail
cli="$1"
man_dir="$2"
language="$3"
shift 3
case "$language" in
  it) name=NOME exit_section="STATO DI USCITA" after_exit=ESEMPI
      exit_heading="Stato di uscita:" other_name=NAME locale=it_IT.UTF-8 ;;
  en) name=NAME exit_section="EXIT STATUS" after_exit=ENVIRONMENT
      exit_heading="Exit status:" other_name=NOME locale=en_GB.UTF-8 ;;
  *) echo "check_man.sh: the language is it or en, not '$language'" >&2; exit 2 ;;
esac

faults=()
fault() { faults+=("$*"); echo "FAULT: $*" >&2; }

# The page as a reader sees it, on one line, blanks squeezed. col too reads
# UTF-8 only under a UTF-8 locale: under POSIX it spells "à" as \xc3\xa0.
rendered() {
  LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$1" 2>/dev/null |
    LC_ALL=C.UTF-8 col -b | tr -s ' \n' '  '
}

for program in "$@"; do
  page="$man_dir/$program.1"
  if [ ! -f "$page" ]; then
    fault "no manual page $page"
    continue
  fi
  grep -q "^\\.SH $name\$" "$page" || fault "$program.1 has no section $name: not in its language"
  ! grep -q "^\\.SH $other_name\$" "$page" || fault "$program.1 has a section $other_name: the other language's"
  grep -q "^\\.SH \"$exit_section\"\$" "$page" ||
    fault "$program.1 has no section of its own for the exit statuses ($exit_section)"
  report="$(groff -ww -man -K utf8 -z "$page" 2>&1)"
  [ -z "$report" ] || fault "groff warns about $program.1: $report"
  report="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$report" ] || fault "man warns about $program.1: $report"
  # The footer's three parts (source, date, title) stand apart.
  footer="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null |
    LC_ALL=C.UTF-8 col -bx | grep -v '^ *$' | tail -n 1)"
  [[ "$footer" =~ ^[^\ ].*[^\ ]\ {2,}[^\ ].*[^\ ]\ {2,}[^\ ]+$ ]] ||
    fault "the footer of $program.1 runs together: '$footer'"
  # Groff has no Italian hyphenation: a word broken by it at a line's end
  # (with U+2010, the hyphen groff adds) is split by English rules.
  for width in 40 50 60 70 80; do
    broken="$(LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$page" 2>/dev/null |
      LC_ALL=C.UTF-8 grep -E '[[:alpha:]]‐$' | head -n 1)"
    [ -z "$broken" ] || fault "$program.1 hyphenates at width $width: '$broken'"
  done
done

if [ -f "$man_dir/cartelle-cli.1" ]; then
  help="$(LANGUAGE= LC_ALL=$locale "$cli" --help)" || fault "$cli --help failed"
  text="$(rendered "$man_dir/cartelle-cli.1")"
  mapfile -t options < <(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  [ "${#options[@]}" -gt 5 ] || fault "found only ${#options[@]} options in --help"
  for option in "${options[@]}"; do
    grep -qF -- "$option" <<<"$text" || fault "cartelle-cli.1 lacks $option"
  done
  # Each exit status of --help ("  130  interrotto ..." with its continued
  # lines), in the page's own section of them.
  mapfile -t statuses < <(sed -n "/^$exit_heading\$/,/^\$/p" <<<"$help" |
    awk '/^  [0-9]+ /{if (s) print s; s=$0; next} /^   /{s=s $0} END{if (s) print s}' |
    tr -s ' ' ' ' | sed 's/^ //; s/ $//')
  [ "${#statuses[@]}" -ge 4 ] || fault "--help names only ${#statuses[@]} exit statuses"
  section="$(sed -n "s/.* $exit_section \(.*\) $after_exit .*/\1/p" <<<"$text")"
  [ -n "$section" ] || fault "cartelle-cli.1 has no section $exit_section before $after_exit"
  for status in "${statuses[@]}"; do
    grep -qF -- "$status" <<<"$section" ||
      fault "the section $exit_section of cartelle-cli.1 lacks \"$status\""
  done
fi

if [ "${#faults[@]}" -gt 0 ]; then
  echo "${#faults[@]} fault(s) in the manual pages:" >&2
  printf '  - %s\n' "${faults[@]}" >&2
  exit 1
fi
echo "Manual pages of $* ($language) are complete."
