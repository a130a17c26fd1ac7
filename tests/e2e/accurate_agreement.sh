#!/usr/bin/env bash
# accurate_agreement.sh PREFIX RENDER LINUX_RENDER OUT_DIR
#
# The accurate integrator's stations from RENDER (spirelle-render.exe under
# Wine, spirelle-render.js under Node) against those of this build's
# LINUX_RENDER: the same curve to within 1e-12 in every coordinate, where
# the C libraries' sin and cos differ in the last bits now and then. A curve
# that is not a finite number somewhere is refused there too, with exit
# status 1 and nothing written.
set -uo pipefail

prefix=$1 render=$2 linux=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=render_runner.sh
. "$here/render_runner.sh"

rm -rf "$out"
mkdir -p "$out"
failures=0
agree() {
  local name=$1
  shift
  if ! "${run[@]}" --integrator accurate "$@" --stations "$out/$name.csv" >"$out/$name.log" 2>&1 ||
     ! "$linux" --integrator accurate "$@" --stations "$out/$name-linux.csv" >>"$out/$name.log" 2>&1; then
    echo "FAIL [$name]: the renderer failed:"; cat "$out/$name.log"
    failures=$((failures + 1)); return
  fi
  local said
  if said=$(/usr/bin/python3 - "$out/$name.csv" "$out/$name-linux.csv" <<'PY'
import sys
a = [l.strip().split(",") for l in open(sys.argv[1]) if l.strip()][1:]
b = [l.strip().split(",") for l in open(sys.argv[2]) if l.strip()][1:]
if len(a) != len(b) or not a:
    print("%d stations against %d" % (len(a), len(b))); sys.exit(1)
worst = max(abs(float(x) - float(y)) for p, q in zip(a, b) for x, y in zip(p[1:], q[1:]))
print("%d stations, largest difference %.3g" % (len(a), worst))
sys.exit(0 if worst <= 1e-12 else 1)
PY
  ); then
    echo "[$name] $said"
  else
    echo "FAIL [$name]: $said"
    failures=$((failures + 1))
  fi
}
agree pseudobaseball --type pseudobaseball --steps 2000
agree helix --type helix --steps 2000
agree vortex --type vortex
agree phone-cord --type phone-cord --steps 2000
agree ruffle --type ruffle --steps 500
agree clothoid --kappa s --tau 0 --steps 201
agree conical --kappa "2/(s+1)" --tau "1/(s+1)" --steps 201
agree precession --kappa "-sqrt(3)*sin(s)" --tau "sqrt(3)*cos(s)" --steps 201
printf 's,kappa,tau\r\n0,1,0\r\n1.05,2,0.5\r\n2.5,-1,1\r\n7,0.5,0\r\n' >"$out/input-samples.csv"
agree samples --curve "$out/input-samples.csv"
# The gallery's types at their presets, and longer.
agree circle --type circle
agree circle-long --type circle --steps 2000
agree clothoid-type --type clothoid
agree conical-helix --type conical-helix
agree conical-helix-long --type conical-helix --steps 2000
agree closed-precession --type closed-precession
agree closed-precession-long --type closed-precession --steps 2000
agree trefoil-knot --type trefoil-knot
# The rotation-minimising ribbon's edges, open and closed.
agree helix-bishop --type helix --steps 2000 --frame bishop
agree trefoil-knot-bishop --type trefoil-knot --frame bishop
agree trefoil-knot-closed --type trefoil-knot --frame bishop-closed
agree ruffle-bishop --type ruffle --steps 500 --frame bishop

"${run[@]}" --integrator accurate --kappa "log(s-5)" --output "$out/never.png" >"$out/refused.log" 2>&1
status=$?
said=$(head -n 1 "$out/refused.log" | tr -d '\r')
expected="spirelle-render: kappa is not a finite number at s = 0.1 (and at 49 more steps; first finite again at s = 5.1)"
if [ $status -ne 1 ] || [ "$said" != "$expected" ] || [ -e "$out/never.png" ]; then
  echo "FAIL [log(s-5)]: status $status, said: $said"
  failures=$((failures + 1))
else
  echo "[log(s-5)] refused: $said"
fi

[ $failures -eq 0 ] || { echo "FAIL: $failures checks failed"; exit 1; }
echo "the accurate stations agree"
