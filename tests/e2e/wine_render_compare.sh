#!/usr/bin/env bash
# wine_render_compare.sh PREFIX WINDOWS_DIR LINUX_RENDER FRAME_COMPARE OUT_DIR
#
# Draws the same frames with spirelle-render.exe under Wine (the real GDI
# rasterising) and with the Linux spirelle-render (the Qt stand-in), and
# checks that they agree except along Panel outlines (see frame_compare). The
# ribbons' numbers must agree to the last bit: the same formulas in double on
# both sides. Prints the figures of every frame and a total.
set -uo pipefail

prefix=$1 windows_dir=$2 linux_render=$3 frame_compare=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
windows_render="$windows_dir/spirelle-render.exe"

if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  if [ ! -f "$windows_render" ]; then
    echo "SKIP: $windows_render not found (make windows builds it; it needs mingw-w64)"
    exit 77
  fi
  export SPIRELLE_WINE_SESSION=1
  exec "$here/wine_session.sh" "$prefix" "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out"

frames=()
for type in pseudobaseball helix vortex phone-cord ruffle random; do
  for colour in "" --two-colour; do
    for shading in "" --fast-shading; do
      frames+=("--type $type $colour $shading")
    done
  done
done
frames+=("--type helix --rotate 0.5235987755,0.3,-0.2"
         "--type vortex --two-colour --pan 120,-75 --dolly -0.5"
         "--type ruffle --light-below --rotate 1.2,0,0.4 --lens 0.6666666666666666")

failures=0
total_pixels=0 total_outline=0 total_differing=0 worst=0
i=0
for frame in "${frames[@]}"; do
  i=$((i + 1))
  name=$(printf '%02d' "$i")
  # shellcheck disable=SC2086  # each frame is a list of options
  args=($frame --size 640x480 --screen 1280x1024)
  if ! wine "$windows_render" "${args[@]}" --output "$out/$name-windows.png" \
      --stations "$out/$name-windows.csv" >"$out/$name-windows.log" 2>&1; then
    echo "FAIL [$frame]: spirelle-render.exe failed:"; cat "$out/$name-windows.log"
    failures=$((failures + 1)); continue
  fi
  if ! "$linux_render" "${args[@]}" --output "$out/$name-linux.png" \
      --stations "$out/$name-linux.csv" >"$out/$name-linux.log" 2>&1; then
    echo "FAIL [$frame]: spirelle-render failed:"; cat "$out/$name-linux.log"
    failures=$((failures + 1)); continue
  fi
  # Windows' C library ends lines with CR LF.
  if ! diff -q <(tr -d '\r' <"$out/$name-windows.csv") "$out/$name-linux.csv" >/dev/null; then
    echo "FAIL [$frame]: the ribbon's numbers differ between the platforms:"
    diff <(tr -d '\r' <"$out/$name-windows.csv") "$out/$name-linux.csv" | head -n 6
    failures=$((failures + 1))
  fi
  result=$("$frame_compare" "$out/$name-windows.png" "$out/$name-linux.png" \
    --diff "$out/$name-diff.png")
  status=$?
  echo "[$frame] $result"
  [ $status -eq 0 ] || failures=$((failures + 1))
  read -r pixels outline differing < <(sed -E \
    's/^pixels ([0-9]+), outline ([0-9]+), differing ([0-9]+).*/\1 \2 \3/;q' <<<"$result")
  total_pixels=$((total_pixels + pixels))
  total_outline=$((total_outline + outline))
  total_differing=$((total_differing + differing))
  if [ "$outline" -gt 0 ]; then
    share=$((differing * 1000 / outline))
    [ $share -gt $worst ] && worst=$share
  fi
done

echo "total over ${#frames[@]} frames: $total_differing differing of $total_pixels pixels," \
  "$total_outline outline pixels; worst frame $((worst / 10)).$((worst % 10))% of its outline"
if [ $failures -ne 0 ]; then
  echo "$failures of ${#frames[@]} frames disagree; pictures in $out"
  exit 1
fi
