#!/usr/bin/env bash
# Makes the small movies and sounds the media tests play, with the ffmpeg
# program. The results are committed; run again only to change them.
# Usage: scripts/make-media-fixtures.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-tests/media/fixtures}
mkdir -p "$out"

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y -bitexact "$@"; }
# Video frames whose grey level tells their number: frame n is 20 n.
frames='color=c=black:s=32x24:r=10:d=1,format=gray,geq=lum=N*20,format=rgb24'
pattern='testsrc=s=64x48:r=10:d=0.5'
tone='sine=f=440:r=8000:d=0.5'

# Raw video, the last of the period picture formats.
# Its index comes first, so a cut copy still opens and ends early.
ff -f lavfi -i "$frames" -c:v rawvideo -pix_fmt rgb24 -movflags +faststart -f mov "$out/frames.mov"

# One movie per period picture codec.
ff -f lavfi -i "$pattern" -c:v cinepak -f mov "$out/cinepak.mov"
ff -f lavfi -i "$pattern" -c:v rpza -pix_fmt rgb555le -f mov "$out/rpza.mov"
ff -f lavfi -i "$pattern" -c:v smc -pix_fmt pal8 -f mov "$out/smc.mov"
ff -f lavfi -i "$pattern" -c:v qtrle -pix_fmt rgb24 -f mov "$out/qtrle.mov"
ff -f lavfi -i "$pattern" -c:v svq1 -pix_fmt yuv410p -f mov "$out/svq1.mov"
ff -f lavfi -i "$pattern" -c:v mjpeg -pix_fmt yuvj420p -f mov "$out/mjpeg.mov"

# One sound per period sound codec and file type.
ff -f lavfi -i "$tone" -c:a adpcm_ima_qt -f mov "$out/ima4.mov"
ff -f lavfi -i "$tone" -c:a adpcm_ima_qt -f aiff "$out/ima4.aiff"
ff -f lavfi -i "$tone" -c:a pcm_s16be -f aiff "$out/pcm16.aiff"
ff -f lavfi -i "$tone" -c:a pcm_s8 -f aiff "$out/pcm8.aiff"
ff -f lavfi -i "$tone" -c:a pcm_u8 -f wav "$out/pcm8.wav"
ff -f lavfi -i "$tone" -c:a pcm_s16le -f wav "$out/pcm16.wav"
ff -f lavfi -i "$tone" -c:a pcm_mulaw -f wav "$out/ulaw.wav"
ff -f lavfi -i "$tone" -c:a pcm_mulaw -f mov "$out/ulaw.mov"

# A sound three times as long as frames.mov, and a movie with sound.
ff -f lavfi -i 'sine=f=330:r=8000:d=3' -c:a adpcm_ima_qt -f aiff "$out/long.aiff"
ff -f lavfi -i "$frames" -f lavfi -i 'sine=f=550:r=8000:d=1' -c:v cinepak -c:a adpcm_ima_qt -shortest \
  -f mov "$out/av.mov"

# A picture whose sides are not multiples of 4.
# The colour source makes even sizes only, so the odd one is cut from it.
ff -f lavfi -i 'color=c=red:s=322x242:r=10:d=0.1,format=rgb24,crop=321:241:0:0' -c:v qtrle -f mov "$out/odd.mov"

# A screen-sized picture, for placing full-screen movies.
ff -f lavfi -i 'color=c=blue:s=640x480:r=10:d=0.1,format=rgb24' -c:v qtrle -f mov "$out/vga.mov"
