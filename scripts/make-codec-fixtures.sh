#!/usr/bin/env bash
# Makes the image files the codec tests decode, with tools independent of our
# codecs, and next to each one the reference decode (raw RGBA, top row first)
# that the tests compare with. Needs ffmpeg; the grey and progressive JPEG
# files also need cjpeg and jpegtran (libjpeg-turbo-progs).
# Usage: scripts/make-codec-fixtures.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-tests/codecs/fixtures}
mkdir -p "$out"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
# A small test card with an odd width, so that row padding shows.
card=(-f lavfi -i "testsrc=size=13x7:rate=1" -frames:v 1)
# The same card with an alpha ramp across it.
alpha=(-vf "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='X*19+Y*3'")
# A larger, smooth picture for the lossy format: decoders may differ in their
# inverse transforms and chroma upsampling, and on sharp edges they differ by
# much more than rounding.
photo=(-f lavfi -i "gradients=size=48x32:rate=1:seed=3" -frames:v 1 -vf "gblur=sigma=5")

reference() { ff -i "$out/$1" -f rawvideo -pix_fmt rgba "$out/$1.rgba"; }
# The JPEG references use the integer inverse transform and bilinear chroma,
# which is what the JPEG library does by default.
jpeg_reference() {
  ff -idct int -i "$out/$1" -sws_flags bilinear+accurate_rnd+full_chroma_int -f rawvideo -pix_fmt rgba "$out/$1.rgba"
}

# BMP: 1-bit, 8-bit palette and grey, 16-bit 5-5-5, 24-bit, 32-bit with alpha.
ff "${card[@]}" -pix_fmt monob "$out/card-1.bmp"
ff "${card[@]}" -pix_fmt pal8 "$out/card-8.bmp"
ff "${card[@]}" -pix_fmt gray "$out/card-grey.bmp"
ff "${card[@]}" -pix_fmt rgb555le "$out/card-555.bmp"
ff "${card[@]}" -pix_fmt bgr24 "$out/card-24.bmp"
ff "${card[@]}" "${alpha[@]}" -pix_fmt bgra "$out/card-32.bmp"
# 5-6-5 bit fields after a 40-byte header, which this reader refuses.
ff "${card[@]}" -pix_fmt rgb565le "$out/refused-565.bmp"

# PCX (run-length encoded): 1-bit, 8-bit palette and grey, 24-bit planes.
ff "${card[@]}" -pix_fmt monob "$out/card-1.pcx"
# 17 pixels take three bytes a row, which the file pads to an even four.
ff -f lavfi -i "testsrc=size=17x7:rate=1" -frames:v 1 -pix_fmt monob "$out/card-1-padded.pcx"
ff "${card[@]}" -pix_fmt pal8 "$out/card-8.pcx"
ff "${card[@]}" -pix_fmt gray "$out/card-grey.pcx"
ff "${card[@]}" -pix_fmt rgb24 "$out/card-24.pcx"

# TGA, uncompressed: 24-bit and 32-bit with alpha, stored top row first with
# the descriptor saying so; the player reads every TGA bottom row first.
ff "${card[@]}" -pix_fmt bgr24 -rle 0 "$out/card-24.tga"
ff "${card[@]}" "${alpha[@]}" -pix_fmt bgra -rle 0 "$out/card-32.tga"
# The same card stored bottom row first: the writer only stores top row first,
# so the rows are flipped and the descriptor's top-first bit cleared. The tool
# reads it back upright.
ff "${card[@]}" -vf vflip -pix_fmt bgr24 -rle 0 "$out/card-24-bottom-up.tga"
printf '\x00' | dd of="$out/card-24-bottom-up.tga" bs=1 seek=17 conv=notrunc status=none
# Run-length encoded, which this reader refuses.
ff "${card[@]}" -pix_fmt bgr24 -rle 1 "$out/refused-rle.tga"

# JPEG: baseline with full and with quarter chroma, grey, progressive.
ff "${photo[@]}" -pix_fmt yuvj444p -q:v 2 "$out/photo-444.jpg"
ff "${photo[@]}" -pix_fmt yuvj420p -q:v 2 "$out/photo-420.jpg"
ff "${photo[@]}" -pix_fmt gray -f image2 -c:v pgm "$out/photo.pgm"
cjpeg -grayscale -quality 95 "$out/photo.pgm" >"$out/photo-grey.jpg"
rm "$out/photo.pgm"
jpegtran -progressive "$out/photo-444.jpg" >"$out/photo-progressive.jpg"

for f in "$out"/card-*.bmp "$out"/card-*.pcx "$out"/card-*.tga; do
  reference "$(basename "$f")"
done
for f in "$out"/photo-*.jpg; do
  jpeg_reference "$(basename "$f")"
done
echo "fixtures in $out"
