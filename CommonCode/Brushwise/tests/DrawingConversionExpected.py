#!/usr/bin/python3
# Works out the expected values of ConvertDesignObjectsTests.cpp in single precision,
# apart from the code under test: python3 DrawingConversionExpected.py
import math
import struct


def f(v):
    # To single precision; one double operation on singles then rounded is the single
    # operation.
    return struct.unpack("f", struct.pack("f", v))[0]


def mul(a, b):
    # Each element a sum of three products in column order.
    return [[f(f(f(a[i][0] * b[0][j]) + f(a[i][1] * b[1][j])) + f(a[i][2] * b[2][j])) for j in range(3)]
            for i in range(3)]


def apply(m, p):
    x, y = p
    return (f(f(f(m[0][0] * x) + f(m[0][1] * y)) + m[0][2]), f(f(f(m[1][0] * x) + f(m[1][1] * y)) + m[1][2]))


def inverse(c):
    a, b, cx = c[0]
    d, e, ff = c[1][0], c[1][1], c[1][2]
    det = f(f(a * e) - f(b * d))
    return [[f(e / det), f(-b / det), f(f(f(b * ff) - f(e * cx)) / det)],
            [f(-d / det), f(a / det), f(f(f(d * cx) - f(a * ff)) / det)],
            [f(0), f(0), f(1)]]


def scale_move(s, tx, ty):
    return [[f(s), f(0), f(tx)], [f(0), f(s), f(ty)], [f(0), f(0), f(1)]]


def round_away(v):
    v = float(v)
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def node_type(a, b, c):
    if a == b or c == b:
        return 3
    if (c[0] - b[0], c[1] - b[1]) == (b[0] - a[0], b[1] - a[1]):
        return 5
    if (c[1] - b[1]) * (b[0] - a[0]) == (c[0] - b[0]) * (b[1] - a[1]):
        return 4
    return 3


def bezier_data(sections):
    r = [[(round_away(x), round_away(y)) for x, y in s] for s in sections]
    first, last = r[0][0], r[-1][3]
    closed = first == last
    pts = [r[-1][2] if closed else first]
    for s in r:
        pts += s[:3]
    pts += [last, r[0][1] if closed else last]
    types = []
    for k in range(0, len(pts), 3):
        types += [2, node_type(pts[k], pts[k + 1], pts[k + 2]), 2]
    return pts, types


def trunc_div2(v):
    return int(v / 2) if v >= 0 else -int(-v / 2)


def scaled_case():
    # Root: scale 1.25 about the origin, moved by (100, -40); the drawing scaled by
    # (0.5, 2) into design units.
    root = scale_move(1.25, 100, -40)
    triples = [(-8, 8), (0, 0), (8, -8), (56, -8), (80, 0), (128, 16), (96, 48), (40, 64), (16, 40),
               (-8, 8), (0, 0), (0, 0)]
    w = [[f(0.5), f(0), f(0)], [f(0), f(2), f(0)], [f(0), f(0), f(1)]]
    local = mul(mul(inverse(root), w), root)
    scaled = [apply(local, (f(x), f(y))) for x, y in triples]
    doc = [apply(root, p) for p in scaled]
    sections = [doc[3 * k + 1:3 * k + 5] for k in range(3)]
    pts, types = bezier_data(sections)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    tile = (trunc_div2(min(xs) + max(xs)), trunc_div2(min(ys) + max(ys)))
    return pts, types, tile


def angle(argb):
    return (((argb >> 16) & 255) + ((argb >> 8) & 255) + (argb & 255)) * 15 >> 5


def line_kind(w):
    if not math.isfinite(w):
        return "none"
    w = f(w)
    if not math.isfinite(w) or w <= 0 or w > 10000:
        return "none"
    mm = f(w / f(10))
    if mm <= f(1.05):
        return "running"
    if mm <= f(2.05):
        return "triple"
    return "satin %d" % round_away(w)


if __name__ == "__main__":
    pts, types, tile = scaled_case()
    print("points", ", ".join("{%d, %d}" % p for p in pts))
    print("types", ", ".join(str(t) for t in types))
    print("tile", tile, "end index", len(pts) - 2)
    for c in (0xFFFF0000, 0xFF000000, 0xFFFFFFFF, 0xFF3366CC, 0x80102030):
        print("angle %08X %d" % (c, angle(c)))
    for w in (0, 10, 10.5, 10.6, 20, 20.5, 21, 21.5, 10000, 10001, 1e9, -1, float("nan"), float("inf")):
        print("width", w, line_kind(w))
