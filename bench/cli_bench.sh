#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# Times cartelle-cli writing 10,000 cards to a PDF file in one run against
# the bare QPdfWriter loop that paints the same shapes (target: at most 0.25
# times its wall time) and against the plain writer's floor, the same pages
# written by hand (target: at most 2 times); then 1,000,000 cards (target:
# at most 12 s) and the peak memory against 10,000's (target: within 4 MiB).
# Then times 60,000 cards on every built-in layout against the classic one
# (target: no more than 10 % more per card) and with a logo (target: under
# 5 % more), and the peak memory with a logo. Run on purpose, after a build:
#
#   bench/cli_bench.sh            # BUILD_DIR defaults to build/
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
CLI="$BUILD_DIR/src/cli/cartelle-cli"
BARE="$BUILD_DIR/bench/bare_pdf_loop"
FLOOR="$BUILD_DIR/bench/plain_pdf_floor"
RUNS="${RUNS:-5}"
for program in "$CLI" "$BARE" "$FLOOR" /usr/bin/time; do
  [ -x "$program" ] || { echo "Manca $program: prima compilare (scripts/test)." >&2; exit 1; }
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK"

# Prints "<seconds> <peak KB>" for one run of the command given.
measure() {
  /usr/bin/time -f '%e %M' -o "$WORK/time" "$@" >/dev/null
  cat "$WORK/time"
}

# The median wall time of $RUNS runs of the command given.
median_seconds() {
  local run
  for run in $(seq "$RUNS"); do measure "$@" | cut -d' ' -f1; done |
    sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

cli_seconds=$(median_seconds "$CLI" --cards 10000 --output "$WORK/cli.pdf")
bare_seconds=$(median_seconds "$BARE" 10000 "$WORK/bare.pdf")
floor_seconds=$(median_seconds "$FLOOR" 10000 "$WORK/floor.pdf")
ratio=$(awk -v a="$cli_seconds" -v b="$bare_seconds" 'BEGIN { printf "%.2f", a / b }')
floor_ratio=$(awk -v a="$cli_seconds" -v b="$floor_seconds" 'BEGIN { printf "%.2f", a / b }')
echo "10000 cartelle: cartelle-cli ${cli_seconds} s, ciclo QPdfWriter nudo ${bare_seconds} s, rapporto ${ratio} (obiettivo <= 0.25; mediana di $RUNS)"
echo "10000 cartelle: scrittura semplice delle stesse pagine ${floor_seconds} s, rapporto ${floor_ratio} (obiettivo <= 2)"

read -r small_seconds small_kb < <(measure "$CLI" --cards 10000 --output "$WORK/cli.pdf")
read -r big_seconds big_kb < <(measure "$CLI" --cards 1000000 --output "$WORK/cli.pdf")
rm -f "$WORK/cli.pdf"
echo "1000000 cartelle: ${big_seconds} s (obiettivo <= 12 s)"
echo "memoria di picco: 10000 cartelle ${small_kb} KB, 1000000 cartelle ${big_kb} KB, $(((big_kb - small_kb) / 1024)) MiB in più (${small_seconds} s a 10000; obiettivo <= 4 MiB in più)"

# The median processor time (user and system) of $RUNS runs of the command
# given: steadier than wall time on a machine that is busy with other work.
median_cpu_seconds() {
  local run
  for run in $(seq "$RUNS"); do
    /usr/bin/time -f '%U %S' -o "$WORK/time" "$@" >/dev/null
    awk '{ print $1 + $2 }' "$WORK/time"
  done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

# Every layout, and the logo, against the classic layout: numbered serie, as
# a night prints them, so that every run takes the same path.
layout_seconds() {
  median_cpu_seconds "$CLI" --series 10000 --numbered --header "Tombolata" \
    --cut-lines --output "$WORK/layout.pdf" "$@"
}
classic=$(layout_seconds --layout classica)
echo "60000 cartelle in serie, classica: ${classic} s di processore (mediana di $RUNS)"
for layout in serie-a4 a5 cartoncino letter; do
  seconds=$(layout_seconds --layout "$layout")
  more=$(awk -v a="$seconds" -v b="$classic" 'BEGIN { printf "%+.1f", 100 * (a / b - 1) }')
  echo "60000 cartelle in serie, $layout: ${seconds} s, ${more} % per cartella (obiettivo <= +10 %)"
done
logo="$ROOT/data/cartelle-tombola.svg"
seconds=$(layout_seconds --layout classica --logo "$logo")
more=$(awk -v a="$seconds" -v b="$classic" 'BEGIN { printf "%+.1f", 100 * (a / b - 1) }')
echo "60000 cartelle in serie con il logo: ${seconds} s, ${more} % per cartella (obiettivo < +5 %)"
for series in 100 5000; do
  kb=$(measure "$CLI" --series "$series" --logo "$logo" --output "$WORK/logo.pdf" | cut -d' ' -f2)
  echo "$((series * 6)) cartelle con il logo: memoria di picco $((kb / 1024)) MB ($kb KB; piatta)"
done
