#!/usr/bin/env bash
# Regenerates the demo title's pictures, movies, sounds, text tables and
# walkthrough from the sources in scripts/make-demo-assets.py.
# Usage: scripts/make-demo-assets.sh [--check] [other options of the .py]
# Needs: python3, ffmpeg (with drawtext), cjpeg (Debian libjpeg-turbo-progs),
# the DejaVu fonts (fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for tool in python3 ffmpeg ffprobe cjpeg; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ]] || missing+=("fonts-dejavu-core")
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "make-demo-assets: missing ${missing[*]}; try: scripts/deps.sh libjpeg-turbo-progs" >&2
  exit 1
fi
exec python3 scripts/make-demo-assets.py --demo examples/demo "$@"
