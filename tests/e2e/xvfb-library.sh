#!/usr/bin/env bash
# The title library in a real window on Xvfb: the player without a start
# script lists a title played before, the title of a mounted disc (a folder
# of the media folder), an added disc image and two added titles with a
# launcher (a folder and an image). Enter on the image's row plays it (the
# options given to the library go to the title, so it plays headless and
# writes its last frame). Enter on a title whose launcher's language and
# agreement were never answered starts its launcher on it, found beside the
# library's player (here a stand-in that answers for the user and runs the
# real one), which starts the title; once answered, Enter plays the title
# straight away. Delete forgets a row, which leaves the library's settings
# file, and Escape closes the window with exit 0.
# Needs Xvfb, evilwm, xdotool, xorriso and flock; exits 77 (skipped) without them.
# Usage: tests/e2e/xvfb-library.sh PLAYER TITLE_FOLDER LAUNCHER_FOLDER
set -uo pipefail
usage="usage: xvfb-library.sh PLAYER TITLE_FOLDER LAUNCHER_FOLDER"
player=${1:?$usage}
title=${2:?$usage}
launcher_folder=${3:?$usage}
source "$(cd "$(dirname "$0")" && pwd)/../support/xvfb.sh"
xvfb_require evilwm xdotool xorriso flock

fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do echo "--- $log" >&2; grep -v '^ALSA' "$log" >&2; done
  [[ -f "$library" ]] && { echo "--- $library" >&2; cat "$library" >&2; }
  exit 1
}

data="$work/data"
library="$data/KOLVO Company/Library.ini"
mkdir -p "$data" "$work/media/Disc"

