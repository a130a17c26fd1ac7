#!/usr/bin/env bash
# wine_render_files.sh PREFIX WINDOWS_DIR OUT_DIR
#
# The Windows renderer's files under Wine: each whole or not at all, all of
# a run or none, names compared as Windows compares them, a full disk
# reported with exit status 1 and the old file left as it was.
set -uo pipefail

prefix=$1 windows_dir=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
render="$windows_dir/spirelle-render.exe"

if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  if [ ! -f "$render" ]; then
    echo "SKIP: $render not found (make windows builds it; it needs mingw-w64)"
    exit 77
  fi
  export SPIRELLE_WINE_SESSION=1
  exec "$here/wine_session.sh" "$prefix" "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out/files"
out=$(realpath "$out")
files="$out/files"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run EXPECTED_STATUS ARG...: the renderer's status must be EXPECTED_STATUS;
# its messages are left in $out/err.
run() {
  local expected=$1 status
  shift
  (cd "$files" && wine "$render" "$@" </dev/null >"$out/stdout" 2>"$out/err.raw")
  status=$?
  grep -v 'wine32\|wine: ' "$out/err.raw" | tr -d '\r' >"$out/err"
  if [ "$status" -ne "$expected" ]; then
    fail "spirelle-render $* gave $status, not $expected: $(cat "$out/err")"
  fi
}
says() {
  grep -qF -- "$1" "$out/err" || fail "expected '$1', got: $(cat "$out/err")"
}
# The names in the folder, temporary files included.
names() { (cd "$1" && ls -A | tr '\n' ' '); }

cd "$files"
echo "the good old picture" >keep.png

run 1 --output keep.png --step-size 1e308 --obj x.obj
says "no mesh written"
[ "$(cat keep.png)" = "the good old picture" ] || fail "keep.png was replaced by a failed run"
[ "$(names "$files")" = "keep.png " ] || fail "left behind: $(names "$files")"

run 1 --output 'Z:\nonexistent\x.png' --stations keep.png
says 'cannot write Z:\nonexistent\x.png: '
[ "$(cat keep.png)" = "the good old picture" ] || fail "keep.png was replaced by a failed run"

# Windows compares names without case.
run 2 --output Same.png --svg same.PNG
says "--output and --svg name the same file same.PNG"

run 0 --size 64x48 --output keep.png --stations keep.csv
[ "$(head -c 4 keep.png | tail -c 3)" = "PNG" ] || fail "keep.png is not the new picture"
head -n 1 keep.csv | grep -q '^station,' || fail "keep.csv is not the stations"
[ "$(names "$files")" = "keep.csv keep.png " ] || fail "left behind: $(names "$files")"

# A device is written in place.
run 0 --output NUL

# The other reserved names, and these with an extension, are refused before
# anything opens them (a serial port or AUX would wait forever).
for name in aux.csv COM1 Lpt1.CSV prn con.csv nul.csv; do
  run 2 --curve "$name" --output x.png
  says "--curve: $name is a device, not a file"
done
for name in aux.png COM9.png con.png nul.png LPT2; do
  run 1 --output "$name"
  says "cannot write $name: a device, not a file"
done
# Current Windows reserves COM0 and LPT0 as well.
for name in COM0.png lpt0; do
  run 1 --output "$name"
  says "cannot write $name: a device, not a file"
done
[ "$(names "$files")" = "keep.csv keep.png " ] || fail "left behind: $(names "$files")"

# After \\?\ a name goes to the file system as it is: con.png there is an
# ordinary file, written as any other.
verbatim='\\?\Z:'"${files//\//\\}"'\con.png'
run 0 --size 64x48 --output "$verbatim"
[ "$(head -c 4 "$files/con.png" | tail -c 3)" = "PNG" ] || fail "$verbatim is not a new picture"
rm -f "$files/con.png"
[ "$(names "$files")" = "keep.csv keep.png " ] || fail "left behind: $(names "$files")"

# A JPEG past what the encoder holds is refused before anything is drawn.
run 1 --size 26755x26755 --output big.jpg
says "cannot write big.jpg: a JPEG picture holds at most 715,827,882 pixels"
[ "$(names "$files")" = "keep.csv keep.png " ] || fail "left behind: $(names "$files")"

# A sample file's cell is quoted as all outside text is: a byte that is not
# UTF-8 as 0xE9, a control character as U+XXXX.
printf 's,kappa,tau\n0,1,0\n1,1\351\033[2J,0\n' >cells.csv
run 2 --curve cells.csv --output x.png
says '--curve: cells.csv, line 3: kappa "10xE9U+001B[2J" is not a number'
rm -f cells.csv
[ "$(names "$files")" = "keep.csv keep.png " ] || fail "left behind: $(names "$files")"

# A surface larger than the system gives (here, larger than GDI makes a
# bitmap): the failure and what was asked for, and no file.
run 1 --size 64x48 --screen 32767x32767 --output big.png
says "Memory Problems!: Failure in Bitmap Allocation! (an off-screen surface of 32767 x 32767 pixels, 4096 MiB)"
[ "$(names "$files")" = "keep.csv keep.png " ] || fail "left behind: $(names "$files")"

# Ctrl-C (Wine turns SIGINT into the console's Ctrl-C) while drawing: the
# temporary files go, the old file stays.
rm -f keep.csv
wine "$render" --repeat 1000000 --steps 10000 --output keep.png --stations new.csv \
  </dev/null >/dev/null 2>&1 &
for _ in $(seq 200); do [ "$(ls -A | wc -l)" -ge 3 ] && break; sleep 0.05; done
# Ours, not another run's: the one working in this folder.
pid=""
for p in $(pgrep -f 'spirelle-render.exe --repeat 1000000'); do
  [ "$(readlink "/proc/$p/cwd")" = "$files" ] && pid=$p
done
[ -n "$pid" ] || fail "the interrupted run was not found"
if [ -n "$pid" ]; then
  kill -INT "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && { fail "Ctrl-C did not end the renderer"; kill -KILL "$pid"; }
fi
wait
[ "$(names "$files")" = "keep.png " ] || fail "an interrupted run left: $(names "$files")"
head -c 4 keep.png | tail -c 3 | grep -q PNG || fail "an interrupted run replaced keep.png"

# A full disk: a small tmpfs where this may mount one.
disk="$out/disk"
mkdir -p "$disk"
if mount -t tmpfs -o size=12k tmpfs "$disk" 2>/dev/null; then
  echo "the good old picture" >"$disk/keep.png"
  run 1 --size 400x300 --output "Z:$disk/keep.png"
  says "cannot write Z:$disk/keep.png: "
  [ "$(cat "$disk/keep.png")" = "the good old picture" ] || fail "a full disk replaced keep.png"
  [ "$(names "$disk")" = "keep.png " ] || fail "left on the full disk: $(names "$disk")"
  echo "full disk: $(cat "$out/err")"
  umount "$disk"
else
  echo "no small disk (mounting needs root): the full-disk case is not run"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the Windows renderer's files are whole or absent in every case"
