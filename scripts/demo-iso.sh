#!/usr/bin/env bash
# Makes the demo title's disc images: an ISO 9660 image with Joliet and Rock
# Ridge names, and the same image as a .cue sheet with its raw mode-1 .bin
# track. The disc holds Launcher/, Start.ini, data.trn (the data folder
# packed) and "ident", the file by which a start script elsewhere finds the
# disc; its volume identifier is KOLVO_DEMO.
# Usage: scripts/demo-iso.sh BIN_DIR DEMO_DIR [OUT_DIR [LAUNCHER_INI]]
# LAUNCHER_INI, when given, goes on the disc in place of the demo's own.
set -euo pipefail

bin=${1:?usage: scripts/demo-iso.sh BIN_DIR DEMO_DIR [OUT_DIR]}
demo=${2:?usage: scripts/demo-iso.sh BIN_DIR DEMO_DIR [OUT_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${3:-$root/build/demo-iso}
settings=${4:-}
label=KOLVO_DEMO

for tool in trn isocue; do
  if [[ ! -x "$bin/$tool" ]]; then
    echo "demo-iso: $bin/$tool is not built (run 'make')" >&2
    exit 1
  fi
done
if ! command -v xorriso >/dev/null 2>&1; then
  echo "demo-iso: xorriso is missing (run 'make deps')" >&2
  exit 1
fi

disc="$out/disc"
rm -rf "$disc"
mkdir -p "$disc"
cp -r "$demo/Launcher" "$disc/Launcher"
rm -f "$disc/Launcher/make-tables.py"
[[ -z "$settings" ]] || cp "$settings" "$disc/Launcher/Launcher.ini"
cp "$demo/Start.ini" "$disc/"
printf '%s\r\n' "KOLVO DEMO DISC 1" > "$disc/ident"
"$bin/trn" create "$disc/data.trn" "$demo/data" >/dev/null
# Fixed times and order, so the same demo gives the same image.
find "$disc" -exec touch -h -d '2001-01-01 00:00:00 UTC' {} +
if ! xorriso -as mkisofs -quiet -J -R -V "$label" -o "$out/KOLVO_DEMO.iso" "$disc" 2>"$out/xorriso.log"; then
  cat "$out/xorriso.log" >&2
  exit 1
fi
rm -f "$out/xorriso.log"
"$bin/isocue" "$out/KOLVO_DEMO.iso" "$out/KOLVO_DEMO.cue"
rm -rf "$disc"
echo "$out/KOLVO_DEMO.iso"
echo "$out/KOLVO_DEMO.cue"
