#!/usr/bin/env bash
# slide_outputs_compare.sh wine PREFIX WINDOWS_DIR LINUX_RENDER OUT_DIR
# slide_outputs_compare.sh node WEB_DIR LINUX_RENDER OUT_DIR
#
# The pictures for slides from another build's renderer (spirelle-render.exe
# under Wine, spirelle-render.js under Node) against the Linux one's: outlines
# off, a transparent background, JPEG, an animated GIF of a turn and of the
# growing curve, each file byte for byte the same (the same pixels through
# the same encoders); a video name refused the same way, nothing written.
# 77 when the other build or its runner is missing.
set -uo pipefail

kind=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
if [ "$kind" = wine ]; then
  prefix=$1 windows_dir=$2 linux_render=$3 out=$4
  other="$windows_dir/spirelle-render.exe"
  if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
    if [ ! -f "$other" ]; then
      echo "SKIP: $other not found (make windows builds it; it needs mingw-w64)"
      exit 77
    fi
    export SPIRELLE_WINE_SESSION=1
    exec "$here/wine_session.sh" "$prefix" "$0" "$kind" "$@"
  fi
  run_other() { wine "$other" "$@"; }
else
  web_dir=$1 linux_render=$2 out=$3
  other="$web_dir/spirelle-render.js"
  if [ ! -f "$other" ]; then
    echo "SKIP: $other not found (make web builds it; it needs emscripten)"
    exit 77
  fi
  if ! command -v node >/dev/null 2>&1; then
    echo "SKIP: node not found"
    exit 77
  fi
  run_other() { node "$other" "$@"; }
fi

rm -rf "$out"
mkdir -p "$out"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$out/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fi

cases=("outlines-off.png|--type helix --steps 400 --outlines off"
       "transparent.png|--type vortex --two-colour --background transparent"
       "slide.jpg|--type ruffle --size 800x450"
       "turn.gif|--type phone-cord --two-colour --size 320x240 --animate 1 --fps 10"
       "grow.gif|--size 320x240 --animate 1 --fps 20 --animation grow")

# The growing curve carries the frame at its end, its letters drawn in the
# system's font under Windows and in the renderer's own on Linux: every
# frame the same but for at most the letters' pixels.
letters_only() {
  command -v convert >/dev/null 2>&1 && command -v compare >/dev/null 2>&1 || return 1
  convert "$out/$kind-$1" -coalesce "$out/$kind-frame-%03d.png" 2>/dev/null || return 1
  convert "$out/linux-$1" -coalesce "$out/linux-frame-%03d.png" 2>/dev/null || return 1
  local frames=0 f differing
  for f in "$out/linux-frame-"*.png; do
    [ -f "${f/linux-frame/$kind-frame}" ] || return 1
    differing=$(compare -metric AE "$f" "${f/linux-frame/$kind-frame}" null: 2>&1) || true
    [ "${differing%% *}" -le 300 ] 2>/dev/null || { echo "  frame $f: $differing pixels differ"; return 1; }
    frames=$((frames + 1))
  done
  [ "$(ls "$out/$kind-frame-"*.png | wc -l)" -eq "$frames" ] && [ "$frames" -gt 1 ]
}

failures=0
for c in "${cases[@]}"; do
  name=${c%%|*}
  # shellcheck disable=SC2206  # a list of options
  args=(${c#*|} --screen 1280x1024)
  if ! run_other "${args[@]}" --output "$out/$kind-$name" >"$out/$kind-$name.log" 2>&1; then
    echo "FAIL [$name]: the $kind renderer failed:"; cat "$out/$kind-$name.log"
    failures=$((failures + 1)); continue
  fi
  if ! "$linux_render" "${args[@]}" --output "$out/linux-$name" >"$out/linux-$name.log" 2>&1; then
    echo "FAIL [$name]: spirelle-render failed:"; cat "$out/linux-$name.log"
    failures=$((failures + 1)); continue
  fi
  if cmp -s "$out/$kind-$name" "$out/linux-$name"; then
    echo "[$name] the same $(stat -c %s "$out/linux-$name") bytes"
  elif [ "$kind" = wine ] && [ "$name" = grow.gif ] && letters_only "$name"; then
    echo "[$name] the same frames but for the letters T, N, B (Windows' font)"
  else
    echo "FAIL [$name]: $kind $(stat -c %s "$out/$kind-$name") bytes, linux" \
      "$(stat -c %s "$out/linux-$name") bytes, not the same"
    failures=$((failures + 1))
  fi
done

run_other --output "$out/film.mp4" >"$out/video.log" 2>&1
status=$?
if [ $status -ne 2 ] || [ -e "$out/film.mp4" ] || ! grep -q "no video encoder" "$out/video.log"; then
  echo "FAIL: a video name gave status $status under $kind:"; cat "$out/video.log"
  failures=$((failures + 1))
else
  echo "[film.mp4] refused: $(head -n1 "$out/video.log")"
fi

if [ $failures -ne 0 ]; then
  echo "$failures checks disagree; files in $out"
  exit 1
fi
echo "every slide output the same under $kind as on Linux"
