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

for depth in 32 16; do
  hyperfine -N --warmup 20 --runs 200 --export-json "$work/jpeg-$depth.json" \
    "$bin/bench_codec_decode_once $work/picture.jpg $depth" \
    "djpeg -outfile /dev/null $work/picture.jpg" | grep -E 'Time|±|faster|djpeg|bench' || true
done
