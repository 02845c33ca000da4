#!/usr/bin/env bash
# Plays a one-screen title in a real window on Xvfb (with a small window
# manager, as a desktop has, or with none): the window opens and shows the
# title's picture, Alt+Enter makes it full screen with the picture scaled
# into the middle and takes it back to a window, and closing the window as a
# window manager does ends the player with exit code 0.
# Needs Xvfb, evilwm (unless none), xdotool and ffmpeg; exits 77 (skipped)
# without them.
# Usage: tests/render/xvfb-window.sh PLAYER [evilwm|none]
set -uo pipefail
player=${1:?usage: xvfb-window.sh PLAYER [evilwm|none]}
wm=${2:-evilwm}
here="$(cd "$(dirname "$0")" && pwd)"
title="$here/titles/Window/Start.ini"
source "$here/../support/xvfb.sh"
tools=(xdotool ffmpeg python3)
[[ "$wm" == none ]] || tools+=("$wm")
xvfb_require "${tools[@]}"

fail() {
  echo "FAILED: $*" >&2
  [[ -f "$work/player.log" ]] && grep -v '^ALSA' "$work/player.log" >&2
  exit 1
}

xvfb_start "$wm" || fail "Xvfb did not start"
mkdir -p "$work/data"
"$player" --data-dir "$work/data" "$title" >"$work/player.log" 2>&1 &
player_pid=$!
xvfb_keep $player_pid
window=$(xvfb_window "$player_pid" --pid "$player_pid") || fail "no window appeared"

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# The colour of a screen pixel as "R G B".
pixel() {
  ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 \
    -f rawvideo -pix_fmt rgb24 "$work/screen.rgb" || return 1
  python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); o=(int(sys.argv[3])*1024+int(sys.argv[2]))*3; print(d[o],d[o+1],d[o+2])' \
    "$work/screen.rgb" "$1" "$2"
}
near() { # near "R G B" R G B
  read -r r g b <<<"$1"
  (( ${r:-999} - $2 <= 12 && $2 - ${r:-999} <= 12 && ${g:-999} - $3 <= 12 && $3 - ${g:-999} <= 12 &&
     ${b:-999} - $4 <= 12 && $4 - ${b:-999} <= 12 ))
}
# Waits until the window has the size and shows red and yellow where the
# picture's quarters lie at the scale and origin given.
expect_picture() { # WIDTH HEIGHT SCALE what
  local shown= red= yellow=
  for _ in $(seq 100); do
    read -r x y w h <<<"$(geometry)"
    if [[ "$w" == "$1" && "$h" == "$2" ]]; then
      local left=$(( (w - 320 * $3 / 10) / 2 )) top=$(( (h - 240 * $3 / 10) / 2 ))
      red=$(pixel $(( x + left + 150 * $3 / 10 )) $(( y + top + 114 * $3 / 10 ))) || true
      yellow=$(pixel $(( x + left + 170 * $3 / 10 )) $(( y + top + 126 * $3 / 10 ))) || true
      if near "$red" 200 40 40 && near "$yellow" 230 200 40; then shown=1; break; fi
    fi
    sleep 0.1
  done
  [[ -n "$shown" ]] || fail "$4: window $(geometry), red at '$red', yellow at '$yellow'"
  echo "ok: $4 ($1 x $2)"
}

# The window opens at twice the title's size (the largest whole scale that
# fits the desktop comfortably).
expect_picture 640 480 20 "the window shows the title"
# Without a window manager nothing activates windows: the focus is set.
if [[ "$wm" == none ]]; then
  xdotool windowfocus "$window" 2>/dev/null || true
else
  xdotool windowactivate --sync "$window" 2>/dev/null || true
fi
xdotool key --window "$window" alt+Return
expect_picture 1024 768 30 "Alt+Enter: full screen, the picture at the largest whole scale in the middle"
xdotool key --window "$window" alt+Return
expect_picture 640 480 20 "Alt+Enter again: back in the window"

# Close the window as a window manager's close button does.
python3 - "$window" <<'PY' || fail "cannot ask the window to close"
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
for _ in $(seq 100); do kill -0 "$player_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$player_pid" 2>/dev/null && fail "the player still runs after its window was closed"
wait "$player_pid"
status=$?
[[ $status -eq 0 ]] || fail "the player ended with exit code $status after the window was closed"
echo "ok: closing the window ended the player with exit code 0"
