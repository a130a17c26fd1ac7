#!/usr/bin/env bash
# wine_program.sh PREFIX WINDOWS_DIR FRAME_COMPARE OUT_DIR
#
# Runs spirelle.exe under Wine in Xvfb and drives it as a person would: its
# window appears with the ribbon drawn, the ribbon tumbles, the space key stops
# it, a curve key changes it, and a close request ends the program with exit
# code 0; a second run ends through File > Exit of the compiled menu. On the
# way, the modal parameter box holds the frame steps while it is open, the
# keypad + and a left click change the view, a wheel notch moves as far as a
# click, a middle-button drag turns the view, and the command that File >
# Copy View as Command copies draws, run, what File > Save Picture... saves.
# Screenshots of the middle of the window are kept in OUT_DIR.
set -uo pipefail

prefix=$1 windows_dir=$2 frame_compare=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
program="$windows_dir/spirelle.exe"

if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  if [ ! -f "$program" ]; then
    echo "SKIP: $program not found (make windows builds it; it needs mingw-w64)"
    exit 77
  fi
  if [ ! -x "$frame_compare" ]; then
    echo "FAIL: $frame_compare not built"
    exit 1
  fi
  for tool in xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/install-deps installs it); Wine test not run"
      exit 77
    fi
  done
  export SPIRELLE_WINE_SESSION=1
  exec "$here/wine_session.sh" "$prefix" "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$out/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fi
. "$here/wine_window_driver.sh"

# The main window, once X knows its geometry too.
find_window() {
  wid=$(xdotool search --name "^$caption\$" 2>/dev/null | head -n1)
  [ -n "$wid" ] && xdotool getwindowgeometry "$wid" >/dev/null 2>&1
}

shot_count=0
# Screenshot of the window's middle half: client area only, whatever the frame.
shoot() {
  shot_count=$((shot_count + 1))
  shot="$out/$(printf '%02d' $shot_count)-$1.png"
  import -window "$wid" -gravity center -crop 50%x50%+0+0 +repage "$shot" 2>/dev/null
}

# A ribbon on the white background: both white and other pixels, in plenty
# (a window never painted is all one colour).
drawn() {
  local white
  white=$(convert "$1" -fill black +opaque white -format '%[fx:round(1000*mean)]' info: \
    2>/dev/null)
  [ "${white:-0}" -ge 100 ] && [ "${white:-1000}" -le 990 ]
}

same() { "$frame_compare" "$1" "$2" --exact >/dev/null 2>&1; }

wine "$program" </dev/null >"$out/program.log" 2>&1 &
pid=$!

poll 60 find_window || fail "no window titled \"$caption\" appeared"
echo "window $wid: $(xdotool getwindowgeometry "$wid" | tr '\n' ' ')"

# The ribbon is drawn.
drawn_now() { shoot first && drawn "$shot"; }
poll 30 drawn_now || fail "no ribbon drawn in the window ($shot)"
first=$shot
echo "ribbon drawn: $first"

# It tumbles: the picture changes on its own.
moved() { shoot tumbling && drawn "$shot" && ! same "$first" "$shot"; }
poll 30 moved || fail "the ribbon does not tumble ($first, $shot)"
echo "tumbles: $first differs from $shot"

# File > Show Current Params opens a modal message box titled "Spirelle":
# while it is open no frame step runs, so the ribbon stands still; once it is
# answered the ribbon tumbles again.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
find_box() {
  box=$(xdotool search --name '^Spirelle$' 2>/dev/null | head -n1)
  [ -n "$box" ]
}
box=""
for attempt in 1 2 3; do
  xdotool key F10
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key Return
  poll 5 find_box && break
  xdotool key Escape Escape
done
[ -n "$box" ] || fail "File > Show Current Params opened no message box"
still() {
  shoot "$1-a"
  local a=$shot
  sleep 0.3
  shoot "$1-b"
  same "$a" "$shot"
}
# The box itself may still be painting over the middle of the window: wait
# for two shots that agree; a ribbon that kept turning never gives them.
poll 15 still box-open || fail "the ribbon turns while the message box is open ($shot)"
echo "message box open: the frame steps wait"
xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
xdotool key Return
gone() { ! xdotool search --name '^Spirelle$' >/dev/null 2>&1; }
poll 15 gone || fail "the message box did not close on Return"
boxed=$shot
moved_again() { shoot box-closed && ! same "$boxed" "$shot"; }
poll 30 moved_again || fail "the ribbon does not tumble again after the message box"
echo "message box answered: it tumbles again"

# Space stops it: once the keypress is handled, two shots some frames apart agree.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
xdotool key space
poll 15 still stopped || fail "the ribbon keeps turning after the space key"
stopped=$shot
echo "space stops it: $stopped unchanged"

# Stopped, it waits for messages instead of spinning: the process is asleep
# in nearly every look (a spinning loop is never seen asleep).
asleep=0
exe_pid=$(xdotool getwindowpid "$wid" 2>/dev/null)
if [ -n "$exe_pid" ] && [ -r "/proc/$exe_pid/stat" ]; then
  for _ in $(seq 20); do
    state=$(sed 's/^.*) //' "/proc/$exe_pid/stat" | cut -d' ' -f1)
    [ "$state" = S ] && asleep=$((asleep + 1))
    sleep 0.05
  done
  [ "$asleep" -ge 15 ] || fail "stopped, the program was asleep in only $asleep of 20 looks"
  echo "stopped, it sleeps: asleep in $asleep of 20 looks"
else
  echo "no process id for the window: the sleep check is skipped"
fi

