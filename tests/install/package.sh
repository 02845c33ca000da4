#!/usr/bin/env bash
# Installs a package made by `make package` with dpkg, checks that the
# programs run from the system's folders, removes it again and checks that
# nothing it installed is left. Needs root; changes the system it runs on, so
# `make test` does not run it (run it on a machine of no importance).
# Usage: tests/install/package.sh PACKAGE.deb
set -uo pipefail
package=${1:?usage: package.sh PACKAGE.deb}
fail() { echo "FAILED: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || fail "needs root"
name=$(dpkg-deb -f "$package" Package)
echo "package $name $(dpkg-deb -f "$package" Version): Depends: $(dpkg-deb -f "$package" Depends)"
[[ -n "$(dpkg-deb -f "$package" Depends)" ]] || fail "the package declares no dependencies"

dpkg -i "$package" || fail "dpkg -i"
mapfile -t files < <(dpkg -L "$name" | while read -r path; do [[ -f "$path" || -L "$path" ]] && echo "$path"; done)
echo "installed ${#files[@]} files"
for program in player launcher trn loctable; do
  [[ "$(command -v "$program")" == /usr/bin/$program ]] || fail "$program is not on PATH in /usr/bin"
  "$program" --version | grep -q "^$program " || fail "$program --version"
done
man -w player >/dev/null 2>&1 || [[ ! -x /usr/bin/man ]] || fail "man does not find player(6)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
player --headless --fixed-clock --frames 300 --data-dir "$work" /usr/share/kolvo/demo || fail "the installed demo does not play"

dpkg -r "$name" || fail "dpkg -r"
left=()
for path in "${files[@]}"; do [[ -e "$path" || -L "$path" ]] && left+=("$path"); done
[[ ${#left[@]} -eq 0 ]] || fail "left behind: ${left[*]}"
for folder in /usr/share/kolvo /usr/share/doc/kolvo; do [[ ! -e "$folder" ]] || fail "left behind: $folder"; done
dpkg -s "$name" >/dev/null 2>&1 && fail "dpkg still knows $name"
echo "ok: $name installed, ran and was removed without a trace"
