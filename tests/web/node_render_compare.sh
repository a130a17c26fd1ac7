#!/usr/bin/env bash
# node_render_compare.sh WEB_DIR LINUX_RENDER FRAME_COMPARE OUT_DIR
#
# Draws the same frames with the WebAssembly renderer under Node
# (WEB_DIR/spirelle-render.js) and with the Linux spirelle-render, and checks
# that the two builds compute the same ribbon and the same pictures: the
# stations to the last bit or within a few units in the last place (the
# WebAssembly C library's sin and cos differ from glibc's in the last bit for
# a few per cent of arguments), the frames exactly but for pixels within one
# pixel of an outline (frame_compare). Prints the figures of every frame and a
# total; 77 when the browser build or Node is missing.
set -uo pipefail

web_dir=$1 linux_render=$2 frame_compare=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
web_render="$web_dir/spirelle-render.js"
# Measured: at most 11 ulp (Phone-cord, whose 160 steps carry a last-bit
# difference of sin along the curve); this leaves room, and a real fault in
# the arithmetic lands far beyond it.
max_ulps=32

if [ ! -f "$web_render" ]; then
  echo "SKIP: $web_render not found (make web builds it; it needs emscripten)"
  exit 77
fi
if ! command -v node >/dev/null 2>&1; then
  echo "SKIP: node not found"
  exit 77
fi

rm -rf "$out"
mkdir -p "$out"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$out/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fi

frames=()
for type in pseudobaseball helix vortex phone-cord ruffle "random --seed 7"; do
  for colour in "" --two-colour; do
    frames+=("--type $type $colour")
  done
done
frames+=("--type helix --fast-shading --rotate 0.5235987755,0.3,-0.2"
         "--type vortex --two-colour --pan 120,-75 --dolly -0.5"
         "--type ruffle --light-below --rotate 1.2,0,0.4 --lens 1.5"
         "--type helix --steps 10000 --two-colour")

failures=0 exact_stations=0 all_stations=0 worst_ulps=0 total_pixels=0 total_differing=0
i=0
for frame in "${frames[@]}"; do
  i=$((i + 1))
  name=$(printf '%02d' "$i")
  # shellcheck disable=SC2206  # each frame is a list of options
  args=($frame --size 640x480 --screen 1280x1024)
  if ! node "$web_render" "${args[@]}" --output "$out/$name-web.png" \
      --stations "$out/$name-web.csv" >"$out/$name-web.log" 2>&1; then
    echo "FAIL [$frame]: spirelle-render.js failed:"; cat "$out/$name-web.log"
    failures=$((failures + 1)); continue
  fi
  if ! "$linux_render" "${args[@]}" --output "$out/$name-linux.png" \
      --stations "$out/$name-linux.csv" >"$out/$name-linux.log" 2>&1; then
    echo "FAIL [$frame]: spirelle-render failed:"; cat "$out/$name-linux.log"
    failures=$((failures + 1)); continue
  fi
  numbers=$(/usr/bin/python3 "$here/compare_stations.py" "$out/$name-web.csv" \
    "$out/$name-linux.csv" $max_ulps)
  [ $? -eq 0 ] || failures=$((failures + 1))
  echo "[$frame] stations: $numbers"
  read -r exact_now stations_now ulps_now < <(sed -E \
    's/^([0-9]+) of ([0-9]+) stations bit-identical, largest difference ([0-9.]+).*/\1 \2 \3/;q' <<<"$numbers")
  exact_stations=$((exact_stations + ${exact_now:-0}))
  all_stations=$((all_stations + ${stations_now:-0}))
  worst_ulps=$(awk -v a="$worst_ulps" -v b="${ulps_now:-0}" 'BEGIN { print (b > a ? b : a) }')
  result=$("$frame_compare" "$out/$name-linux.png" "$out/$name-web.png" --diff "$out/$name-diff.png")
  status=$?
  echo "[$frame] pixels: $result"
  [ $status -eq 0 ] || failures=$((failures + 1))
  read -r pixels differing < <(sed -E \
    's/^pixels ([0-9]+), outline [0-9]+\/[0-9]+, differing ([0-9]+).*/\1 \2/;q' <<<"$result")
  total_pixels=$((total_pixels + ${pixels:-0}))
  total_differing=$((total_differing + ${differing:-0}))
done

# The same options are refused the same way.
node "$web_render" --size 0x0 --output "$out/never.png" >"$out/refused.log" 2>&1
status=$?
if [ $status -ne 2 ] || [ -e "$out/never.png" ]; then
  echo "FAIL: a bad option gave status $status under Node"; failures=$((failures + 1))
fi

echo "total over ${#frames[@]} frames: stations bit-identical $exact_stations of $all_stations," \
  "largest difference $worst_ulps ulp; $total_differing of $total_pixels pixels differ"
if [ $failures -ne 0 ]; then
  echo "$failures checks disagree; pictures in $out"
  exit 1
fi