# A curve key changes it while the view stands still: 2 is the Helix.
xdotool key 2
changed() { shoot helix && drawn "$shot" && ! same "$stopped" "$shot"; }
poll 30 changed || fail "the key 2 did not change the curve ($stopped, $shot)"
helix=$shot
echo "key 2 changes the curve: $helix"
# ... and the picture stays put, since tumbling is still off.
sleep 0.3
shoot helix-again
same "$helix" "$shot" || fail "tumbling resumed after the curve key ($helix, $shot)"

# Waits up to 10 s for the program to end; fails unless its exit code is 0.
ends_with_zero() {
  local code=""
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      code=$?
      break
    fi
    sleep 0.1
  done
  [ -n "$code" ] || fail "spirelle.exe still runs 10 s after $1"
  pid=""
  [ "$code" -eq 0 ] || fail "spirelle.exe exited with code $code after $1, not 0"
  echo "$1 ends it: exit code 0"
}

# The keypad's + pans as the main keyboard's does, and a left click moves
# the eye nearer: each changes the still picture.
before=$shot
xdotool key KP_Add
panned() { shoot keypad-plus && ! same "$before" "$shot"; }
poll 30 panned || fail "the keypad + did not pan the view ($before, $shot)"
echo "keypad + pans: $shot"
before=$shot
xdotool mousemove --window "$wid" 200 200 click 1
nearer() { shoot left-click && ! same "$before" "$shot"; }
poll 30 nearer || fail "a left click did not move the view ($before, $shot)"
echo "left click moves nearer: $shot"

# A wheel notch moves as far as a click: down (5) gives back the picture from
# before the left click, up (4) the one after it, pixel for pixel.
clicked=$shot
xdotool click 5
wheel_back() { shoot wheel-down && same "$before" "$shot"; }
poll 30 wheel_back || fail "a wheel notch down did not undo the left click ($before, $shot)"
xdotool click 4
wheel_near() { shoot wheel-up && same "$clicked" "$shot"; }
poll 30 wheel_near || fail "a wheel notch up did not move as a left click does ($clicked, $shot)"
echo "the wheel moves a click's distance a notch: $shot"

# Dragging with the middle button turns the view, and it stays turned after
# the button comes up.
before=$shot
xdotool mousemove --window "$wid" 200 200 mousedown 2
xdotool mousemove --window "$wid" 240 215
xdotool mousemove --window "$wid" 280 230 mouseup 2
turned() { shoot middle-drag && ! same "$before" "$shot"; }
poll 30 turned || fail "a middle-button drag did not turn the view ($before, $shot)"
poll 15 still dragged || fail "the view kept moving after the drag ($shot)"
echo "a middle-button drag turns the view: $shot"

# A few tumbling frames, stopped again; then File > Copy View as Command and
# File > Save Picture..., each through F10, Down and its mnemonic.
xdotool key space
sleep 0.4
xdotool key space
poll 15 still stopped-again || fail "the ribbon keeps turning after the second space ($shot)"
file_item() {
  xdotool key F10
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key "$1"
}
copied() { wine "$windows_dir/clipboard_text.exe" >"$out/command.txt" 2>/dev/null && grep -q -- '--view' "$out/command.txt"; }
for attempt in 1 2 3; do
  file_item c
  poll 5 copied && break
  xdotool key Escape Escape
done
copied || fail "File > Copy View as Command put no command on the clipboard"
# It says so in a box: Enter closes it.
poll 10 find_box || fail "Copy View as Command did not say that it copied"
xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
xdotool key Return
poll 15 gone || fail "the note that the command was copied did not close on Return"
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
command_text=$(cat "$out/command.txt")
echo "copied: $command_text"
# The command, run by cmd.exe where it was pasted: it writes
# spirelle-view.png beside it.
printf '@%s\r\n' "$command_text" >"$out/copied.cmd"
(cd "$out" && wine cmd /c copied.cmd </dev/null >"$out/render.log" 2>&1) ||
  fail "the copied command failed: $(cat "$out/render.log")"
[ -f "$out/spirelle-view.png" ] || fail "the copied command wrote no spirelle-view.png"

saved_name=$(winepath -w "$out/saved.png" 2>/dev/null)
find_save() {
  save_box=$(xdotool search --name '^Save Picture$' 2>/dev/null | head -n1)
  [ -n "$save_box" ]
}
for attempt in 1 2 3; do
  file_item p
  poll 5 find_save && break
  xdotool key Escape Escape
done
[ -n "${save_box:-}" ] || fail "File > Save Picture... opened no Save Picture dialog"
xdotool windowfocus --sync "$save_box" 2>/dev/null || xdotool windowfocus "$save_box"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "$saved_name"
xdotool key Return
saved() { [ -s "$out/saved.png" ]; }
poll 15 saved || fail "the Save Picture dialog wrote no $out/saved.png"
save_gone() { ! find_save; }
poll 15 save_gone || fail "the Save Picture dialog stays open"
"$frame_compare" "$out/saved.png" "$out/spirelle-view.png" --exact ||
  fail "the copied command's picture differs from the saved one"
echo "the copied command draws what Save Picture saved, pixel for pixel"

# A close request (WM_CLOSE, as from the close box) ends the program.
wine taskkill /im spirelle.exe >/dev/null 2>&1
ends_with_zero "the close request"

# Again through the menu compiled into the program: F10 enters the menu bar
# (File has no mnemonic), Down opens File, x is E&xit.
wine "$program" </dev/null >>"$out/program.log" 2>&1 &
pid=$!
poll 60 find_window || fail "no window in the second run"
poll 30 drawn_now || fail "no ribbon drawn in the second run ($shot)"
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
for attempt in 1 2 3; do
  xdotool key F10
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key x
  for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 0.1
  done
  xdotool key Escape Escape
done
ends_with_zero "File > Exit"
