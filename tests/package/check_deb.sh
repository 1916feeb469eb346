#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# check_deb.sh BUILD_DIR SCRATCH_DIR PROGRAM...
# Makes the package from BUILD_DIR with cpack, unpacks it under SCRATCH_DIR
# and checks it: each PROGRAM in usr/bin, runnable and with its manual page,
# each window's desktop entry and its icon, the dependencies, the changelog
# and the copyright, nothing packaged beyond what an installation needs, and
# no error or warning from lintian. Names every fault it finds, then fails.
set -uo pipefail
build_dir="$1"
scratch="$2"
shift 2
programs=("$@")

faults=()
fault() { faults+=("$*"); echo "FAULT: $*" >&2; }

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root"
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" \
    >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAULT: cpack -G DEB failed" >&2
  exit 1
fi
mapfile -t debs < <(find "$scratch/out" -maxdepth 1 -name '*.deb')
if [ "${#debs[@]}" -ne 1 ]; then
  echo "FAULT: expected one .deb in $scratch/out, found ${#debs[@]}" >&2
  exit 1
fi
deb="${debs[0]}"
echo "== dpkg-deb -I $(basename "$deb")"
dpkg-deb -I "$deb"
dpkg -x "$deb" "$scratch/root"
root="$scratch/root"

# Control fields.
[ "$(dpkg-deb -f "$deb" Package)" = cartelle-tombola ] ||
  fault "package name is '$(dpkg-deb -f "$deb" Package)', not cartelle-tombola"
for field in Version Architecture Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fault "control field $field is empty"
done

# The package names of a field such as Depends, alternatives included,
# without versions.
package_names() { tr ',|' '\n\n' <<<"$1" | sed 's/^ *//; s/[ (].*//'; }
depends="$(dpkg-deb -f "$deb" Depends)"
depends_names="$(package_names "$depends")"
require_dependency() {
  grep -Fxq "$1" <<<"$depends_names" ||
    fault "Depends lacks $1 ($2); Depends: $depends"
}
require_dependency libc6 "every program"
require_dependency libstdc++6 "every program"
require_dependency libqt6core6 "every program"
require_dependency libqt6gui6 "drawing pages"
require_dependency fonts-liberation2 "the cards' fonts"
require_dependency qt6-translations-l10n "Qt's Italian texts"

# Debian's hardening: hardening-check's every test but control-flow
# protection, which Debian 12 cannot mark on a program since its C library's
# start files (Scrt1.o, crti.o) carry no CET property; that the program's own
# code was built with -fcf-protection shows in its endbr64 instructions.
check_hardening() {
  local binary="$1" report
  if command -v hardening-check >/dev/null 2>&1; then
    echo "== hardening-check --nocfprotection ${binary#"$root/"}"
    report="$(hardening-check --nocfprotection "$binary" 2>&1)" ||
      fault "hardening-check ${binary#"$root/"}: $report"
    echo "$report"
  else
    echo "== hardening-check is not installed: not run (scripts/setup.sh installs devscripts)"
  fi
  # grep -c reads to the end: grep -q would stop objdump with SIGPIPE.
  [ "$(objdump -d "$binary" 2>/dev/null | grep -c endbr64)" -gt 0 ] ||
    fault "${binary#"$root/"} has no endbr64: not built with -fcf-protection"
}

for program in "${programs[@]}"; do
  binary="$root/usr/bin/$program"
  if [ ! -f "$binary" ]; then
    fault "missing usr/bin/$program (does target $program have an install rule to \${CMAKE_INSTALL_BINDIR}?)"
    continue
  fi
  [ -x "$binary" ] || fault "usr/bin/$program is not executable"
  if runpath="$(readelf -d "$binary" 2>/dev/null | grep -E '\((RUN)?PATH\)')"; then
    fault "usr/bin/$program has a RUNPATH, where a library planted beside it would be loaded: $runpath"
  fi
  check_hardening "$binary"
  if unresolved="$(ldd "$binary" 2>&1 | grep 'not found')"; then
    fault "usr/bin/$program links libraries that are not installed: $unresolved"
  fi
  # English in man1, Italian in it/man1.
  for pages in man1 it/man1; do
    gzip -t "$root/usr/share/man/$pages/$program.1.gz" 2>/dev/null ||
      fault "missing usr/share/man/$pages/$program.1.gz, or it is not gzipped"
  done
  zcat "$root/usr/share/man/man1/$program.1.gz" 2>/dev/null | grep -q '^\.SH NAME$' ||
    fault "usr/share/man/man1/$program.1.gz is not the English page"
  zcat "$root/usr/share/man/it/man1/$program.1.gz" 2>/dev/null | grep -q '^\.SH NOME$' ||
    fault "usr/share/man/it/man1/$program.1.gz is not the Italian page"
done

