#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# prepare_night.sh PROGRAM PDF_REGISTER_OF SCRATCH_DIR
# Starts the real cartelle-tabellone --prepara under a private X server with
# a window manager and a session bus, and lets prepare_night.py drive the
# dialog "Cartelle della serata" through the accessibility bus, as a screen
# reader would. Exits 77 (skipped) where Xvfb, xprop, openbox,
# dbus-run-session or pyatspi is missing.
set -uo pipefail
program="$1"
register_of="$2"
scratch="$3"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb xprop openbox dbus-run-session; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done
# The system's python, where python3-pyatspi lives.
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: /usr/bin/python3 has no pyatspi (python3-pyatspi)"
  exit 77
fi

rm -rf "$scratch"
mkdir -p "$scratch/home/Documents"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

source "$here/../support/private_x_server.sh"
if ! start_private_x_server 1920x1080x24 "$scratch/xvfb.log"; then
  echo "FAULT: Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2
  exit 1
fi
openbox >"$scratch/openbox.log" 2>&1 &
wm_pid=$!

# A child, not an exec: the X server and the window manager end with the
# test.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
dbus-run-session -- /usr/bin/python3 "$here/prepare_night.py" \
  "$program" "$register_of" "$scratch"
