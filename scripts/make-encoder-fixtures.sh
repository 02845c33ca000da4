#!/usr/bin/env bash
# Makes small pictures with three encoders independent of ours (ImageMagick,
# netpbm and Pillow), in the variants titles carry: bit depths, palettes,
# run-length coding, odd widths, 1 x 1. Beside each picture the encoder's own
# decode of it (raw RGBA, top row first) is the reference the tests compare
# with; MANIFEST lists each file with what the player makes of it:
#   FILE shows TOLERANCE rgba|rgb      the picture, channels as listed
#   FILE flipped TOLERANCE rgba|rgb    the same upside down: a TGA whose
#                                      descriptor says top row first
#   FILE refused REASON                not read, for that reason
# The results are committed; run again only to change them. Installs the
# encoders when they are missing.
# Usage: scripts/make-encoder-fixtures.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh imagemagick netpbm python3-pil
out=${1:-tests/codecs/fixtures/encoders}
rm -rf "$out"
mkdir -p "$out"
# The stand-in /usr/local/bin/convert is not ImageMagick.
im=/usr/bin/convert
py=/usr/bin/python3
manifest="$out/MANIFEST"
: >"$manifest"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Test cards: a smooth card of every width's worth of colours, in three
# sizes: 13 x 7 (an odd width), 17 x 5 (three bytes of 1-bit pixels) and 1 x 1.
"$py" - "$work" <<'EOF'
import sys
for w, h in ((13, 7), (17, 5), (1, 1)):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            red = (x * 255) // (w - 1) if w > 1 else 200
            green = (y * 255) // (h - 1) if h > 1 else 100
            data += bytes((red, green, (x * 37 + y * 91 + 53) % 256))
    open(f"{sys.argv[1]}/card-{w}x{h}.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + data)
EOF

note() { echo "$*" >>"$manifest"; }

# The reference decodes, one per encoder.
im_reference() { "$im" "$out/$1" -depth 8 "rgba:$out/$1.rgba"; }
pil_reference() {
  "$py" -c 'import sys; from PIL import Image; open(sys.argv[2], "wb").write(Image.open(sys.argv[1]).convert("RGBA").tobytes())' \
    "$out/$1" "$out/$1.rgba"
}
# netpbm decodes to a PNM, which has no alpha.
nb_reference() {
  local decoder=$2
  "$decoder" "$out/$1" 2>/dev/null | "$py" -c '
import sys
data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < (3 if data[:2] == b"P4" else 4):
    while data[at:at + 1].isspace(): at += 1
    if data[at:at + 1] == b"#":
        while data[at:at + 1] != b"\n": at += 1
        continue
    start = at
    while not data[at:at + 1].isspace(): at += 1
    fields.append(data[start:at])
at += 1
kind, w, h = fields[0], int(fields[1]), int(fields[2])
pixels, out = data[at:], bytearray()
for i in range(w * h):
    if kind == b"P6": out += pixels[3 * i:3 * i + 3] + b"\xff"
    elif kind == b"P5": out += bytes([pixels[i]] * 3) + b"\xff"
    else:
        row, x = divmod(i, w)
        bit = pixels[row * ((w + 7) // 8) + x // 8] >> (7 - x % 8) & 1
        out += (b"\x00\x00\x00" if bit else b"\xff\xff\xff") + b"\xff"
open(sys.argv[1], "wb").write(out)' "$out/$1.rgba"
}

for size in 13x7 17x5 1x1; do
  card="$work/card-$size.ppm"
  "$py" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).quantize(16).convert("RGB").save(sys.argv[2])' \
    "$card" "$work/q16-$size.ppm"
  q16="$work/q16-$size.ppm"
  ppmtopgm "$card" >"$work/grey-$size.pgm"
  pgmtopbm -threshold "$work/grey-$size.pgm" >"$work/bw-$size.pbm"

  # ImageMagick.
  f=im-$size
  "$im" "$card" BMP3:"$out/$f-24.bmp" && im_reference "$f-24.bmp" && note "$f-24.bmp shows 0 rgba"
  "$im" "$card" -type Palette BMP3:"$out/$f-rle8.bmp" && im_reference "$f-rle8.bmp" && note "$f-rle8.bmp shows 0 rgba"
  "$im" "$q16" -type Palette -compress None BMP3:"$out/$f-8.bmp" && im_reference "$f-8.bmp" && note "$f-8.bmp shows 0 rgba"
  "$im" "$work/bw-$size.pbm" -type Bilevel BMP3:"$out/$f-1.bmp" && im_reference "$f-1.bmp" && note "$f-1.bmp shows 0 rgba"
  "$im" "$card" -alpha set -channel A -fx '(i+1)/(w+1)' BMP:"$out/$f-32.bmp" && im_reference "$f-32.bmp" \
    && note "$f-32.bmp shows 1 rgba"
  "$im" "$card" BMP2:"$out/$f-os2.bmp" && im_reference "$f-os2.bmp" && note "$f-os2.bmp shows 0 rgba"
  "$im" "$card" "$out/$f-24.pcx" && im_reference "$f-24.pcx" && note "$f-24.pcx shows 0 rgba"
  "$im" "$q16" -type Palette "$out/$f-8.pcx" && im_reference "$f-8.pcx" && note "$f-8.pcx shows 0 rgba"
  # This encoder stores a TGA's top row first while its descriptor says
  # bottom row first, and reads its files back its own way; the format, the
  # other two encoders' decoders and the player take the descriptor's word.
  "$im" "$card" "$out/$f-24.tga" && im_reference "$f-24.tga" && note "$f-24.tga flipped 0 rgba"
  "$im" "$card" -alpha set -channel A -fx '(i+1)/(w+1)' "$out/$f-32.tga" && im_reference "$f-32.tga" \
    && note "$f-32.tga flipped 1 rgba"
  "$im" "$card" -compress RLE "$out/$f-rle.tga" && note "$f-rle.tga refused run-length encoded TGA pictures are not read"
  "$im" "$card" -quality 95 "$out/$f.jpg" && im_reference "$f.jpg" && note "$f.jpg shows 2 rgba"
  "$im" "$card" -quality 95 -interlace Plane "$out/$f-progressive.jpg" && im_reference "$f-progressive.jpg" \
    && note "$f-progressive.jpg shows 2 rgba"
  "$im" "$card" -colorspace Gray -quality 95 "$out/$f-grey.jpg" && im_reference "$f-grey.jpg" \
    && note "$f-grey.jpg shows 2 rgba"
  "$im" "$card" -colorspace CMYK "$out/$f-cmyk.jpg" && note "$f-cmyk.jpg refused it has 4 colour components"

  # netpbm.
  f=nb-$size
  ppmtobmp -windows -bpp 24 "$card" >"$out/$f-24.bmp" 2>/dev/null && nb_reference "$f-24.bmp" bmptopnm \
    && note "$f-24.bmp shows 0 rgba"
  ppmtobmp -windows -bpp 8 "$q16" >"$out/$f-8.bmp" 2>/dev/null && nb_reference "$f-8.bmp" bmptopnm \
    && note "$f-8.bmp shows 0 rgba"
  ppmtobmp -windows -bpp 4 "$q16" >"$out/$f-4.bmp" 2>/dev/null && nb_reference "$f-4.bmp" bmptopnm \
    && note "$f-4.bmp shows 0 rgba"
  ppmtobmp -windows "$work/bw-$size.pbm" >"$out/$f-1.bmp" 2>/dev/null && nb_reference "$f-1.bmp" bmptopnm \
    && note "$f-1.bmp shows 0 rgba"
  ppmtobmp -os2 -bpp 24 "$card" >"$out/$f-os2.bmp" 2>/dev/null && nb_reference "$f-os2.bmp" bmptopnm \
    && note "$f-os2.bmp shows 0 rgba"
  ppmtopcx -24bit "$card" >"$out/$f-24.pcx" 2>/dev/null && nb_reference "$f-24.pcx" pcxtoppm \
    && note "$f-24.pcx shows 0 rgba"
  ppmtopcx -8bit "$q16" >"$out/$f-8.pcx" 2>/dev/null && nb_reference "$f-8.pcx" pcxtoppm \
    && note "$f-8.pcx shows 0 rgba"
  ppmtopcx "$work/bw-$size.pbm" >"$out/$f-1.pcx" 2>/dev/null && nb_reference "$f-1.pcx" pcxtoppm \
    && note "$f-1.pcx shows 0 rgba"
  # Up to sixteen colours go into four planes of 1 bit, two into one plane.
  ppmtopcx "$q16" >"$out/$f-planes.pcx" 2>/dev/null
  if [[ $(od -An -tu1 -j65 -N1 "$out/$f-planes.pcx" | tr -d ' ') == 4 ]]; then
    note "$f-planes.pcx refused 4 planes of 1 bits are not read"
  else
    # One plane takes its two colours from the header's palette, where the
    # player shows every 1-bit picture black and white; the card of two
    # colours above shows that case.
    rm "$out/$f-planes.pcx"
  fi
  ppmtotga -rgb -norle "$card" >"$out/$f-24.tga" 2>/dev/null \
    && note "$f-24.tga refused it has an identification field, which is not read"

  # Pillow.
  f=pil-$size
  "$py" - "$card" "$q16" "$out/$f" <<'EOF'
import sys
from PIL import Image
card, q16, stem = Image.open(sys.argv[1]), Image.open(sys.argv[2]), sys.argv[3]
alpha = card.convert("RGBA")
alpha.putalpha(Image.linear_gradient("L").resize(card.size))
card.save(stem + "-24.bmp")
q16.quantize(16).save(stem + "-8.bmp")
card.convert("L").save(stem + "-grey.bmp")
card.convert("1").save(stem + "-1.bmp")
alpha.save(stem + "-32.bmp")
card.save(stem + "-24.pcx")
q16.quantize(16).save(stem + "-8.pcx")
card.convert("L").save(stem + "-grey.pcx")
card.convert("1").save(stem + "-1.pcx")
card.save(stem + "-24.tga")
alpha.save(stem + "-32.tga")
card.save(stem + "-24-top.tga", orientation=1)
card.save(stem + "-rle.tga", rle=True)
card.save(stem + ".jpg", quality=95)
card.save(stem + "-progressive.jpg", quality=95, progressive=True)
card.convert("L").save(stem + "-grey.jpg", quality=95)
EOF
  for v in 24.bmp 8.bmp grey.bmp 1.bmp 24.pcx 8.pcx grey.pcx 24.tga 32.tga; do
    # The encoder cannot read back some of its own smallest files; another
    # decoder then gives the reference.
    { pil_reference "$f-$v" 2>/dev/null || im_reference "$f-$v"; } && note "$f-$v shows 0 rgba"
  done
  # The fourth byte of a 32-bit BMP without bit fields is alpha here; the
  # encoder writes it but does not read it back.
  pil_reference "$f-32.bmp" && note "$f-32.bmp shows 0 rgb"
  pil_reference "$f-24-top.tga" && note "$f-24-top.tga flipped 0 rgba"
  note "$f-1.pcx refused it is of version 2; only version 5 is read"
  note "$f-rle.tga refused run-length encoded TGA pictures are not read"
  pil_reference "$f.jpg"
  pil_reference "$f-progressive.jpg"
  pil_reference "$f-grey.jpg"
  note "$f.jpg shows 2 rgba"
  note "$f-progressive.jpg shows 2 rgba"
  note "$f-grey.jpg shows 2 rgba"
done
echo "fixtures in $out"
