#!/usr/bin/env bash
# wine_custom_dialog.sh PREFIX WINDOWS_DIR OUT_DIR
#
# The Windows program under Wine: a bad --kappa on its command line is shown
# in a message box and the window still opens; Types > Custom... opens the
# dialog, a bad formula keeps OK from closing it, two good formulas typed in
# and OK change the curve, and Cancel changes nothing; its r(t) page shows in
# its place and back, keeping what was typed, and OK there draws r(t).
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


# A bad formula on the command line: its message, then the window.
wine "$program" --kappa "1 + 2*sine(s)" </dev/null >"$out/program.log" 2>&1 &
pid=$!
poll 60 find_named Spirelle || fail "no message box for the bad --kappa"
box=$found
echo "bad --kappa: message box $box"
focus "$box"
xdotool key Return
poll 15 gone Spirelle || fail "the message box did not close on Return"
poll 30 find_window || fail "no main window after the message box"
echo "window $wid opens after it"

# Still pictures from here on.
focus "$wid"
xdotool key space
poll 15 still stopped || fail "the ribbon keeps turning after the space key"
before=$shot
open_dialog || fail "Types > Custom... opened no dialog"
dialog=$found
echo "Custom Curve dialog $dialog"
focus "$dialog"
# The focus starts in Kappa(s) with its text selected: typing replaces it.
xdotool type --delay 20 "1 + 2*sine(s)"
xdotool key Return
sleep 0.5
[ -n "$(named "Custom Curve")" ] || fail "OK closed the dialog with a bad formula"
echo "a bad formula keeps the dialog open"
# A letter beyond ASCII is named as it was typed, as on Linux and in the
# browser (the program's UTF-8 code page), read from the dialog itself.
xdotool key End shift+Home
xdotool type --delay 20 "2κ+s"
labels() { wine "$windows_dir/window_text.exe" "Custom Curve" 2>/dev/null | tr -d '\r'; }
named_as_typed() { labels | grep -qF 'at column 2: unexpected character "κ"'; }
poll 10 named_as_typed || fail "2κ+s is not named as typed: $(labels)"
echo "2κ+s: the dialog names the character as typed"
xdotool key End shift+Home
xdotool type --delay 20 "2 + sin(3*s)"
xdotool key Tab
xdotool type --delay 20 "s/2"
xdotool key Return
poll 10 gone "Custom Curve" || fail "OK did not close the dialog with two good formulas"
changed() { shoot custom && ! same "$before" "$shot" && still custom-still; }
poll 30 changed || fail "the curve did not change after OK ($before, $shot)"
custom=$shot
echo "OK: the curve changed ($custom)"

open_dialog || fail "Types > Custom... opened no dialog the second time"
focus "$found"
xdotool type --delay 20 "s"
xdotool key Escape
poll 10 gone "Custom Curve" || fail "Escape did not close the dialog"
sleep 0.5
shoot cancelled
same "$custom" "$shot" || fail "Cancel changed the picture ($custom, $shot)"
echo "Cancel: nothing changed"

# The dialog's other way in: Parametric r(t)... shows the r(t) page in its
# place, Kappa and Tau... turns back to the formulas as they were typed, and
# OK on the r(t) page draws the twisted cubic.
open_dialog || fail "Types > Custom... opened no dialog the third time"
focus "$found"
xdotool type --delay 20 "1 + s"
xdotool key alt+p
page_shows() { labels | grep -qxF "$1"; }
poll 10 page_shows $'231\ton\tcos(t)' || fail "Parametric r(t)... showed no r(t) page: $(labels)"
find_named "Custom Curve" && import -window "$found" "$out/parametric-page.png" 2>/dev/null
echo "Parametric r(t)...: the r(t) page in the dialog's place"
focus "$found"
xdotool key alt+k
poll 10 page_shows $'201\ton\t1 + s' || fail "Kappa and Tau... lost what was typed: $(labels)"
find_named "Custom Curve" && import -window "$found" "$out/formula-page.png" 2>/dev/null
echo "Kappa and Tau...: the formulas page, 1 + s as typed"
focus "$found"
xdotool key alt+p
poll 10 page_shows $'231\ton\tcos(t)' || fail "no r(t) page the second time: $(labels)"
focus "$found"
xdotool type --delay 20 "t"
for field in "t^2/2" "t^3/6" "-2" "2"; do
  xdotool key Tab
  xdotool type --delay 20 "$field"
done
poll 10 page_shows $'235\ton\t2' || fail "the r(t) fields were not typed: $(labels)"
xdotool key Return
poll 10 gone "Custom Curve" || fail "OK did not close the r(t) page"
cubic() { shoot cubic && ! same "$custom" "$shot" && still cubic-still; }
poll 30 cubic || fail "the curve did not change after OK on the r(t) page"
echo "OK on the r(t) page: the twisted cubic drawn ($shot)"

close_main_window
