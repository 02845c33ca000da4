#!/usr/bin/env bash
# Plays the demo title with `make play` in a window under Xvfb and drives it
# with the mouse: the click skips the opening movie, the pointer over a menu
# button changes its look, Help opens its panel and Quit ends the title.
# Each step's picture of the window is written to build/window/.
# Needs Xvfb, ffmpeg and xdotool (Debian packages xvfb, ffmpeg, xdotool).
# Usage: tests/e2e/window.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
display=:${KOLVO_XVFB_DISPLAY:-96}
out=build/window
work=$(mktemp -d)
rm -rf "$out"
mkdir -p "$out" "$work/run" "$work/data"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
played=
cleanup() {
  [[ -n "$played" ]] && kill "$played" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The title's settings and lock stay in the scratch folder. Without a sound
# card the title plays silently anyway; SDL's dummy audio keeps the sound
# library's complaints out of the log.
export DISPLAY=$display XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data
[[ -n "${SDL_AUDIODRIVER:-}" ]] || [[ -e /dev/snd ]] || export SDL_AUDIODRIVER=dummy
sleep 1

make play >"$work/play.log" 2>&1 &
played=$!

window=
for _ in $(seq 600); do
  window=$(xdotool search --name "KOLVO Demo" 2>/dev/null | head -1) && [[ -n "$window" ]] && break
  if ! kill -0 "$played" 2>/dev/null; then
    cat "$work/play.log" >&2
    echo "window: make play ended before the window opened" >&2
    exit 1
  fi
  sleep 0.5
done
[[ -n "$window" ]] || { echo "window: no window named KOLVO Demo" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"

shot() {
  sleep "${2:-0.5}"
  ffmpeg -nostdin -loglevel error -y -f x11grab -draw_mouse 0 -video_size 1024x768 -i "$display" -frames:v 1 \
    -vf "crop=$WIDTH:$HEIGHT:$X:$Y" "$out/$1.png"
  echo "$out/$1.png"
}
# A piece of the window's latest picture, as bytes to compare.
crop() {
  ffmpeg -nostdin -loglevel error -i "$out/$1.png" -vf "crop=$2" -f rawvideo -pix_fmt rgb24 - | md5sum
}
# Window coordinates of a point of the title's 640 x 480 screen.
at() {
  echo "$(($1 * WIDTH / 640)) $(($2 * HEIGHT / 480))"
}

shot 1-intro 1
xdotool mousemove --window "$window" $(at 320 240) click 1
shot 2-menu 1.5
xdotool mousemove --window "$window" $(at 600 470)
shot 3-menu-away
xdotool mousemove --window "$window" $(at 320 209)
shot 4-menu-rollover
# The Tile puzzle button: 200 x 48 at (220, 185).
box="$((200 * WIDTH / 640)):$((48 * HEIGHT / 480)):$((220 * WIDTH / 640)):$((185 * HEIGHT / 480))"
if [[ "$(crop 3-menu-away "$box")" == "$(crop 4-menu-rollover "$box")" ]]; then
  echo "window: the button under the pointer did not change its look" >&2
  exit 1
fi
xdotool mousemove --window "$window" $(at 320 374) click 1
shot 5-help
xdotool key Escape
shot 6-help-closed
xdotool mousemove --window "$window" $(at 320 429) click 1
for _ in $(seq 100); do
  kill -0 "$played" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$played" 2>/dev/null; then
  echo "window: Quit did not end the title" >&2
  exit 1
fi
wait "$played" || { cat "$work/play.log" >&2; echo "window: make play failed" >&2; exit 1; }
played=
echo "window: the title opened, answered the mouse and ended through Quit"
