# Sourced by the scripts that drive spirelle.exe's windows under Wine with
# xdotool, after they have started their Wine session. Sets `caption` (the
# main window's) and `pid` (the program's, empty until the script starts it)
# and gives them these helpers:
#   fail MESSAGE          says FAIL, ends the program and the script (exit 1)
#   poll SECONDS COMMAND  runs COMMAND every 0.1 s until it succeeds, or the
#                         time is up (status 1), or the program ended (fail)
#   named TITLE           the first X window of that title
#   find_window           sets `wid` to the main window, if it is there
#   find_named TITLE      sets `found` to a window of that title, if it is there
#   gone TITLE            there is no window of that title
#   focus WID             gives WID the keyboard
#   open_dialog           Types > Custom... from the main window `wid`; sets
#                         `found` to the Custom Curve dialog
#   close_main_window     alt+F4 to the main window; fails unless the program
#                         ends within 10 s with exit code 0
#   shoot NAME            the main window's picture into the next numbered file
#                         of `out`, named in `shot`
#   same A B              the two pictures have the same pixels
#   still NAME            two pictures 0.4 s apart are the same: nothing moves
# (a script may define its own shoot, same and still after sourcing this).
caption="Spirelle, Ver 1.2, Feb 23, 2001"
pid=""

fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}

poll() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while [ $tries -gt 0 ]; do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "spirelle.exe ended early"
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

named() { xdotool search --name "^$1\$" 2>/dev/null | head -n1; }
find_window() { wid=$(named "$caption"); [ -n "$wid" ]; }
find_named() { found=$(named "$1"); [ -n "$found" ]; }
gone() { [ -z "$(named "$1")" ]; }
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null; sleep 0.2; }

open_dialog() {
  focus "$wid"
  # Types is the second menu, Down opens it; C is the mnemonic of Custom...
  xdotool key F10
  sleep 0.2
  xdotool key Right
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key c
  poll 10 find_named "Custom Curve"
}

close_main_window() {
  local code
  focus "$wid"
  xdotool key alt+F4
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "spirelle.exe still runs after alt+F4"
  wait "$pid"
  code=$?
  pid=""
  [ $code -eq 0 ] || fail "exit code $code"
  echo "closed with exit code 0"
}

shot_count=0
shoot() {
  shot_count=$((shot_count + 1))
  shot="$out/$(printf '%02d' $shot_count)-$1.png"
  import -window "$wid" "$shot" 2>/dev/null
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
still() {
  shoot "$1-a"
  local a=$shot
  sleep 0.4
  shoot "$1-b"
  same "$a" "$shot"
}
