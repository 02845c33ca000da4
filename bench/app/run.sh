#!/usr/bin/env bash
# Start of the demo title to its first frame, headless, as whole processes:
# the player with --frames 1 against a process that does nothing, interleaved
# on one pinned core. Also tells how many shared objects the player loads.
# Usage: bench/app/run.sh [BUILD_DIR] (default build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build/bench}" && pwd)
player=$build/bin/player
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvo-bench-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
start="$root/examples/demo/Start.ini"
cores=(taskset -c 1)
command -v taskset >/dev/null || cores=()

objects=$(LD_TRACE_LOADED_OBJECTS=1 "$player" | grep -c '=>\|ld-linux')
echo "shared objects the player loads: $objects"
# The first run makes the title's folders; the timed runs find them there.
"$player" --headless --data-dir "$work/data" --frames 1 "$start"
"${cores[@]}" "$root/bench/codecs/time_processes.py" 40 \
  "$player --headless --data-dir $work/data --frames 1 $start" \
  "$player --headless --data-dir $work/data --frames 1 --fixed-clock $start" \
  "true" >"$work/times.txt"
python3 - "$work/times.txt" <<'PY'
import sys
rows = [[float(v) for v in line.split()] for line in open(sys.argv[1])]
(real, real_cpu), (fixed, fixed_cpu), (empty, empty_cpu) = rows
print(f"demo to its first frame, headless: {real:.1f} ms wall, {real_cpu:.1f} ms processor (goal <= 80 ms)")
print(f"  with the fixed clock: {fixed:.1f} ms wall, {fixed_cpu:.1f} ms processor")
print(f"  a process that does nothing: {empty:.1f} ms wall")
PY
