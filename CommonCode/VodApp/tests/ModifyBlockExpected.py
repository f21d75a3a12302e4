#!/usr/bin/python3
# Works out the modify block's transform and moved points of VodListPropertyEditsTests.cpp
# in single precision, apart from the code under test: python3 ModifyBlockExpected.py
import math
import numpy as np

f = np.float32
FACTOR = 0.017453292522222223


def transform(rect, sx, sy, degrees):
    left, top, right, bottom = rect
    mx, my = f(left + right) / f(2), f(top + bottom) / f(2)
    theta = float(f(degrees)) * FACTOR  # in double, then stored as float
    c, s = f(math.cos(theta)), f(math.sin(theta))
    a, b, cc, d = f(sx) * c, f(sx) * s, -f(sy) * s, f(sy) * c
    tx = mx - (a * mx + cc * my)
    ty = my - (b * mx + d * my)
    return a, b, cc, d, tx, ty


def round_away(v):
    v = float(v)
    return int(math.trunc(v + 0.5)) if v > 0 else -int(math.trunc(0.5 - v))


def moved(t, points):
    a, b, c, d, tx, ty = t
    out = []
    for x, y in points:
        x, y = f(x), f(y)
        out.append((round_away(a * x + c * y + tx), round_away(b * x + d * y + ty)))
    return out


points = [(0, 0), (100, 50), (50, 25), (10, 40)]
for case in [((0, 0, 100, 50), 1, 1, 90), ((0, 0, 100, 50), 2, 0.5, 30)]:
    t = transform(*case)
    print(case, [repr(float(v)) for v in t], moved(t, points))
