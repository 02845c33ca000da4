#!/usr/bin/env bash
# Runs the display benchmarks: composition against SDL's blitter, one
# button's frame against a full redraw, and an idle window for 10 s (headless,
# and in a real window when Xvfb is there).
# Usage: bench/render/run.sh BENCH_BIN_DIR
set -uo pipefail
bin=${1:?usage: run.sh BENCH_BIN_DIR}
status=0
"$bin/bench_render_compose" 400 || status=1
"$bin/bench_render_idle" 10 || status=1
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1024x768x24" "$bin/bench_render_idle" 10 --window || status=1
fi
exit $status
