#!/usr/bin/env bash
# Makes data/Clip.mov, the tutorial title's movie (committed), as the
# tutorial in docs/titles.md says, with ffmpeg's bit-exact output.
set -euo pipefail
cd "$(dirname "$0")"
command -v ffmpeg >/dev/null || { echo "make-clip: needs ffmpeg (apt-get install ffmpeg)" >&2; exit 1; }
ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10:duration=1 -c:v cinepak -pix_fmt rgb24 \
  -fflags +bitexact -flags +bitexact -map_metadata -1 -f mov data/Clip.mov
