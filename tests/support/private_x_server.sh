# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# Sourced by the tests that run a window under a private X server.
#
# start_private_x_server SIZE LOG starts Xvfb with one screen of SIZE (such
# as 1920x1080x24), sets DISPLAY and xvfb_pid, and returns once the server
# answers; it returns 1 if no server started. The display is the test's own
# pick, far above the low numbers that servers started with -displayfd scan:
# a scan that races another server's start can remove that server's lock,
# and a third server then takes its socket. A display that is taken makes
# Xvfb end, and another is tried. The caller ends the server (xvfb_pid).
#
# The server never resets (-noreset): by default it resets whenever its last
# client leaves, and a window that starts in that moment, after a probe or a
# killed program, finds no display.
start_private_x_server() {
  local size="$1" log="$2" attempt number
  for attempt in $(seq 10); do
    number=$((1000 + ($$ * 7 + attempt * 131) % 30000))
    export DISPLAY=":$number"
    Xvfb "$DISPLAY" -screen 0 "$size" -nolisten tcp -noreset >"$log" 2>&1 &
    xvfb_pid=$!
    # A busy machine may take seconds to start a server: its answer is
    # waited for, not a fixed time, and it must be this server's, whose
    # number is in the display's lock file.
    for _ in $(seq 300); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [ "$(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null)" = "$xvfb_pid" ] &&
        xprop -root >/dev/null 2>&1; then
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}