# Debian wants both, and lintian reads them.
doc="usr/share/doc/cartelle-tombola"
gzip -t "$root/$doc/changelog.gz" 2>/dev/null ||
  fault "missing $doc/changelog.gz, or it is not gzipped"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$root/$doc/copyright" 2>/dev/null ||
  fault "missing $doc/copyright, or it is not in the machine-readable format"

# The unpacked programs run: each answers --help and --version.
report="$(bash "$(dirname "$0")/check_text_options.sh" \
  "${programs[@]/#/$root/usr/bin/}" 2>&1)" ||
  fault "the packaged programs' --help and --version: $report"

# The windows' desktop integration.
require_dependency libqt6widgets6 "the window"
require_dependency libqt6printsupport6 "the print dialog"
require_dependency qt6-qpa-plugins "opening a window on X11 or Wayland"
require_dependency libqt6svg6 "the SVG icon"
require_dependency libqt6texttospeech6 "the board's voice"

# The voice's engine and Italian voice, which the board does without.
recommends="$(dpkg-deb -f "$deb" Recommends)"
for package in qt6-speech-speechd-plugin speech-dispatcher \
    speech-dispatcher-espeak-ng; do
  package_names "$recommends" | grep -Fxq "$package" ||
    fault "Recommends lacks $package (the board's voice); Recommends: $recommends"
done

# The smorfia the board shows and speaks, one line for each number.
smorfia="$root/usr/share/cartelle-tombola/smorfia.tsv"
[ "$(wc -l <"$smorfia" 2>/dev/null)" = 90 ] ||
  fault "missing usr/share/cartelle-tombola/smorfia.tsv, or it has not 90 lines"

# The layouts that cartelle-cli --layout finds beside its bin/.
for layout in classica serie-a4 a5 cartoncino letter; do
  [ -f "$root/usr/share/cartelle-tombola/impaginazioni/$layout.impaginazione" ] ||
    fault "missing usr/share/cartelle-tombola/impaginazioni/$layout.impaginazione"
done

# The desktop entry that starts PROGRAM, valid, and the icon it names.
check_desktop_entry() {
  local program="$1" desktop="" entry icon found report
  while IFS= read -r entry; do
    if grep -Eq "^Exec=(/usr/bin/)?$program( |\$)" "$entry"; then
      desktop="$entry"
    fi
  done < <(find "$root/usr/share/applications" -name '*.desktop' 2>/dev/null)
  if [ -z "$desktop" ]; then
    fault "missing the desktop entry: no usr/share/applications/*.desktop with Exec=$program"
    return
  fi
  echo "== ${desktop#"$root/"}"
  cat "$desktop"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    report="$(desktop-file-validate "$desktop" 2>&1)" ||
      fault "desktop-file-validate ${desktop#"$root/"}: $report"
  fi
  icon="$(sed -n 's/^Icon=//p' "$desktop" | head -n 1)"
  if [ -z "$icon" ]; then
    fault "${desktop#"$root/"} names no Icon"
  elif [[ "$icon" == /* ]]; then
    [ -f "$root$icon" ] || fault "missing the icon ${icon#/} that the desktop entry names"
  else
    found="$(find "$root/usr/share/icons" "$root/usr/share/pixmaps" \
      \( -name "$icon.svg" -o -name "$icon.png" -o -name "$icon.xpm" \) \
      2>/dev/null | head -n 1)"
    if [ -z "$found" ]; then
      fault "missing the icon '$icon' (usr/share/icons/hicolor/<size>/apps/$icon.svg or .png) that the desktop entry names"
    else
      echo "== icon: ${found#"$root/"}"
    fi
  fi
}
check_desktop_entry cartelle-tombola

# The bash completion, where bash-completion looks for it, completing the
# packaged command.
completion="$root/usr/share/bash-completion/completions/cartelle-cli"
if [ ! -f "$completion" ]; then
  fault "missing usr/share/bash-completion/completions/cartelle-cli"
else
  report="$(bash "$(dirname "$0")/check_completion.sh" \
    "$root/usr/bin/cartelle-cli" "$completion" 2>&1)"
  case $? in
    0 | 77) echo "== $report" ;;
    *) fault "the packaged bash completion: $report" ;;
  esac
fi

# The caller's board: a window of its own, with an action that opens it
# straight into the preparation of the night's cards.
check_desktop_entry cartelle-tabellone
# "Apri con" offers the board for a register, and for no other CSV file: the
# registers' own MIME type, a text/csv that begins with their header.
grep -qx 'MimeType=text/x-cartelle-registro;' \
  "$root/usr/share/applications/cartelle-tabellone.desktop" ||
  fault "the board's desktop entry claims other than MimeType=text/x-cartelle-registro;"
mime_package="$root/usr/share/mime/packages/cartelle-tombola.xml"
if [ ! -f "$mime_package" ]; then
  fault "missing usr/share/mime/packages/cartelle-tombola.xml, the registers' MIME type"
else
  grep -q '<mime-type type="text/x-cartelle-registro">' "$mime_package" ||
    fault "usr/share/mime/packages/cartelle-tombola.xml defines no text/x-cartelle-registro"
  grep -q '<sub-class-of type="text/csv"/>' "$mime_package" ||
    fault "text/x-cartelle-registro is no subclass of text/csv"
fi

# What software centres show: each window's AppStream metadata, valid to the
# last pedantic hint, and a catalogue composed from the package that lists
# both windows and has no hint about them.
if command -v appstreamcli >/dev/null 2>&1; then
  mapfile -t metainfo < <(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | sort)
  [ "${#metainfo[@]}" -eq 2 ] ||
    fault "usr/share/metainfo holds ${#metainfo[@]} metainfo files, not one for each window"
  for file in "${metainfo[@]}"; do
    echo "== appstreamcli validate --pedantic ${file#"$root/"}"
    report="$(appstreamcli validate --pedantic --no-net "$file" 2>&1)" ||
      fault "appstreamcli validate --pedantic ${file#"$root/"}: $report"
    echo "$report"
  done
  if [ -x /usr/libexec/appstreamcli-compose ]; then
    compose="$scratch/compose"
    if report="$(appstreamcli compose --no-net --origin=cartelle-tombola \
        --result-root="$compose/out" --hints-dir="$compose/hints" "$root" 2>&1)"; then
      components="$(zcat "$compose"/out/usr/share/swcatalog/xml/*.xml.gz 2>/dev/null |
        grep -c '<component type="desktop-application">')"
      echo "== appstreamcli compose: $components components"
      [ "$components" -eq 2 ] ||
        fault "appstreamcli compose finds $components desktop applications in the package, not 2"
      grep -qx '  Hints: \[\]' "$compose"/hints/*.hints.yaml ||
        fault "appstreamcli compose has hints: $(sed -n '/^- Unit:/,$p' "$compose"/hints/*.hints.yaml)"
    else
      fault "appstreamcli compose failed: $report"
    fi
  else
    echo "== appstream-compose is not installed: compose not run (scripts/setup.sh installs it)"
  fi
else
  echo "== appstreamcli is not installed: metadata not checked (scripts/setup.sh installs it)"
fi
board_entry="$root/usr/share/applications/cartelle-tabellone.desktop"
action="$(sed -n 's/^Actions=\([^;]*\);.*/\1/p' "$board_entry" 2>/dev/null)"
if [ -z "$action" ] ||
  ! sed -n "/^\[Desktop Action $action\]/,/^\[/p" "$board_entry" |
  grep -qx 'Exec=cartelle-tabellone --prepara'; then
  fault "cartelle-tabellone.desktop has no action that runs cartelle-tabellone --prepara"
fi

# Anything else in the package is a stray install rule (a header, a static
# library, a test).
while IFS= read -r file; do
  case "${file#"$root/"}" in
    usr/bin/*|usr/share/applications/*|usr/share/icons/*|usr/share/pixmaps/*|\
    usr/share/metainfo/*|usr/share/doc/*|usr/share/man/*|usr/share/locale/*|\
    usr/share/mime/packages/*|\
    usr/share/cartelle-tombola/*|usr/share/bash-completion/completions/*) ;;
    *) fault "unexpected file in the package: ${file#"$root/"}" ;;
  esac
done < <(find "$root" -type f)

# On this machine, would dpkg accept it (every dependency known and met)?
if [ "$(id -u)" -eq 0 ]; then
  if ! report="$(dpkg --dry-run -i "$deb" 2>&1)"; then
    fault "dpkg --dry-run -i refuses the package: $report"
  fi
fi

# Any lintian error or warning fails; its informational tags are shown.
if command -v lintian >/dev/null 2>&1; then
  echo "== $(lintian --version)"
  lintian_options=(--display-info --fail-on error,warning)
  # As root, lintian stops with a warning unless told that root may run it.
  [ "$(id -u)" -ne 0 ] || lintian_options+=(--allow-root)
  report="$(lintian "${lintian_options[@]}" "$deb" 2>&1)" ||
    fault "lintian reports errors or warnings: $report"
  echo "${report:-lintian: no tags}"
else
  echo "== lintian is not installed: not run (scripts/setup.sh installs it)"
fi

echo "== contents"
(cd "$root" && find . -type f | sort)
if [ "${#faults[@]}" -gt 0 ]; then
  echo "${#faults[@]} fault(s) in $(basename "$deb"):" >&2
  printf '  - %s\n' "${faults[@]}" >&2
  exit 1
fi
echo "Package $(basename "$deb") is complete."
