#!/usr/bin/env bash
# The Linux program end to end on a virtual display: it opens its window and
# draws the ribbon, tumbles, stops on the space key, changes the curve on 3,
# and ends with exit code 0 both through File > Exit and through the window's
# close request. Exit code 77 means skipped.
#   tests/e2e/run_linux_e2e.sh PATH/TO/spirelle
set -u

program=${1:?usage: run_linux_e2e.sh PATH/TO/spirelle}
caption='^Spirelle, Ver 1\.2, Feb 23, 2001$'

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in Xvfb xdotool import compare openbox; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps)"
done
[ -x "$program" ] || fail "no program at $program"

work=$(mktemp -d)
xvfb=""
wm=""
app=""
cleanup() {
  for pid in $app $wm $xvfb; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Polls a command every 0.1 s until it succeeds or the seconds run out.
waitFor() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waitFor 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# A window manager, for focus and for the close request (alt+F4).
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# Ready once it has made its own (unnamed) support window; a program window
# mapped while it starts up can stay hidden.
waitFor 30 sh -c 'xdotool search --class . >/dev/null 2>&1' || fail "openbox did not start"

wid=""
findWindow() {
  wid=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1)
  [ -n "$wid" ]
}

launch() {
  "$program" >"$work/program.log" 2>&1 &
  app=$!
  waitFor 40 findWindow || fail "no window titled like $caption appeared"
  waitFor 30 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 ||
    xdotool windowfocus --sync "$wid" >/dev/null 2>&1
}

# The middle of the window: inside the client area, away from the menu and
# the scroll bars.
shot() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
  local w=${geometry%x*} h=${geometry#*x}
  import -window "$wid" -crop "$((w / 2))x$((h / 2))+$((w / 4))+$((h / 4))" +repage "$1" 2>/dev/null
}

differ() {
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1)
  awk -v n="$n" 'BEGIN { exit !(n + 0 > 0) }'
}

# Pixels of the grey ramp: equal channels, neither the white background nor
# the black outlines. At least a few hundred, in at least three shades.
rampDrawn() {
  import -window "$wid" -crop "$(xdotool getwindowgeometry "$wid" |
    awk '/Geometry/ {split($2, s, "x"); printf "%dx%d+%d+%d", s[1]/2, s[2]/2, s[1]/4, s[2]/4}')" \
    +repage -format %c histogram:info:- 2>/dev/null |
    sed -n 's/^ *\([0-9]*\): *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\)[,)].*/\1 \2 \3 \4/p' |
    awk '$2 == $3 && $3 == $4 && $2 != 0 && $2 != 255 && $2 != 65535 { count += $1; shades++ }
         END { exit !(count >= 300 && shades >= 3) }'
}

changesWithin() {  # seconds: a fresh shot differs from $work/before.png
  local seconds=$1
  local tries=$((seconds * 5))
  while [ "$tries" -gt 0 ]; do
    sleep 0.2
    shot "$work/after.png" && differ "$work/before.png" "$work/after.png" && return 0
    tries=$((tries - 1))
  done
  return 1
}

settlesWithin() {  # seconds: two shots 0.3 s apart agree
  local seconds=$1
  local tries=$((seconds * 3))
  shot "$work/a.png"
  while [ "$tries" -gt 0 ]; do
    sleep 0.3
    shot "$work/b.png"
    differ "$work/a.png" "$work/b.png" || return 0
    mv -f "$work/b.png" "$work/a.png"
    tries=$((tries - 1))
  done
  return 1
}

endsWithZero() {  # seconds
  waitFor "$1" sh -c "! kill -0 $app 2>/dev/null" || fail "the program did not end"
  wait "$app"
  local status=$?
  app=""
  [ "$status" -eq 0 ] || fail "exit code $status, expected 0"
}

# --- run 1: picture, tumbling, space, curve change, File > Exit ---
launch
if ! waitFor 30 rampDrawn; then
  xdotool getwindowgeometry "$wid"
  import -window root "${E2E_KEEP:-$work}/failed-root.png" 2>/dev/null
  fail "no ribbon in the grey ramp in the client area"
fi
echo "ok: window appeared with the ribbon drawn"

shot "$work/before.png"
changesWithin 15 || fail "the picture does not tumble"
echo "ok: it tumbles"

xdotool key space
settlesWithin 15 || fail "the picture keeps moving after the space key"
shot "$work/before.png"
sleep 0.5
shot "$work/after.png"
differ "$work/before.png" "$work/after.png" && fail "the picture moved while stopped"
echo "ok: the space key stops it"

# Stopped, it waits for events instead of spinning: the process is asleep in
# nearly every look.
asleep=0
for _ in $(seq 20); do
  state=$(sed 's/^.*) //' "/proc/$app/stat" | cut -d' ' -f1)
  [ "$state" = S ] && asleep=$((asleep + 1))
  sleep 0.05
done
[ "$asleep" -ge 15 ] || fail "stopped, the program was asleep in only $asleep of 20 looks"
echo "ok: stopped, it sleeps (asleep in $asleep of 20 looks)"

xdotool key 3
changesWithin 15 || fail "key 3 did not change the curve"
echo "ok: key 3 changes the curve"

# F10 opens the menu bar, Down opens File, x is Exit's mnemonic. The menu
# needs a moment to open; try again if the x came too early.
for attempt in 1 2 3; do
  xdotool key F10
  sleep 0.2
  xdotool key Down
  sleep 0.3
  xdotool key x
  waitFor 3 sh -c "! kill -0 $app 2>/dev/null" && break
  xdotool key Escape Escape
done
endsWithZero 30
echo "ok: File > Exit ends it with exit code 0"

# --- run 2: the window's close request ---
launch
waitFor 30 rampDrawn || fail "no ribbon in the second run"
xdotool key alt+F4
endsWithZero 30
echo "ok: the close request ends it with exit code 0"
