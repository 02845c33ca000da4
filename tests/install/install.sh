#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR below /usr, checks that every
# file is where the system looks for it (programs, man pages that render
# without warnings, the desktop entry and its icons, the docs and the demo),
# and plays the installed demo's walkthrough with the installed player.
# Usage: tests/install/install.sh BUILD_DIR WORK_DIR
set -uo pipefail
build=${1:?usage: install.sh BUILD_DIR WORK_DIR}
work=${2:?usage: install.sh BUILD_DIR WORK_DIR}
rm -rf "$work"
mkdir -p "$work"
root="$work/root"
fail() { echo "FAILED: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }

for file in bin/player bin/launcher bin/trn bin/loctable share/man/man6/player.6 share/man/man6/launcher.6 \
  share/man/man1/trn.1 share/man/man1/loctable.1 share/doc/kolvo/titles.md \
  share/applications/kolvo-player.desktop share/icons/hicolor/scalable/apps/kolvo-player.svg \
  share/icons/hicolor/48x48/apps/kolvo-player.png share/icons/hicolor/256x256/apps/kolvo-player.png \
  share/doc/kolvo/README.md share/doc/kolvo/LICENSE share/kolvo/demo/Start.ini; do
  [[ -e "$root/usr/$file" ]] || fail "nothing installed at /usr/$file"
done
echo "ok: every file is in place"

for program in player launcher trn loctable; do
  "$root/usr/bin/$program" --version | grep -q "^$program [0-9]" || fail "$program --version"
done
echo "ok: the installed programs run"

# The pages render without a warning from the formatter.
if command -v man >/dev/null; then
  for page in "$root"/usr/share/man/man*/*; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man -l $page warns: $warnings"
  done
  echo "ok: the man pages render without warnings"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/kolvo-player.desktop" || fail "the desktop entry does not validate"
  echo "ok: the desktop entry validates"
fi

# The installed player plays the installed demo through its walkthrough
# (given as the title's folder) to the end.
demo="$root/usr/share/kolvo/demo"
last=$(awk 'END { print $1 }' "$demo/walkthrough.txt")
mkdir -p "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" "$root/usr/bin/player" --headless --fixed-clock --frames $((last + 1000)) \
  --data-dir "$work/data" --input "$demo/walkthrough.txt" --screenshot "$work/last.png" "$demo" \
  >"$work/play.log" 2>&1
status=$?
[[ $status -eq 0 ]] || { cat "$work/play.log" >&2; fail "the installed player ended with $status"; }
[[ -s "$work/last.png" ]] || fail "no last frame was written"
[[ -f "$work/data/KOLVO Company/KOLVO Demo/UserData.ini" ]] || fail "the demo kept no settings"
echo "ok: the installed player played the installed demo to its end"
