#!/usr/bin/env bash
# wine_render_compare.sh PREFIX WINDOWS_DIR LINUX_RENDER FRAME_COMPARE OUT_DIR
#
# Draws the same frames with spirelle-render.exe under Wine (the real GDI
# rasterising) and with the Linux spirelle-render (the Qt stand-in), and
# checks that they agree except along Panel outlines (see frame_compare). The
# ribbons' numbers are compared too: the same formulas in double on both
# sides, but the two C libraries' sin and cos differ in the last bit for a few
# arguments, so they must agree to 1e-12 and the bit-identical share is
# reported. Prints the figures of every frame and a total.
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
# Qt (in the Linux renderer and frame_compare) wants a private runtime folder.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$out/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fi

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
         "--type ruffle --light-below --rotate 1.2,0,0.4 --lens 1.5")

failures=0
total_pixels=0 total_outline=0 total_differing=0 worst=0 exact_stations=0 all_stations=0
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
  numbers=$(paste -d, <(tr -d '\r' <"$out/$name-windows.csv") "$out/$name-linux.csv" |
    awk -F, -f "$here/wine_compare_stations.awk")
  numbers_status=$?
  echo "[$frame] stations: $numbers"
  if [ $numbers_status -ne 0 ]; then
    failures=$((failures + 1))
  fi
  read -r exact_now stations_now < <(sed -E 's/^([0-9]+) of ([0-9]+).*/\1 \2/' <<<"$numbers")
  exact_stations=$((exact_stations + exact_now))
  all_stations=$((all_stations + stations_now))
  result=$("$frame_compare" "$out/$name-windows.png" "$out/$name-linux.png" \
    --diff "$out/$name-diff.png")
  status=$?
  echo "[$frame] pixels: $result"
  [ $status -eq 0 ] || failures=$((failures + 1))
  read -r pixels outline differing < <(sed -E \
    's/^pixels ([0-9]+), outline ([0-9]+)\/[0-9]+, differing ([0-9]+).*/\1 \2 \3/;q' <<<"$result")
  total_pixels=$((total_pixels + pixels))
  total_outline=$((total_outline + outline))
  total_differing=$((total_differing + differing))
  # Worst share of all pixels, in thousandths of a per cent.
  share=$((differing * 100000 / pixels))
  [ $share -gt $worst ] && worst=$share
done

# A window larger than the real screen (the X server's 1280x1024 here) is
# drawn on a surface of its own size, as on the stand-in; --screen is
# honoured, and a window larger than it is refused on both.
if wine "$windows_render" --type helix --size 1600x1200 --output "$out/large-windows.png" \
    >"$out/large-windows.log" 2>&1 &&
  "$linux_render" --type helix --size 1600x1200 --output "$out/large-linux.png" \
    >"$out/large-linux.log" 2>&1; then
  result=$("$frame_compare" "$out/large-windows.png" "$out/large-linux.png" \
    --diff "$out/large-diff.png") || {
    echo "FAIL [1600x1200 on a 1280x1024 screen]: $result"
    failures=$((failures + 1))
  }
  echo "[1600x1200 on a 1280x1024 screen] pixels: $result"
else
  echo "FAIL: a window larger than the screen was not drawn:"
  cat "$out/large-windows.log" "$out/large-linux.log"
  failures=$((failures + 1))
fi
wine "$windows_render" --size 800x600 --screen 640x480 --output "$out/refused.png" \
  >"$out/refused.log" 2>&1
status=$?
if [ $status -ne 2 ] || [ -e "$out/refused.png" ] ||
  ! grep -q 'larger than --screen 640x480' "$out/refused.log"; then
  echo "FAIL: --size 800x600 --screen 640x480 gave status $status: $(cat "$out/refused.log")"
  failures=$((failures + 1))
fi

echo "total over ${#frames[@]} frames: $total_differing of $total_pixels pixels differ" \
  "($((total_differing * 100000 / total_pixels / 1000)).$(printf '%03d' $((total_differing * 100000 / total_pixels % 1000)))%)," \
  "all along outlines ($total_outline outline pixels on the Windows side); worst frame" \
  "$((worst / 1000)).$(printf '%03d' $((worst % 1000)))% of its pixels;" \
  "stations bit-identical: $exact_stations of $all_stations"
if [ $failures -ne 0 ]; then
  echo "$failures of ${#frames[@]} frames disagree; pictures in $out"
  exit 1
fi
