#!/usr/bin/env bash
# wine_warnings.sh PREFIX WINDOWS_DIR FRAME_COMPARE OUT_DIR
#
# The Windows program under Wine, where a curve is not a finite number
# somewhere: the Custom Curve dialog says so under the field, for the current
# steps and step size, and keeps OK unavailable; a curve made undefined by a
# key (more steps) is said once in a message box, no more on later changes of
# the same curve, and the window draws the ribbon up to its last defined
# station: Save Picture gives what the renderer draws of the stations up to
# there, in the view the window copies.
set -uo pipefail

prefix=$1 windows_dir=$2 frame_compare=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
program="$windows_dir/spirelle.exe"
reader="$windows_dir/window_text.exe"

if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  for file in "$program" "$reader" "$windows_dir/spirelle-render.exe" \
              "$windows_dir/clipboard_text.exe"; do
    if [ ! -f "$file" ]; then
      echo "SKIP: $file not found (make windows builds it; it needs mingw-w64)"
      exit 77
    fi
  done
  if [ ! -x "$frame_compare" ]; then
    echo "FAIL: $frame_compare not built"
    exit 1
  fi
  for tool in xdotool; do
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
out=$(realpath "$out")
. "$here/wine_window_driver.sh"

# The controls of the window titled $1, as window_text.exe reads them from
# this process: "id<TAB>on|off<TAB>text" lines.
controls() { wine "$reader" "$1" </dev/null 2>/dev/null | tr -d '\r'; }
# The window's pixels, raw (no time stamps in the file), to tell a new
# picture from the last; the ribbon stands still (space), so a picture stays.
pixels() { import -window "$wid" -depth 8 "rgb:$1" 2>/dev/null; }
still_picture() {  # FILE: the window's picture once two looks agree
  pixels "$1.a" && sleep 0.2 && pixels "$1" && cmp -s "$1" "$1.a"
}
# A change seen through: the window draws a picture other than BEFORE's,
# and no box has come (a warning comes before the frame it belongs to is
# drawn, and holds that frame back while it is open).
drawn_or_box() { find_named Spirelle || { pixels "$out/now.rgb" && ! cmp -s "$out/now.rgb" "$before"; }; }
redrawn_without_a_box() {  # BEFORE WHAT
  before=$1
  poll 15 drawn_or_box || fail "$2: the window drew no new picture"
  gone Spirelle || fail "$2: a message box came: $(controls Spirelle)"
}

# The text of control $2 of window $1, and whether it is enabled.
control_text() { controls "$1" | awk -F '\t' -v id="$2" '$1 == id { print $3; exit }'; }
control_state() { controls "$1" | awk -F '\t' -v id="$2" '$1 == id { print $2; exit }'; }

# The dialog's controls: the fields 201 and 203, the lines under them 202 and
# 204; OK is 1.
dialog_says() {
  said_kappa=$(control_text "Custom Curve" 202)
  said_tau=$(control_text "Custom Curve" 204)
  ok=$(control_state "Custom Curve" 1)
  [ "$said_kappa" = "$1" ] && [ "$said_tau" = "$2" ] && [ "$ok" = "$3" ]
}
expect_dialog() {
  poll 10 dialog_says "$1" "$2" "$3" ||
    fail "$4: the dialog shows kappa \"$said_kappa\", tau \"$said_tau\", OK $ok"
  echo "$4: kappa \"$said_kappa\", tau \"$said_tau\", OK $ok"
}

wine "$program" </dev/null >"$out/program.log" 2>&1 &
pid=$!
poll 60 find_window || fail "no window titled \"$caption\" appeared"
focus "$wid"
xdotool key space
poll 10 still_picture "$out/before-dialog.rgb" || fail "the window's picture does not stand still"
open_dialog || fail "Types > Custom... opened no dialog"
dialog=$found
focus "$dialog"
expect_dialog "" "" on "Pseudobaseball's formulas"

# Pseudobaseball's 125 steps of 0.1 reach s = 12.4: sqrt(10 - s) is not a
# number beyond s = 10. The focus starts in Kappa(s) with its text selected.
xdotool type --delay 20 "sqrt(10-s)"
expect_dialog "kappa is not a finite number at s = 10.1 (and at 23 more steps, to the end)" "" \
  off "sqrt(10-s)"
