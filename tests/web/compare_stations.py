#!/usr/bin/python3
"""compare_stations.py A.csv B.csv MAX_ULPS: two station files of spirelle-render.

Each station has three vectors (centre, edge, normal). Their components must
be the same doubles in both files, or differ by at most MAX_ULPS units in the
last place of the vector's largest component: the two C libraries' sin and
cos may differ in the last bit, and the difference travels along the curve.
(A component far smaller than its vector, a normal's near-zero z say, carries
the error of the whole vector; counted in its own tiny ulps it would look
huge.) Prints "E of N stations bit-identical, largest difference U ulp" and
exits 1 when a vector is further apart, or the files do not match up.
"""
import math
import sys


def rows(path):
    with open(path, newline="") as f:
        lines = [line.strip() for line in f if line.strip()]
    return lines[0], [line.split(",") for line in lines[1:]]


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: compare_stations.py A.csv B.csv MAX_ULPS")
    max_ulps = float(sys.argv[3])
    head_a, a = rows(sys.argv[1])
    head_b, b = rows(sys.argv[2])
    names = head_a.split(",")
    if head_a != head_b or len(a) != len(b) or len(names) != 10:
        print(f"FAIL: the files do not match up ({len(a)} and {len(b)} stations)")
        return 1
    exact, worst, where, far = 0, 0.0, "", []
    for ra, rb in zip(a, b):
        if len(ra) != 10 or len(rb) != 10 or ra[0] != rb[0]:
            print(f"FAIL: station {ra[0]}: the lines do not match up")
            return 1
        x, y = [float(v) for v in ra[1:]], [float(v) for v in rb[1:]]
        exact += x == y
        for k in range(3):
            u, v = x[3 * k:3 * k + 3], y[3 * k:3 * k + 3]
            if u == v:
                continue
            size = max(abs(c) for c in u + v)
            d = max(abs(p - q) for p, q in zip(u, v)) / math.ulp(size) if size else math.inf
            if not math.isfinite(d):
                d = math.inf
            name = names[1 + 3 * k].split("_")[0]
            if d > worst:
                worst, where = d, f"station {ra[0]} {name}"
            if d > max_ulps:
                far.append(f"station {ra[0]} {name}: {u} against {v} ({d:g} ulp)")
    print(f"{exact} of {len(a)} stations bit-identical, largest difference {worst:g} ulp"
          + (f" ({where})" if worst else ""))
    if far:
        print(f"FAIL: {len(far)} vectors more than {max_ulps:g} ulp apart, first {far[0]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
