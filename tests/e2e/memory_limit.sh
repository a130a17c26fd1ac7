#!/usr/bin/env bash
# memory_limit.sh RENDER OUT_DIR
#
# spirelle-render under a 2 GB address-space limit (prlimit --as): every
# request too large for it ends with its message and exit status 1, never by
# the system, and a run that fits still writes whole files.
set -uo pipefail

render=$1 out=$2
limit=$((2 * 1024 * 1024 * 1024))
if ! command -v prlimit >/dev/null 2>&1; then
  echo "SKIP: prlimit is not installed (util-linux)"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# limited EXPECTED_STATUS MESSAGE_PATTERN ARG...
limited() {
  local expected=$1 pattern=$2 status
  shift 2
  prlimit --as=${as:-$limit} -- timeout 300 "$render" "$@" >"$out/stdout" 2>"$out/err"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    fail "spirelle-render $* gave $status, not $expected: $(head -c 300 "$out/err")"
  elif [ -n "$pattern" ] && ! grep -Eq "$pattern" "$out/err"; then
    fail "spirelle-render $* said: $(head -c 300 "$out/err")"
  else
    echo "ok ($status): spirelle-render ${*:1:6}: $(head -n 1 "$out/err")"
  fi
}

forty_n=$(printf 'N%.0s' $(seq 40))
limited 1 'Memory Problems!: Failure in (Ribbon|Ladder) Allocation!' --keys "$forty_n" --output "$out/k.png"
limited 1 'Memory Problems!: Failure in Bitmap Allocation!' --size 32767x32767 --output "$out/p.png"
limited 1 'Memory Problems!: Failure in Bitmap Allocation!' --steps 1000000 --size 32767x32767 --output "$out/p.png"
[ -e "$out/k.png" ] && fail "a refused run left k.png"
[ -e "$out/p.png" ] && fail "a refused run left p.png"
# What fits is drawn: a million steps in a small window.
limited 0 '' --steps 1000000 --size 64x48 --output "$out/m.png"
[ "$(head -c 4 "$out/m.png" | tail -c 3)" = "PNG" ] || fail "the picture of a million steps is not there"

# Sample files: a line of 64 MiB of commas is counted, not split into a
# string for each; 5.5 million good rows ask for their memory before they
# take it, under a limit too small for them as under a large one.
{ printf 's,kappa,tau\n'; head -c $((64 * 1024 * 1024 - 13)) /dev/zero | tr '\0' ','; echo; } >"$out/commas.csv"
limited 2 'commas.csv, line 2: 3 values \(s,kappa,tau\) expected, found 67108852$' --curve "$out/commas.csv" --output "$out/c.png"
awk 'BEGIN { print "s,kappa,tau"; for (i = 0; i < 5500000; i++) print i ",1,0" }' >"$out/rows.csv"
as=300000000 limited 1 'rows.csv, line [0-9]+: not enough memory for more than [0-9]+ samples' --curve "$out/rows.csv" --output "$out/r.png"
limited 0 '' --curve "$out/rows.csv" --steps 20 --size 64x48 --output "$out/r.png"
[ "$(head -c 4 "$out/r.png" | tail -c 3)" = "PNG" ] || fail "the picture of 5.5 million samples is not there"
rm -f "$out/commas.csv" "$out/rows.csv"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "under a 2 GB limit every run ended with its own message"
