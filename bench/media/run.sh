#!/usr/bin/env bash
# Makes the benchmark movies with the ffmpeg program and runs the media
# benchmarks on two cores. Usage: bench/media/run.sh BUILD_BENCH_FOLDER
set -euo pipefail
bench=${1:-build/bench/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
ff -f lavfi -i 'testsrc=s=640x480:r=30:d=30' -c:v cinepak -max_extra_cb_iterations 0 -f mov "$work/cinepak.mov"
ff -f lavfi -i 'testsrc=s=320x240:r=15:d=60' -f lavfi -i 'sine=f=440:r=22050:d=60' -c:v cinepak -max_extra_cb_iterations 0 \
  -c:a adpcm_ima_qt -shortest -f mov "$work/sync.mov"
cores=(taskset -c 0,1)
command -v taskset >/dev/null || cores=()
echo "== decode, convert and draw a 640 x 480 Cinepak movie of 30 s at full speed"
"${cores[@]}" "$bench/bench_media" decode "$work/cinepak.mov"
echo "== play it in real time with the frame loop running"
"${cores[@]}" "$bench/bench_media" realtime "$work/cinepak.mov"
echo "== sound against picture at the end of a 60 s movie with sound"
"${cores[@]}" "$bench/bench_media" sync "$work/sync.mov"
