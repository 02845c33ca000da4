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

# JPEG against djpeg, each a process of its own. Start-up and the target
# differ between the two programs, so each is also timed without the work
# compared: ours reading the header and making the cleared target but not
# decoding, djpeg decoding an 8 x 8 picture.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=gray:size=8x8" -frames:v 1 -pix_fmt yuvj420p "$work/tiny.jpg"
for depth in 32 16; do
  hyperfine -N --warmup 20 --runs 300 --export-json "$work/jpeg-$depth.json" \
    "$bin/bench_codec_decode_once $work/picture.jpg $depth" \
    "$bin/bench_codec_decode_once $work/picture.jpg $depth --create-only" \
    "djpeg -outfile /dev/null $work/picture.jpg" \
    "djpeg -outfile /dev/null $work/tiny.jpg" >/dev/null
  python3 - "$work/jpeg-$depth.json" "$depth" <<'PY'
import json, sys
runs = [r["median"] * 1e3 for r in json.load(open(sys.argv[1]))["results"]]
ours, made, djpeg, tiny = runs
print(f"JPEG {sys.argv[2]}-bit: ours {ours:.2f} ms (target made {made:.2f}), djpeg {djpeg:.2f} ms (8 x 8: {tiny:.2f});"
      f" whole processes {ours / djpeg:.2f}, decoding alone {(ours - made) / (djpeg - tiny):.2f}")
PY
done