# Copies of one small title, each under a name of its own; those with a
# launcher have the launcher's languages and settings, whose "Exe" names
# the original's Windows program and whose CmdLine plays the title headless
# and writes its last frame.
copy() { # FOLDER NAME [SHOT]
  mkdir -p "$1"
  cp -r "$title/." "$1"
  sed -i "s/^ProductName *=.*/ProductName = $2/" "$1/Start.ini"
  if [[ $# -eq 3 ]]; then
    mkdir -p "$1/Launcher"
    cp -r "$launcher_folder/DA" "$launcher_folder/EN" "$1/Launcher"
    printf '[PC]\r\nExe=TITLE.EXE\r\nCmdLine="--headless" "--fixed-clock" "--frames" "5" "--screenshot" "%s" Start.ini\r\n[Common]\r\nAppName=%s\r\n' \
      "$3" "$2" >"$1/Launcher/Launcher.ini"
  fi
}
copy "$work/played" "Played Title"
copy "$work/media/Disc" "Disc Title"
copy "$work/image" "Image Title"
copy "$work/launched" "Launched Folder" "$work/launched-folder.png"
copy "$work/launched-image" "Launched Image" "$work/launched-image.png"
for name in image launched-image; do
  xorriso -as mkisofs -quiet -J -R -V IMAGE -o "$work/$name.iso" "$work/$name" 2>"$work/xorriso.log" \
    || fail "xorriso did not make $name.iso"
done

"$player" --data-dir "$data" --headless --fixed-clock --frames 3 "$work/played" >"$work/played.log" 2>&1 \
  || fail "the played title did not play"
for added in "$work/image.iso" "$work/launched" "$work/launched-image.iso"; do
  "$player" --data-dir "$data" --add "$added" >"$work/add.log" 2>&1 || fail "--add refused $added"
done
listing=$("$player" --data-dir "$data" --media "$work/media" --list)
expected=$(printf 'Played Title\t%s\nImage Title\t%s\nLaunched Folder\t%s\nLaunched Image\t%s\nDisc Title\t%s' \
  "$work/played" "$work/image.iso" "$work/launched" "$work/launched-image.iso" "$work/media/Disc")
[[ "$listing" == "$expected" ]] || fail "--list gave: $listing"

# The library looks for the launcher beside its own program: a copy of the
# player beside a stand-in that notes how it was started and answers the
# launcher's dialogs for the user.
mkdir -p "$work/bin"
ln "$player" "$work/bin/player" 2>/dev/null || cp "$player" "$work/bin/player"
cat >"$work/bin/launcher" <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$*" >>"$work/launcher-calls"
exec "$(dirname "$player")/launcher" --headless --answer lang=DA --answer eula=accept "\$@"
EOF
chmod +x "$work/bin/launcher"

xvfb_start || fail "Xvfb did not start"
shot="$work/played.png"
"$work/bin/player" --data-dir "$data" --media "$work/media" --headless --fixed-clock --frames 20 \
  --screenshot "$shot" >"$work/library.log" 2>&1 &
library_pid=$!
xvfb_keep $library_pid
# Keys go to the library's window once it shows (again). A window found may
# be gone by the time the keys are sent (the toolkit can replace the one it
# first made), and xdotool then ends on the X error: the window is looked
# for again.
press() {
  local window
  for _ in $(seq 5); do
    window=$(xvfb_window "$library_pid" --name "KOLVO titles") || fail "no library window to press $* in"
    sleep 0.5
    xdotool windowactivate --sync "$window" key "$@" 2>>"$work/xdotool.log" && return 0
  done
  fail "the keys $* could not be sent to the library window"
}
# Waits for a file to be written.
written() { # FILE what
  for _ in $(seq 300); do [[ -s "$1" ]] && return 0; sleep 0.1; done
  fail "$2"
}
# Waits for the title of that name to end: its single-instance lock is free.
ended() { # NAME
  for _ in $(seq 100); do flock -n "$XDG_RUNTIME_DIR/$1 Mutex.lock" true 2>/dev/null && return 0; sleep 0.1; done
  fail "$1 still runs"
}

# The second row is the image: Enter plays it.
press Down Return
written "$shot" "Enter did not play the image's title"
grep -q "Image Title" "$library" || fail "the played image left the library"

# The third row has a launcher never answered: Enter goes through it.
press Down Return
written "$work/launched-folder.png" "Enter did not start the folder's title through its launcher"
written "$data/KOLVO Company/Launched Folder/UserData.ini" "the launcher kept no answers"
grep -q "EULA=yes" "$data/KOLVO Company/Launched Folder/UserData.ini" || fail "the agreement was not kept"

# So does the fourth, an image, and once answered Enter plays it straight.
press Down Return
written "$work/launched-image.png" "Enter did not start the image's title through its launcher"
ended "Launched Image"
rm -f "$shot"
press Return
written "$shot" "Enter did not play the answered image's title"
calls=$(cat "$work/launcher-calls")
expected=$(printf -- '--folder %s --data-dir %s\n--folder %s --data-dir %s' "$work/launched" "$data" \
  "$work/launched-image.iso" "$data")
[[ "$calls" == "$expected" ]] || fail "the launcher was started as: $calls"

# Delete forgets the image of the second row.
press Up Up Delete
for _ in $(seq 100); do grep -q "/image.iso" "$library" || break; sleep 0.1; done
grep -q "/image.iso" "$library" && fail "Delete did not forget the image"
grep -q "$work/played" "$library" || fail "Delete forgot more than the image"

press Escape
for _ in $(seq 100); do kill -0 "$library_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$library_pid" 2>/dev/null && fail "Escape did not close the library"
wait "$library_pid"
status=$?
[[ $status -eq 0 ]] || fail "the library ended with $status"
# Titles played through their launchers keep their rows.
listing=$("$player" --data-dir "$data" --media "$work/media" --list)
expected=$(printf 'Played Title\t%s\nLaunched Folder\t%s\nLaunched Image\t%s\nDisc Title\t%s' "$work/played" \
  "$work/launched" "$work/launched-image.iso" "$work/media/Disc")
[[ "$listing" == "$expected" ]] || fail "after Delete --list gave: $listing"
echo "library window: played, mounted, added and launcher titles listed; Enter played, through the launcher" \
  "when it was never answered; Delete forgot"
