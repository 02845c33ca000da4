#!/usr/bin/env bash
# Makes 1024 x 768 pictures with ffmpeg, times our decoders against SDL2_image
# and our JPEG decode against djpeg. Usage: bench/codecs/run.sh BENCH_BIN_DIR
set -euo pipefail
bin=${1:?usage: run.sh BENCH_BIN_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1024x768:rate=1" -frames:v 1 "$@"; }
ff -pix_fmt bgr24 "$work/picture-24.bmp"
ff -pix_fmt rgb24 "$work/picture-24.pcx"
ff -pix_fmt bgr24 -rle 0 "$work/picture-24.tga"
ff -pix_fmt yuvj420p -q:v 3 "$work/picture.jpg"

"$bin/bench_codec_decode" "$work"/picture-24.bmp "$work"/picture-24.pcx "$work"/picture-24.tga "$work"/picture.jpg

# JPEG against djpeg, each a process of its own, run interleaved. Start-up
# and the target differ between the two programs, so each is also timed
# without the work compared: ours reading the header and making the cleared
# target but not decoding, djpeg decoding an 8 x 8 picture.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=gray:size=8x8" -frames:v 1 -pix_fmt yuvj420p "$work/tiny.jpg"
here=$(dirname "$0")
for depth in 32 16; do
  "$here/time_processes.py" 300 \
    "$bin/bench_codec_decode_once $work/picture.jpg $depth" \
    "$bin/bench_codec_decode_once $work/picture.jpg $depth --create-only" \
    "djpeg -outfile /dev/null $work/picture.jpg" \
    "djpeg -outfile /dev/null $work/tiny.jpg" >"$work/jpeg-$depth.txt"
  python3 - "$work/jpeg-$depth.txt" "$depth" <<'PY'
import sys
rows = [[float(v) for v in line.split()] for line in open(sys.argv[1])]
for column, name in ((0, "wall"), (1, "processor")):
    ours, made, djpeg, tiny = (row[column] for row in rows)
    print(f"JPEG {sys.argv[2]}-bit, {name} time: ours {ours:.2f} ms (target made {made:.2f}),"
          f" djpeg {djpeg:.2f} ms (8 x 8: {tiny:.2f}); whole processes {ours / djpeg:.2f},"
          f" decoding alone {(ours - made) / (djpeg - tiny):.2f}")
PY
done
