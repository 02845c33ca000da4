#!/usr/bin/env bash
# Opens the demo title's launcher dialogs under Xvfb, drives them with the
# keyboard and the mouse, and writes a screenshot of each into docs/.
# Needs Xvfb, ffmpeg and xdotool (Debian packages xvfb, ffmpeg, xdotool).
# Usage: tests/launcher/screenshots.sh [LAUNCHER] (default build/release/bin/launcher)
set -euo pipefail
cd "$(dirname "$0")/../.."
launcher=${1:-build/release/bin/launcher}
display=:${KOLVO_XVFB_DISPLAY:-97}
work=$(mktemp -d)
mkdir -p "$work/data" "$work/run" docs

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
launched=
cleanup() {
  [[ -n "$launched" ]] && kill "$launched" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$work/run LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
sleep 1

# The window of the dialog whose size is given, once it is shown.
wait_window() {
  for _ in $(seq 100); do
    for id in $(xdotool search --name "KOLVO Demo" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      if [[ "$WIDTH" -eq "$1" ]]; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  echo "no dialog of width $1" >&2
  return 1
}
shot() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  sleep 0.3
  ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size 1024x768 -i "$display" -frames:v 1 \
    -vf "crop=$WIDTH:$HEIGHT:$X:$Y" "docs/$2"
  echo "docs/$2"
}

"$launcher" --folder examples/demo --data-dir "$work/data" >"$work/out.log" 2>&1 &
launched=$!

language=$(wait_window 338)
shot "$language" launcher-language.png
# The mouse opens the list; the keyboard picks Danish and presses OK.
xdotool mousemove --window "$language" 150 72 click 1
shot "$language" launcher-language-list.png
xdotool key Home Return
sleep 0.2
xdotool key Return

agreement=$(wait_window 486)
xdotool key Tab
shot "$agreement" launcher-agreement.png
# Decline with the mouse: nothing is saved and nothing starts.
eval "$(xdotool getwindowgeometry --shell "$agreement")"
xdotool mousemove --window "$agreement" 313 482 click 1
wait "$launched" || true
launched=
if [[ -e "$work/data/KOLVO Company/KOLVO Demo/UserData.ini" ]]; then
  echo "declining saved the user settings" >&2
  exit 1
fi
echo "declined: nothing saved"
