#!/usr/bin/env bash
# wine_session.sh PREFIX COMMAND [ARG...]
#
# Runs COMMAND inside a Wine session of its own: a fresh X server (Xvfb on a
# free display), the Wine prefix PREFIX (created on first use, kept for later
# runs) and a persistent wineserver, all torn down when COMMAND ends. COMMAND
# sees DISPLAY, WINEPREFIX and WINEDEBUG; its exit status is the session's.
# Exit status 77 (CTest's skip) means a tool is missing, said on stdout.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: wine_session.sh PREFIX COMMAND [ARG...]" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
shift

for tool in wine wineserver Xvfb; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps installs it); Wine test not run"
    exit 77
  fi
done

mkdir -p "$(dirname "$prefix")"
# One session per prefix at a time: they would share its wineserver.
exec 8>"$prefix.lock"
flock 8

work=$(mktemp -d "${TMPDIR:-/tmp}/spirelle-wine.XXXXXX")
xvfb_pid=""
export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko download prompts while the prefix is made, and no desktop
# menu entries for the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

cleanup() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A free display: Xvfb picks the number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "wine_session: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "wine_session: Xvfb gave no display number" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

if [ ! -f "$prefix/.spirelle-ready" ]; then
  echo "wine_session: making the Wine prefix $prefix"
  rm -rf "$prefix"
  if ! wineboot -i </dev/null >"$work/wineboot.log" 2>&1; then
    echo "wine_session: wineboot failed:" >&2
    cat "$work/wineboot.log" >&2
    exit 1
  fi
  # Without a window manager Wine's managed mode makes each DestroyWindow
  # wait two seconds; unmanaged windows draw their own frame.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    </dev/null >>"$work/wineboot.log" 2>&1
  wineserver -w
  touch "$prefix/.spirelle-ready"
fi

# A persistent server with no inherited pipes: otherwise every wine call waits
# for Wine's helper processes to let go of the caller's stdout.
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1

"$@"
