#!/usr/bin/env bash
# Makes the packed form of the demo title: Start.ini next to data.trn, the
# archive of the data folder (a folder holding data.trn reads as if it held
# the data folder).
# Usage: scripts/demo-archive.sh BIN_DIR DEMO_DIR
set -euo pipefail

bin=${1:?usage: scripts/demo-archive.sh BIN_DIR DEMO_DIR}
demo=${2:?usage: scripts/demo-archive.sh BIN_DIR DEMO_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
trn="$bin/trn"
out="$root/build/demo-archive"

if [[ ! -x "$trn" ]]; then
  echo "demo-archive: $trn is not built (run 'make')" >&2
  exit 1
fi

rm -rf "$out"
mkdir -p "$out"
cp "$demo/Start.ini" "$out/"
"$trn" create "$out/data.trn" "$demo/data"
echo "$out"
