#!/usr/bin/env bash
# Makes the benchmark movies with the ffmpeg program and runs the media
# benchmarks on two cores. Usage: bench/media/run.sh BUILD_BENCH_FOLDER
set -euo pipefail
bench=${1:-build/bench/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
ff -f lavfi -i 'testsrc=s=640x480:r=30:d=30' -c:v cinepak -max_extra_cb_iterations 0 -f mov "$work/cinepak.mov"
# A minute of dark pictures with a white one every 10 s for a fifth of a
# second, and a tone with each white stretch.
ff -f lavfi -i "color=c=0x202020:s=320x240:r=15:d=60,drawbox=c=white:t=fill:enable='lt(mod(t,10),0.2)'" \
  -f lavfi -i "aevalsrc='if(lt(mod(t,10),0.2),0.5*sin(2*PI*1000*t),0)':s=22050:d=60" \
  -c:v cinepak -max_extra_cb_iterations 0 -c:a adpcm_ima_qt -f mov "$work/sync.mov"
cores=(taskset -c 0,1)
command -v taskset >/dev/null || cores=()
echo "== decode, convert and draw a 640 x 480 Cinepak movie of 30 s at full speed"
"${cores[@]}" "$bench/bench_media" decode "$work/cinepak.mov"
echo "== play it in real time with the frame loop running"
"${cores[@]}" "$bench/bench_media" realtime "$work/cinepak.mov"
echo "== sound against picture over a 60 s movie with sound, from the captured sound"
"${cores[@]}" "$bench/bench_media" sync-fixed "$work/sync.mov"
"${cores[@]}" "$bench/bench_media" sync "$work/sync.mov"
