#!/usr/bin/env bash
# The title library in a real window on Xvfb: the player without a start
# script lists a title played before, the title of a mounted disc (a folder
# of the media folder) and an added disc image; Enter on the image's row
# plays it (the options given to the library go to the title, so it plays
# headless and writes its last frame), Delete forgets the row, which leaves
# the library's settings file, and Escape closes the window with exit 0.
# Needs Xvfb, evilwm, xdotool and xorriso; exits 77 (skipped) without them.
# Usage: tests/library/xvfb-library.sh PLAYER TITLE_FOLDER
set -uo pipefail
player=${1:?usage: xvfb-library.sh PLAYER TITLE_FOLDER}
title=${2:?usage: xvfb-library.sh PLAYER TITLE_FOLDER}
for tool in Xvfb evilwm xdotool xorriso; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do echo "--- $log" >&2; grep -v '^ALSA' "$log" >&2; done
  [[ -f "$library" ]] && { echo "--- $library" >&2; cat "$library" >&2; }
  exit 1
}

data="$work/data"
library="$data/KOLVO Company/Library.ini"
mkdir -p "$work/run" "$data" "$work/media/Disc" "$work/played" "$work/image"
export XDG_RUNTIME_DIR="$work/run"
echo "leak:libdbus-1.so" >"$work/leaks.supp"
export LSAN_OPTIONS="suppressions=$work/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Three copies of one small title, each under a name of its own.
copy() {
  cp -r "$title/." "$1"
  sed -i "s/^ProductName *=.*/ProductName = $2/" "$1/Start.ini"
}
copy "$work/played" "Played Title"
copy "$work/media/Disc" "Disc Title"
copy "$work/image" "Image Title"
xorriso -as mkisofs -quiet -J -R -V IMAGE -o "$work/title.iso" "$work/image" 2>"$work/xorriso.log" \
  || fail "xorriso did not make the image"

"$player" --data-dir "$data" --headless --fixed-clock --frames 3 "$work/played" >"$work/played.log" 2>&1 \
  || fail "the played title did not play"
"$player" --data-dir "$data" --add "$work/title.iso" >"$work/add.log" 2>&1 || fail "--add refused the image"
listing=$("$player" --data-dir "$data" --media "$work/media" --list)
expected=$(printf 'Played Title\t%s\nImage Title\t%s\nDisc Title\t%s' "$work/played" "$work/title.iso" \
  "$work/media/Disc")
[[ "$listing" == "$expected" ]] || fail "--list gave: $listing"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
evilwm -fn fixed >"$work/wm.log" 2>&1 &
pids+=($!)
sleep 0.5

shot="$work/played.png"
"$player" --data-dir "$data" --media "$work/media" --headless --fixed-clock --frames 20 --screenshot "$shot" \
  >"$work/library.log" 2>&1 &
library_pid=$!
pids+=($library_pid)

window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "KOLVO titles" 2>/dev/null | tail -1)
  [[ -n "$window" ]] && break
  kill -0 "$library_pid" 2>/dev/null || fail "the library ended before showing its window"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no library window appeared"
sleep 0.5

# The second row is the image: Enter plays it.
xdotool windowactivate --sync "$window" key Down Return
for _ in $(seq 300); do [[ -s "$shot" ]] && break; sleep 0.1; done
[[ -s "$shot" ]] || fail "Enter did not play the image's title"
grep -q "Image Title" "$library" || fail "the played image left the library"

# The window comes back when the title ends; Delete forgets the image.
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "KOLVO titles" 2>/dev/null | tail -1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "the library window did not come back after the title"
sleep 0.5
xdotool windowactivate --sync "$window" key Delete
for _ in $(seq 100); do grep -q "title.iso" "$library" || break; sleep 0.1; done
grep -q "title.iso" "$library" && fail "Delete did not forget the image"
grep -q "$work/played" "$library" || fail "Delete forgot more than the image"

xdotool windowactivate --sync "$window" key Escape
for _ in $(seq 100); do kill -0 "$library_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$library_pid" 2>/dev/null && fail "Escape did not close the library"
wait "$library_pid"
status=$?
[[ $status -eq 0 ]] || fail "the library ended with $status"
listing=$("$player" --data-dir "$data" --media "$work/media" --list)
expected=$(printf 'Played Title\t%s\nDisc Title\t%s' "$work/played" "$work/media/Disc")
[[ "$listing" == "$expected" ]] || fail "after Delete --list gave: $listing"
echo "library window: played, mounted and added titles listed; Enter played, Delete forgot"
