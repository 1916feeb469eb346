#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# Times the board's first paint under a private X server, with "Voce" saved
# on and a speech server that never answers or none (target: within 1 s of
# its start), and with "Voce" off and no register (target: within 0.5 s),
# while 30 presses of Return 0.3 s apart make 30 draws. Run on purpose, on an
# idle machine, after a build:
#
#   bench/board_start.sh          # BUILD_DIR defaults to build/
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
exec /usr/bin/python3 "$ROOT/tests/tabellone/board_start_under_x.py" \
  "$BUILD_DIR/src/tabellone/cartelle-tabellone" "$BUILD_DIR/board_start_bench" \
  --strict
