#!/usr/bin/env bash
# table_agreement.sh PREFIX RENDER LINUX_RENDER OUT_DIR
#
# The table of the curve at the stations (--table) from RENDER
# (spirelle-render.exe under Wine, spirelle-render.js under Node) against
# this build's LINUX_RENDER: the same header, the same stations, and every
# number (s, kappa, tau, the point and the frame) within 1e-12, with either
# integrator, for the Random type's walks and for curves given as r(t).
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
  if ! "${run[@]}" "$@" --table "$out/$name.csv" >"$out/$name.log" 2>&1 ||
     ! "$linux" "$@" --table "$out/$name-linux.csv" >>"$out/$name.log" 2>&1; then
    echo "FAIL [$name]: the renderer failed:"; cat "$out/$name.log"
    failures=$((failures + 1)); return
  fi
  local said
  if said=$(/usr/bin/python3 - "$out/$name.csv" "$out/$name-linux.csv" <<'PY'
import sys
header = "station,s,kappa,tau,x,y,z,Tx,Ty,Tz,Nx,Ny,Nz,Bx,By,Bz"
a = [l.rstrip("\r\n") for l in open(sys.argv[1], newline="") if l.strip()]
b = [l.rstrip("\r\n") for l in open(sys.argv[2], newline="") if l.strip()]
if a[0] != header or b[0] != header:
    print("headers %r and %r" % (a[0], b[0])); sys.exit(1)
a = [r.split(",") for r in a[1:]]
b = [r.split(",") for r in b[1:]]
if len(a) != len(b) or not a:
    print("%d stations against %d" % (len(a), len(b))); sys.exit(1)
if any(p[0] != q[0] or len(p) != 16 or len(q) != 16 for p, q in zip(a, b)):
    print("the rows differ in their stations or their columns"); sys.exit(1)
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
agree phone-cord --type phone-cord
agree phone-cord-accurate --type phone-cord --integrator accurate
agree clothoid --type clothoid --integrator specified
agree clothoid-accurate --type clothoid
agree vortex-accurate --type vortex --integrator accurate
agree random --type random --seed 7
agree random-accurate --type random --seed 7 --integrator accurate
agree trefoil-knot --type trefoil-knot
printf 's,kappa,tau\r\n0,1,0\r\n1.05,2,0.5\r\n2.5,-1,1\r\n7,0.5,0\r\n' >"$out/input-samples.csv"
agree samples --curve "$out/input-samples.csv" --integrator accurate
# A curve given as r(t): its arc length, curvature and torsion found from the
# formulas on each platform.
agree twisted-cubic --x t --y 't^2/2' --z 't^3/6' --t-range -2,3
agree helix-of-t --x 'cos(t)' --y 'sin(t)' --z 't/2' --t-range 0,20 --integrator specified

[ $failures -eq 0 ] || { echo "FAIL: $failures checks failed"; exit 1; }
echo "the tables agree"
