# The set-up shared by the tests that drive real windows on Xvfb. Sourced by
# them (bash); it gives:
#   xvfb_require TOOL...   exits 77 (skipped) unless Xvfb and the tools exist
#   $work                  a scratch folder, removed at exit
#   xvfb_keep PID          a process ended at exit
#   xvfb_start [WM|none]   an X server on a free display (DISPLAY is set),
#                          with the window manager WM (default evilwm)
#   xvfb_window PID ARGS   prints the newest visible window xdotool search
#                          ARGS finds, waiting while PID runs; fails when none
# The runtime folder is the scratch folder's, and a sanitized build's leak
# checker is told that the X and D-Bus libraries keep memory to the end.

xvfb_require() {
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

work=$(mktemp -d)
xvfb_pids=()
xvfb_cleanup() {
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap xvfb_cleanup EXIT

xvfb_keep() {
  xvfb_pids+=("$1")
}

mkdir -p "$work/run"
export XDG_RUNTIME_DIR="$work/run"
echo "leak:libdbus-1.so" >"$work/leaks.supp"
export LSAN_OPTIONS="suppressions=$work/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

xvfb_start() {
  local wm=${1:-evilwm}
  # The server picks a free display and writes its number.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_keep $!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || return 1
  export DISPLAY=:$(cat "$work/display")
  if [[ "$wm" != none ]]; then
    "$wm" -fn fixed >"$work/wm.log" 2>&1 &
    xvfb_keep $!
    sleep 0.5
  fi
}

xvfb_window() {
  local pid=$1 window=
  shift
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible "$@" 2>/dev/null | tail -1)
    [[ -n "$window" ]] && { echo "$window"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
