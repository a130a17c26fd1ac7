#!/usr/bin/env bash
# debian_program.sh DEB VERSION
#
# The program from the Debian package, unpacked into a temporary root
# (dpkg-deb -x): --version and --help answer without a display; on a virtual
# display (Xvfb, with a window manager) its window shows the ribbon; Help >
# Contents hands the installed help page (ROOT/usr/share/spirelle/) to the
# desktop's opener, caught here in place of xdg-open; and a close request
# ends it with exit code 0. Exit status 77: skipped, and why.
set -uo pipefail

deb=$1 version=$2
caption='^Spirelle, Ver 1\.2, Feb 23, 2001$'
skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}
[ -f "$deb" ] || skip "$deb not made (make package makes it; make test does where its tools are)"
for tool in dpkg-deb Xvfb xdotool import openbox; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/spirelle-deb-program.XXXXXX")
xvfb="" wm="" app=""
cleanup() {
  for pid in $app $wm $xvfb; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
waitFor() {  # SECONDS COMMAND...: every 0.1 s until it succeeds
  local tries=$(($1 * 10))
  shift
  while [ $tries -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack $deb"
program=$root/usr/bin/spirelle

# --- answers without a display ---
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" --version 2>&1)
[ "$answer" = "spirelle $version" ] || fail "spirelle --version says '$answer'"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" --help 2>&1)
grep -q '^Usage: spirelle ' <<<"$help" || fail "spirelle --help says '$help'"
echo "ok: --version and --help answer without a display"

# --- the window ---
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waitFor 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
waitFor 30 sh -c 'xdotool search --class . >/dev/null 2>&1' || fail "openbox did not start"

# The desktop's opener, as the program finds it on the PATH: here one that
# only writes down what it was asked to open.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$work/opened.log"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fi

"$program" >"$work/program.log" 2>&1 &
app=$!
wid=""
findWindow() {
  wid=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1)
  [ -n "$wid" ]
}
waitFor 40 findWindow || fail "no window titled like $caption appeared"
waitFor 30 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 ||
  xdotool windowfocus --sync "$wid" >/dev/null 2>&1

# Grey ramp pixels in the middle of the window: the ribbon is drawn.
rampDrawn() {
  import -window "$wid" -gravity center -crop 50%x50%+0+0 +repage \
    -format %c histogram:info:- 2>/dev/null |
    sed -n 's/^ *\([0-9]*\): *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\)[,)].*/\1 \2 \3 \4/p' |
    awk '$2 == $3 && $3 == $4 && $2 != 0 && $2 != 255 && $2 != 65535 { count += $1; shades++ }
         END { exit !(count >= 300 && shades >= 3) }'
}
waitFor 30 rampDrawn || fail "no ribbon in the window"
echo "ok: the installed program shows the ribbon"

# Help > Contents: Alt+H opens Help, c is Contents.
for attempt in 1 2 3; do
  xdotool key alt+h
  sleep 0.3
  xdotool key c
  waitFor 10 test -s "$work/opened.log" && break
  xdotool key Escape Escape
done
[ -s "$work/opened.log" ] || fail "Help > Contents opened nothing: $(cat "$work/program.log")"
asked=$(head -n1 "$work/opened.log")
[ "$asked" = "file://$root/usr/share/spirelle/spirelle-help.html" ] ||
  fail "Help > Contents opened '$asked', not the installed page"
echo "ok: Help > Contents opens the installed page $asked"

xdotool key alt+F4
waitFor 30 sh -c "! kill -0 $app 2>/dev/null" || fail "the program did not end"
wait "$app"
status=$?
app=""
[ $status -eq 0 ] || fail "exit code $status, expected 0"
echo "ok: the close request ends it with exit code 0"
