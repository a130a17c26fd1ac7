#!/usr/bin/env bash
# wine_render_formulas.sh PREFIX RENDER OUT_DIR
#
# RENDER is spirelle-render.exe, run under Wine, the browser build's
# spirelle-render.js, run under Node, or the Linux spirelle-render, run as it
# is. For every curve type but Random the stations written with
# the type's own functions and with the same functions typed as formulas must
# be the same bytes; a bad formula and a bad file must be refused with exit
# status 2, their message, and no file written.
set -uo pipefail

prefix=$1 render=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=render_runner.sh
. "$here/render_runner.sh"

rm -rf "$out"
mkdir -p "$out"
failures=0
check() {
  local name=$1 type=$2 kappa=$3 tau=$4
  shift 4
  if ! "${run[@]}" --type "$type" "$@" --stations "$out/$name-type.csv" >"$out/$name.log" 2>&1 ||
     ! "${run[@]}" --type "$type" --kappa "$kappa" --tau "$tau" "$@" \
       --stations "$out/$name-formula.csv" >>"$out/$name.log" 2>&1; then
    echo "FAIL [$name]: the renderer failed:"; cat "$out/$name.log"
    failures=$((failures + 1)); return
  fi
  if cmp -s "$out/$name-type.csv" "$out/$name-formula.csv"; then
    echo "[$name] kappa = $kappa, tau = $tau: $(($(wc -l <"$out/$name-type.csv") - 1)) stations, the same bits"
  else
    echo "FAIL [$name]: kappa = $kappa, tau = $tau builds other stations than the type"
    failures=$((failures + 1))
  fi
}
check pseudobaseball pseudobaseball "1" "sin(s)" --steps 3000
check helix helix "1" "1" --steps 3000
check vortex vortex "s" "5/(s+1)"
check phone-cord phone-cord "sin(s)*10" "3" --steps 3000
check ruffle ruffle "cos(s)*0.6" "sin(s)*0.6" --steps 3000
# The multipliers apply to the formula's value as to the type's.
check helix-multiplied helix "1" "1" --kappa-multiplier 1.5 --tau-multiplier 0.25

refused() {
  local expected=$1
  shift
  "${run[@]}" "$@" --output "$out/never.png" >"$out/refused.log" 2>&1
  local status=$?
  local said
  said=$(head -n 1 "$out/refused.log" | tr -d '\r')
  if [ $status -ne 2 ] || [ "$said" != "spirelle-render: $expected" ] || [ -e "$out/never.png" ]; then
    echo "FAIL [$*]: status $status, said: $said"
    failures=$((failures + 1))
  else
    echo "[$*] refused: $said"
  fi
}
refused '--kappa: at column 7: unknown name "sine"' --kappa "1 + 2*sine(s)"
printf 's,kappa,tau\r\n0,1,0\r\n0,2,0\r\n' >"$out/bad.csv"
refused "--curve: $out/bad.csv, line 3: s = 0 is not greater than s = 0 on line 2" \
  --curve "$out/bad.csv"
# What the user typed comes back as typed, as on Linux: the characters of
# the command line and of a file's name are UTF-8 on Windows too.
refused '--kappa: at column 2: unexpected character "κ"' --kappa "2κ+s"
refused '--kappa: at column 1: unexpected character "é"' --kappa "é"
refused '--kappa: at column 1: unexpected character "√"' --kappa "√s"
refused '--tau: at column 3: unexpected character "😀"' --tau "s*😀"
refused '--tau: at column 2: unexpected character "U+202E"' --tau "s"$'\u202e'"+1"
printf 's,kappa,tau\r\n0,1,0\r\n0,2,0\r\n' >"$out/κ été.csv"
refused "--curve: $out/κ été.csv, line 3: s = 0 is not greater than s = 0 on line 2" \
  --curve "$out/κ été.csv"

[ $failures -eq 0 ] || { echo "FAIL: $failures checks failed"; exit 1; }
echo "all formula checks passed"
