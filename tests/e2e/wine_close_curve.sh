#!/usr/bin/env bash
# wine_close_curve.sh PREFIX WINDOWS_DIR OUT_DIR
#
# The Windows program under Wine: Parameters > Close the Curve... on
# kappa = 1 + 1.8 cos s, tau = 1.4 asks the period and the repeats, names the
# multipliers found in a box and draws the closed curve, whose closed
# rotation-minimising ribbon Curve Facts says meets; on the Random type it
# says at once that the curve cannot be closed and opens no dialog.
set -uo pipefail

prefix=$1 windows_dir=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
program="$windows_dir/spirelle.exe"

if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  if [ ! -f "$program" ]; then
    echo "SKIP: $program not found (make windows builds it; it needs mingw-w64)"
    exit 77
  fi
  for tool in xdotool import compare; do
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
. "$here/wine_window_driver.sh"

# An item of Parameters (the fourth menu) by its mnemonic: Close the
# Curve... is c, Curve Facts... f.
parameters_item() {
  focus "$wid"
  xdotool key F10
  sleep 0.2
  xdotool key Right Right Right
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key "$1"
}
open_close_dialog() { parameters_item c; }
box_text() { wine "$windows_dir/window_text.exe" Spirelle 2>/dev/null | tr -d '\r'; }

wine "$program" --kappa "1 + 1.8*cos(s)" --tau 1.4 --tumble off </dev/null >"$out/program.log" 2>&1 &
pid=$!
poll 60 find_window || fail "no main window"
poll 15 still open || fail "the first picture does not settle"
before=$shot

open_close_dialog
poll 10 find_named "Close the Curve" || fail "Parameters > Close the Curve... opened no dialog"
dialog=$found
focus "$dialog"
# The focus starts in Period with its text selected: typing replaces it.
xdotool type --delay 20 "2*pi"
xdotool key Tab
xdotool type --delay 20 "4"
xdotool key Return
poll 10 gone "Close the Curve" || fail "OK did not close the dialog"
poll 60 find_named Spirelle || fail "no box named the multipliers found"
text=$(box_text)
echo "$text" | grep -qF "The curve closes after 4 periods of 6.28319, each turning 1/4 of a turn" ||
  fail "the box says: $text"
echo "$text" | grep -qF "Kappa Multiplier = 0.88278747819" || fail "the box says: $text"
echo "the box names the multipliers: $(echo "$text" | grep -o 'Kappa Multiplier = [0-9.]*, Tau Multiplier = [0-9.]*')"
focus "$found"
xdotool key Return
poll 10 gone Spirelle || fail "the box did not close on Return"
changed() { shoot closed && ! same "$before" "$shot" && still closed-still; }
poll 30 changed || fail "the curve did not change after OK ($before, $shot)"
echo "closed: the picture changed ($shot)"

# Its closed rotation-minimising ribbon: View (the third menu) > Close the
# Ribbon (its mnemonic h); Curve Facts (Parameters, F) says its ends meet.
focus "$wid"
xdotool key F10
sleep 0.2
xdotool key Right Right
sleep 0.2
xdotool key Down
sleep 0.2
xdotool key h
sleep 1
parameters_item f
poll 60 find_named "Curve Facts" || fail "Parameters > Curve Facts... showed no box"
facts=$(wine "$windows_dir/window_text.exe" "Curve Facts" 2>/dev/null | tr -d '\r')
echo "$facts" | grep -qE "The ribbon's ends meet \([0-9.]+e-1[1-5] apart\)" ||
  fail "Curve Facts does not say the closed ribbon's ends meet: $facts"
import -window "$found" "$out/curve-facts.png" 2>/dev/null
echo "Curve Facts: $(echo "$facts" | grep -oE "The ribbon's ends meet [^\\]*")"
focus "$found"
xdotool key Return
poll 10 gone "Curve Facts" || fail "the Curve Facts box did not close on Return"

# The Random type: said at once, no dialog.
focus "$wid"
xdotool type "6"
sleep 0.5
open_close_dialog
poll 10 find_named Spirelle || fail "no box for the Random type"
text=$(box_text)
echo "$text" | grep -qF "Random type draws its curvature and torsion afresh" || fail "the box says: $text"
[ -z "$(named "Close the Curve")" ] || fail "the dialog opened for the Random type"
echo "Random: the box says it cannot be closed, no dialog"
focus "$found"
xdotool key Return
poll 10 gone Spirelle || fail "the box did not close on Return"

close_main_window
