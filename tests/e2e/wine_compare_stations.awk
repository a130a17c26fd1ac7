# Reads lines "windows fields..., linux fields..." of two station CSV files
# pasted side by side (10 fields each) and checks that the numbers agree to
# 1e-12 relative to their size (at least 1). Prints "E of N stations
# bit-identical, largest difference D"; exit status 1 on a disagreement.
function abs(v) { return v < 0 ? -v : v }
NR == 1 { next }  # the headers
{
  if (NF != 20) { printf "line %d: %d fields, not 20\n", NR, NF; bad = 1; exit 1 }
  same = 1
  for (i = 1; i <= 10; i++) {
    a = $i; b = $(i + 10)
    if (a != b) same = 0
    scale = abs(a) > abs(b) ? abs(a) : abs(b)
    if (scale < 1) scale = 1
    d = abs(a - b) / scale
    if (d > largest) largest = d
    if (d > 1e-12) { far++; if (!first) first = "station " $1 " field " i ": " a " against " b }
  }
  stations++
  exact += same
}
END {
  if (bad) exit 1
  printf "%d of %d stations bit-identical, largest difference %.3g", exact, stations, largest
  if (far) { printf "; FAIL: %d numbers differ by more than 1e-12, first %s\n", far, first; exit 1 }
  printf "\n"
}
