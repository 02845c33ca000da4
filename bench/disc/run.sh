#!/usr/bin/env bash
# Opening a title from a 650 MB disc image and showing its first frame,
# against the same title in a folder: the demo title, with a 640 MB file
# beside it so the image is as large as a full CD. Needs hyperfine and
# xorriso (make bench-deps, make deps).
# Usage: bench/disc/run.sh [BUILD_DIR] (default build/bench; the release
# player of build/release/bin is used when the bench build has none).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build/bench}" && pwd)
player=$build/bin/player
[[ -x "$player" ]] || player=$root/build/release/bin/player
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvo-bench-disc.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/title" "$work/run" "$work/data"
cp -r "$root/examples/demo/." "$work/title/"
# A full CD's worth of data the first frame never reads.
head -c $((640 * 1024 * 1024)) /dev/urandom >"$work/title/Padding.bin"
xorriso -as mkisofs -quiet -J -R -V KOLVO_DEMO -o "$work/title.iso" "$work/title"
ls -l "$work/title.iso"
export XDG_RUNTIME_DIR=$work/run
options="--headless --fixed-clock --frames 1 --data-dir $work/data"

echo "== first frame: the title from its disc image against the same title in a folder"
hyperfine --warmup 2 --runs 15 --export-json "$work/first-frame.json" \
  "$player $options $work/title.iso" "$player $options $work/title"
python3 -c "import json; r=json.load(open('$work/first-frame.json'))['results']; print('image against folder (goal <= 1.2): %.2f (%.3f s against %.3f s)' % (r[0]['mean']/r[1]['mean'], r[0]['mean'], r[1]['mean']))"
