#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# check_mime.sh BUILD_DIR SCRATCH_DIR
# Installs the build under SCRATCH_DIR/usr, as the package would, registers
# its MIME types and desktop entries there, and asks xdg-mime as a GNOME
# desktop asks GIO: a register that cartelle-cli writes is a register, and
# opens in the board; another CSV file stays text/csv, and the board is not
# its program. Names every fault it finds, then fails.
set -uo pipefail
build_dir="$1"
scratch="$2"

for tool in xdg-mime gio update-mime-database update-desktop-database; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "Skipped: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

faults=()
fault() { faults+=("$*"); echo "FAULT: $*" >&2; }

rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/config" "$scratch/files"
if ! cmake --install "$build_dir" --prefix "$scratch/usr" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  echo "FAULT: cmake --install failed" >&2
  exit 1
fi
share="$scratch/usr/share"
[ -f "$share/mime/packages/cartelle-tombola.xml" ] ||
  fault "cmake --install puts no share/mime/packages/cartelle-tombola.xml"
export XDG_DATA_HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_DIRS="$share:/usr/share" XDG_CURRENT_DESKTOP=GNOME
update-mime-database "$share/mime" || fault "update-mime-database refuses the MIME types"
update-desktop-database "$share/applications" ||
  fault "update-desktop-database refuses the desktop entries"


register="$scratch/files/registro.csv"
"$scratch/usr/bin/cartelle-cli" --cards 2 --register "$register" \
  --output "$scratch/files/cartelle.pdf" || fault "cartelle-cli writes no register"
printf 'cartella;serie;riga1;riga2;riga3\r\n' >"$scratch/files/punto-e-virgola.csv"
printf 'nome,cognome,telefono\r\nAnna,Rossi,123\r\n' >"$scratch/files/rubrica.csv"
# The board is the program for registers, and for them alone.
for case in "registro.csv text/x-cartelle-registro cartelle-tabellone.desktop" \
    "punto-e-virgola.csv text/x-cartelle-registro cartelle-tabellone.desktop" \
    "rubrica.csv text/csv -"; do
  read -r name want_type want_default <<<"$case"
  type="$(xdg-mime query filetype "$scratch/files/$name" 2>&1)"
  default="$(xdg-mime query default "$type" 2>&1)"
  echo "== $name: $type, opened by '${default}'"
  [ "$type" = "$want_type" ] || fault "$name is '$type', not $want_type"
  if [ "$want_default" = - ]; then
    [ "$default" != cartelle-tabellone.desktop ] ||
      fault "$name ($type) opens in the board"
  else
    [ "$default" = "$want_default" ] ||
      fault "$name ($type) opens in '$default', not $want_default"
  fi
done

if [ "${#faults[@]}" -gt 0 ]; then
  echo "${#faults[@]} fault(s)" >&2
  exit 1
fi
echo "registers open in the board, other CSV files do not"
