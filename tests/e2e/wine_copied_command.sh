#!/usr/bin/env bash
# wine_copied_command.sh PREFIX WINDOWS_DIR OUT_DIR
#
# The copied command's quoting on Windows, run by cmd.exe under Wine: for
# file names with quotes, carets, ampersands, bangs, parentheses,
# and blanks, the command line the program
# writes draws the same picture as the renderer given the name directly,
# and runs nothing the name says; a name with %VAR%, $ or ` is refused.
# (Non-ASCII names are left out: Wine's cmd reads a batch file in another
# code page than the one the program writes.)
set -uo pipefail

prefix=$1 windows_dir=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
render="$windows_dir/spirelle-render.exe"
probe="$windows_dir/shell_words_probe.exe"

if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  if [ ! -f "$render" ] || [ ! -f "$probe" ]; then
    echo "SKIP: $render or $probe not found (make windows builds them; it needs mingw-w64)"
    exit 77
  fi
  export SPIRELLE_WINE_SESSION=1
  exec "$here/wine_session.sh" "$prefix" "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out/data" "$out/run"
out=$(realpath "$out")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

names=(
  "plain.csv"
  "with blanks.csv"
  "it's.csv"
  'a&b^c!d(1);x.csv'
  "a&&echo PWNED3&x.csv"
  "κ été 😀 Ñ.csv"
)
view=(--steps 40 --size 64x48 --screen 96x72)
for name in "${names[@]}"; do
  printf 's,kappa,tau\n0,1,0\n4,2,0.5\n9,0.5,-1\n' >"$out/data/$name"
  path="Z:${out//\//\\}\\data\\$name"
  (cd "$out/run" && wine "$render" --curve "$path" "${view[@]}" --output direct.png \
    </dev/null >/dev/null 2>"$out/err")
  [ -f "$out/run/direct.png" ] || { fail "$name: the renderer drew nothing: $(cat "$out/err")"; continue; }
  line=$(wine "$probe" 'Z:'"${render//\//\\}" --curve "$path" "${view[@]}" --output copied.png \
           </dev/null 2>/dev/null | tr -d '\r')
  case "$line" in refused:*) fail "$name: $line"; continue ;; esac
  if LC_ALL=C grep -q '[^ -~]' <<<"$name"; then
    # Beyond ASCII the line must hold the name as typed (the UTF-8 code page
    # of the programs' manifest). Wine's cmd reads a batch file in the OEM
    # code page, even after chcp 65001, so it is not run here; a line pasted
    # at a prompt is Unicode.
    case "$line" in
      *"$name"*) echo "ok: $name (as typed in the command)" ;;
      *) fail "$name: the command does not hold the name as typed: $line" ;;
    esac
    rm -f "$out/run/"* "$out/data/$name"
    continue
  fi
  printf '@%s\r\n' "$line" >"$out/run/copied.cmd"
  (cd "$out/run" && wine cmd /c copied.cmd </dev/null >/dev/null 2>"$out/err")
  if ! cmp -s "$out/run/direct.png" "$out/run/copied.png"; then
    fail "$name: the command through cmd did not draw the same picture: $line"
  fi
  left=$(cd "$out/run" && ls -A | grep -v '^direct.png$\|^copied.png$\|^copied.cmd$' | tr '\n' ' ')
  [ -z "$left" ] || fail "$name: the command made $left"
  [ -z "$(ls -A "$out" | grep -i pwned)" ] || fail "$name: the command ran what the name says"
  rm -f "$out/run/"* "$out/data/$name"
  echo "ok: $name"
done

# What cmd (%VAR%) or PowerShell ($x, `) would expand inside quotes is refused.
for name in '%PATH%.csv' 'x $(touch PWNED).csv' 'w`touch PWNED2`.csv'; do
  line=$(wine "$probe" --curve "Z:\\data\\$name" </dev/null 2>/dev/null | tr -d '\r')
  case "$line" in
    "refused: it has "*", which the Windows command prompt or PowerShell would not take literally") echo "ok: $name refused" ;;
    *) fail "$name was not refused: $line" ;;
  esac
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the copied command takes every name literally in cmd"
