#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# kill_and_resume.sh PROGRAM SCRATCH_DIR
# Starts the real cartelle-tabellone under a private X server, draws with the
# keyboard as a host would, kills it with SIGKILL, once at rest and once in
# the middle of a burst of draws, starts it again and checks that it carries
# on from the same draws. Exits 77 (skipped) without Xvfb or xdotool.
set -uo pipefail
program="$1"
scratch="$2"

for tool in Xvfb xdotool python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

rm -rf "$scratch"
mkdir -p "$scratch/home"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
saved="$XDG_DATA_HOME/cartelle-tombola/partita.json"

xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "FAULT: $*" >&2
  [ -f "$scratch/app.log" ] && sed 's/^/  app: /' "$scratch/app.log" >&2
  exit 1
}

# Xvfb on a display of the test's own pick, far above the low numbers that
# servers started with -displayfd scan: a scan that races another server's
# start can remove that server's lock, and a third server then takes its
# socket. A display that is taken makes Xvfb end, and another is tried.
start_x_server() {
  export DISPLAY=":$1"
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
for attempt in $(seq 10); do
  start_x_server $((1000 + ($$ * 7 + attempt * 131) % 30000)) && break
  [ "$attempt" = 10 ] && fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
done

cat >"$scratch/cartelle.csv" <<'CSV'
cartella,serie,riga1,riga2,riga3
1,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90
2,,1 22 46 61 82,15 34 48 73 89,8 18 37 58 80
CSV

# The draws in the saved game, one line, blank-separated; "" when none.
drawn() {
  python3 - "$saved" <<'PY'
import json, sys
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        game = json.load(f)
except FileNotFoundError:
    sys.exit(0)
print(" ".join(str(n) for n in game["estratti"]))
PY
}

start() {
  "$program" "$@" >>"$scratch/app.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 100); do
    window="$(xdotool search --name '^Tabellone Tombola$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled 'Tabellone Tombola' appeared"
  # Under load the window may not be viewable yet when it is found.
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$window" 2>/dev/null && break
    sleep 0.2
  done
  [ "$(xdotool getwindowfocus)" = "$window" ] || fail "cannot focus the window"
  sleep 0.5
}

# Waits until the saved game holds `count` draws.
wait_for_draws() {
  local count="$1" line=""
  for _ in $(seq 100); do
    line="$(drawn)"
    [ "$(wc -w <<<"$line")" -eq "$count" ] && return 0
    sleep 0.1
  done
  fail "expected $count draws in $saved, found: '$line'"
}

kill_app() {
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# A game with the register, seven draws from the keyboard, killed at rest.
start "$scratch/cartelle.csv"
for _ in $(seq 7); do
  xdotool key Return
  sleep 0.1
done
wait_for_draws 7
before="$(drawn)"
kill_app

# Started again without arguments it resumes the same draws with the
# register, and the next draw continues them.
start
xdotool key space
wait_for_draws 8
after="$(drawn)"
[ "${after% *}" = "$before" ] ||
  fail "after the restart the draws are '$after', not '$before' and one more"
python3 - "$saved" "$scratch/cartelle.csv" <<'PY' || fail "the register was not resumed"
import json, sys
game = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(0 if game["registro"] == sys.argv[2] else 1)
PY

# Killed in the middle of a burst of draws: the file reads back whole, holds
# at least the draws before the burst, and the game goes on from it.
xdotool key --delay 10 $(printf 'Return %.0s' $(seq 60)) &
burst=$!
sleep 0.3
kill_app
wait "$burst" 2>/dev/null
mid="$(drawn)" || fail "the saved game does not read back after SIGKILL"
[ "$(wc -w <<<"$mid")" -ge 8 ] || fail "draws were lost: '$mid'"
[[ "$mid" == "$after"* ]] || fail "the draws changed: '$mid' after '$after'"
# A kill inside a save may leave that save's hidden temporary file, and the
# game's lock file stays; never a second partita.json nor a file under
# another name.
if ls -A "$XDG_DATA_HOME/cartelle-tombola" |
    grep -Ev '^(partita\.json|partita\.json\.lock|\.partita\.json\.[A-Za-z0-9]{6})$'; then
  fail "unexpected files beside partita.json"
fi
start
count="$(wc -w <<<"$mid")"
xdotool key KP_Enter
wait_for_draws $((count + 1))
final="$(drawn)"
[ "${final% *}" = "$mid" ] || fail "resumed '$final', expected '$mid' and one more"
echo "Resumed $count draws after SIGKILL; the game went on to $((count + 1))."
