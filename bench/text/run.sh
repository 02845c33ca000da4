#!/usr/bin/env bash
# Runs the text benchmark: 1,000 words wrapped in a 400-pixel box, measured
# and drawn by our fonts against SDL2_ttf. Exits non-zero when the ratio is
# above its goal.
# Usage: bench/text/run.sh BENCH_BIN_DIR
set -uo pipefail
bin=${1:?usage: run.sh BENCH_BIN_DIR}
"$bin/bench_text_wrap" 200
