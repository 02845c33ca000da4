#!/usr/bin/env bash
# Plays the demo title: in a window, or headless through its walkthrough,
# which ends with a contact sheet of every screen visited.
# Usage: scripts/play.sh BIN_DIR DEMO_DIR [HEADLESS]
#   DEMO_LANGUAGE=DA makes the headless run play in Danish (default: the
#   title's own default, English).
#   DEMO_DOC_SHEET=FILE also writes the sheet at three-quarter size in 256
#   colours to FILE (the README's copy is docs/demo-contact-sheet.png).
set -uo pipefail

bin=${1:?usage: scripts/play.sh BIN_DIR DEMO_DIR [HEADLESS]}
demo=${2:?usage: scripts/play.sh BIN_DIR DEMO_DIR [HEADLESS]}
headless=${3:-0}
root=$(cd "$(dirname "$0")/.." && pwd)
player="$bin/player"
start="$demo/Start.ini"

if [[ ! -x "$player" ]]; then
  echo "play: $player is not built (run 'make')" >&2
  exit 1
fi

if [[ "$headless" != 1 ]]; then
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "play: no display to open a window on; 'make play HEADLESS=1' plays the walkthrough headless."
    exit 1
  fi
  exec "$player" "$start"
fi

walkthrough="$demo/walkthrough.txt"
screens="$demo/walkthrough-screens.txt"
out="$root/build/play"
rm -rf "$out"
mkdir -p "$out/shots" "$out/data" "$out/thumbs"

if [[ -n "${DEMO_LANGUAGE:-}" ]]; then
  user="$out/data/KOLVO Company/KOLVO Demo"
  mkdir -p "$user"
  printf 'Language=%s\r\n' "$DEMO_LANGUAGE" >"$user/UserData.ini"
fi

# A safety limit well past the walkthrough's last line, should the title not end.
last=$(awk 'END { print $1 }' "$walkthrough")
frames=$((last + 1000))

"$player" --headless --fixed-clock --frames "$frames" --data-dir "$out/data" \
  --input "$walkthrough" --screenshots "$out/shots" "$start"
status=$?
if [[ $status -ne 0 ]]; then
  echo "play: the player ended with status $status; no contact sheet" >&2
  exit $status
fi

# Screenshots are written only for frames whose picture changed; each file
# name ends in its frame number. A screen's thumbnail is the newest shot taken
# at or before the frame the walkthrough names for it.
mapfile -t shots < <(find "$out/shots" -name '*.png' -printf '%f\n' |
  sed -E 's/^(.*[^0-9])?([0-9]+)\.png$/\2 &/' | sort -n)
if [[ ${#shots[@]} -eq 0 ]]; then
  echo "play: the player wrote no screenshots into $out/shots" >&2
  exit 1
fi

font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
count=0
while read -r frame name; do
  [[ -n "$frame" ]] || continue
  chosen=""
  for entry in "${shots[@]}"; do
    shot_frame=${entry%% *}
    ((10#$shot_frame <= frame)) || break
    chosen=${entry#* }
  done
  [[ -n "$chosen" ]] || chosen=${shots[0]#* }
  count=$((count + 1))
  printf '%s' "$name" >"$out/thumbs/label.txt"
  ffmpeg -nostdin -v error -y -i "$out/shots/$chosen" -vf "scale=320:240,drawbox=y=ih-24:h=24:color=black@0.7:t=fill,drawtext=fontfile=$font:textfile=$out/thumbs/label.txt:fontsize=14:fontcolor=white:x=8:y=h-19" \
    "$out/thumbs/$(printf '%03d' "$count").png" || exit 1
done <"$screens"

columns=4
rows=$(((count + columns - 1) / columns))
sheet="$out/contact-sheet.png"
ffmpeg -nostdin -v error -y -framerate 1 -i "$out/thumbs/%03d.png" \
  -vf "tile=${columns}x${rows}:padding=4:margin=4:color=0x202020" -frames:v 1 "$sheet" || exit 1
if [[ -n "${DEMO_DOC_SHEET:-}" ]]; then
  ffmpeg -nostdin -v error -y -i "$sheet" \
    -vf "scale=iw*3/4:-1:flags=area,split[a][b];[a]palettegen=max_colors=256:stats_mode=full[p];[b][p]paletteuse=dither=none" \
    "$DEMO_DOC_SHEET" || exit 1
fi
echo "$sheet"