xdotool key Return
xdotool key End shift+Home
xdotool type --delay 20 "sqrt(abs(10-s))"
xdotool key Tab
xdotool type --delay 20 "log(s-5)"
expect_dialog "" \
  "tau is not a finite number at s = 0.1 (and at 49 more steps; first finite again at s = 5.1)" \
  off "log(s-5) for tau"
# The keys typed after Enter reached the dialog: Enter had been handled.
[ "$(named "Custom Curve")" = "$dialog" ] || fail "Enter closed the dialog with kappa undefined"
echo "Enter leaves the dialog open"
xdotool key End shift+Home
xdotool type --delay 20 "sqrt(15-s)"
expect_dialog "" "" on "sqrt(15-s), defined up to s = 12.4"
xdotool key Return
poll 10 gone "Custom Curve" || fail "OK did not close the dialog with two defined formulas"
echo "OK takes them"

# The window's File menu, item by its mnemonic.
file_item() {
  focus "$wid"
  xdotool key F10
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key "$1"
}
# Defined at 125 steps: no box. N makes 187 steps, up to s = 18.6.
redrawn_without_a_box "$out/before-dialog.rgb" "a curve defined at every station"
echo "defined at every station: drawn, no box"
focus "$wid"
xdotool key N
poll 15 find_named Spirelle || fail "no message box after N made the curve undefined"
box=$found
expected="tau is not a finite number at s = 15.1 (and at 35 more steps, to the end).\\n\\nThe ribbon is drawn up to s = 15, where the curve is still defined."
# (awk -v would read the \n as escapes: the text comes in through the
# environment.)
said=$(controls Spirelle | want="$expected" awk -F '\t' '$3 == ENVIRON["want"] { print "yes" }')
[ "$said" = yes ] || fail "the box does not say what it should: $(controls Spirelle)"
echo "N: the box says: $expected"
focus "$box"
xdotool key Return
poll 15 gone Spirelle || fail "the message box did not close on Return"

# Another change of the same curve says nothing more.
focus "$wid"
poll 10 still_picture "$out/before-w.rgb" || fail "the window's picture does not stand still"
xdotool key W
redrawn_without_a_box "$out/before-w.rgb" "W"
echo "W: drawn wider, no second box"

# The window's picture against the renderer's of 151 stations (s = 0 to 15)
# in the window's own view: File > Save Picture..., then File > Copy View as
# Command, which copies those 151 stations (the renderer refuses 187).
saved_name=$(winepath -w "$out/saved.png" 2>/dev/null)
for attempt in 1 2 3; do
  file_item p
  poll 5 find_named "Save Picture" && break
  xdotool key Escape Escape
done
find_named "Save Picture" || fail "File > Save Picture... opened no Save Picture dialog"
focus "$found"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "$saved_name"
xdotool key Return
saved() { [ -s "$out/saved.png" ] && gone "Save Picture"; }
poll 15 saved || fail "the Save Picture dialog wrote no $out/saved.png"

copied() { wine "$windows_dir/clipboard_text.exe" >"$out/command.txt" 2>/dev/null && grep -q -- '--view' "$out/command.txt"; }
for attempt in 1 2 3; do
  file_item c
  poll 5 copied && break
  xdotool key Escape Escape
done
copied || fail "File > Copy View as Command put no command on the clipboard"
poll 10 find_named Spirelle || fail "Copy View as Command did not say that it copied"
focus "$found"
xdotool key Return
poll 15 gone Spirelle || fail "the note that the command was copied did not close on Return"
command_text=$(tr -d '\r' <"$out/command.txt")
echo "copied: $command_text"
case "$command_text" in *" --steps 151 "*) ;; *) fail "the copied command has no --steps 151" ;; esac
printf '@%s\r\n' "$command_text" >"$out/copied.cmd"
(cd "$out" && wine cmd /c copied.cmd </dev/null >"$out/render.log" 2>&1) ||
  fail "the copied command failed: $(cat "$out/render.log")"
[ -f "$out/spirelle-view.png" ] || fail "the copied command wrote no spirelle-view.png"
"$frame_compare" "$out/saved.png" "$out/spirelle-view.png" --exact ||
  fail "the window's picture is not the ribbon up to s = 15"
echo "the window draws the ribbon up to s = 15, pixel for pixel"

close_main_window
