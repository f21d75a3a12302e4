#!/usr/bin/python3
# Checks the expected cubic boxes and the cardinal chain stated in PathBoxesAndTreeTests.cpp
# and CornerPathNodesTests.cpp with numpy, apart from the code under test.
import sys

import numpy as np


def cubic_box(xs, ys):
    # Dense sampling plus the derivative's roots from numpy's polynomial solver.
    t = np.linspace(0.0, 1.0, 200001)
    cands = list(t)
    for p in (xs, ys):
        p0, p1, p2, p3 = p
        coeffs = [3 * (-p0 + 3 * p1 - 3 * p2 + p3), 6 * (p0 - 2 * p1 + p2), 3 * (p1 - p0)]
        for r in np.roots(coeffs) if any(coeffs) else []:
            if abs(r.imag) < 1e-12 and 0 < r.real < 1:
                cands.append(r.real)
    tt = np.array(cands)
    b = np.array([(1 - tt) ** 3, 3 * (1 - tt) ** 2 * tt, 3 * (1 - tt) * tt ** 2, tt ** 3])
    x = np.dot(np.array(xs, dtype=float), b)
    y = np.dot(np.array(ys, dtype=float), b)
    return (x.min(), y.min(), x.max() - x.min(), y.max() - y.min())


def cardinal(points, tension):
    p = np.array(points, dtype=float)
    n = len(p)
    before = 1.875 * p[0] - 1.25 * p[1] + 0.375 * p[2]
    after = 1.875 * p[-1] - 1.25 * p[-2] + 0.375 * p[-3]
    ext = np.vstack([before, p, after])
    chain = [p[0]]
    for i in range(n - 1):
        a, b = ext[i + 1], ext[i + 2]
        chain.append(a + tension / 3 * (ext[i + 2] - ext[i]))
        chain.append(b - tension / 3 * (ext[i + 3] - ext[i + 1]))
        chain.append(b)
    return np.array(chain)


cases = [
    (([0, 0, 10, 10], [0, 10, 10, 0]), (0, 0, 10, 7.5)),
    (([0, 10, 20, 30], [0, 30, -30, 0]), (0, -8.660254, 30, 17.320508)),
    (([0, 30, -10, 20], [0, 0, 0, 0]), (0, 0, 20, 0)),
    (([5, 5, 5, 5], [1, 1, 1, 1]), (5, 1, 0, 0)),
    (([0, 1, 2, 3], [0, 40, 40, 0]), (0, 0, 3, 30)),
]
ok = True
for (xs, ys), want in cases:
    got = cubic_box(xs, ys)
    if not np.allclose(got, want, atol=1e-4):
        print("cubic", xs, ys, "numpy", got, "test", want)
        ok = False
want_chain = [(0, 0), (3, -0.75), (6, -2), (10, 0), (14, 2), (16, 8), (20, 10), (24, 12), (27, 10.75), (30, 10)]
got_chain = cardinal([(0, 0), (10, 0), (20, 10), (30, 10)], 0.6)
if not np.allclose(got_chain, np.array(want_chain, dtype=float), atol=1e-6):
    print("cardinal", got_chain.tolist())
    ok = False
sys.exit(0 if ok else 1)
