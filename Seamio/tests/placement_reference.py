#!/usr/bin/python3
# Where a composite's rotation, scaling or mirroring puts a child: the step about
# the composite's position, applied after the child's design transform.
# Each input line: op px py u v cx cy a b c d e f
#   op "rotate" (u degrees), "scale" (u, v factors) or "mirror" (u length, v width);
#   (px, py) the composite's position, (cx, cy) the child's position, a..f the
#   child's design transform (x' = a x + c y + e, y' = b x + d y + f).
# Each output line: the child's new position x y and its new design transform a..f.
import math
import sys

try:
    import numpy
except ImportError:  # plain lists where numpy is missing
    numpy = None


def matrix(a, b, c, d, e, f):
    rows = [[a, c, e], [b, d, f], [0.0, 0.0, 1.0]]
    return numpy.array(rows, dtype=numpy.float64) if numpy else rows


def product(m, n):
    if numpy:
        return m @ n
    return [[sum(m[i][k] * n[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def about(px, py, step):
    return product(matrix(1, 0, 0, 1, px, py), product(step, matrix(1, 0, 0, 1, -px, -py)))


def step_of(op, u, v):
    if op == "rotate":
        r = math.radians(u)
        return matrix(math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)
    if op == "scale":
        return matrix(u, 0, 0, v, 0, 0)
    if op == "mirror":
        return matrix(-1 if v == 1 else 1, 0, 0, -1 if u == 1 else 1, 0, 0)
    raise SystemExit("unknown operation " + op)


def entry(m, i, j):
    return float(m[i][j])


for line in open(sys.argv[1]):
    words = line.split()
    if not words:
        continue
    op = words[0]
    px, py, u, v, cx, cy, a, b, c, d, e, f = map(float, words[1:])
    around = about(px, py, step_of(op, u, v))
    if numpy:
        moved = around @ numpy.array([cx, cy, 1.0])
        x, y = float(moved[0]), float(moved[1])
    else:
        x = around[0][0] * cx + around[0][1] * cy + around[0][2]
        y = around[1][0] * cx + around[1][1] * cy + around[1][2]
    t = product(around, matrix(a, b, c, d, e, f))
    values = [x, y, entry(t, 0, 0), entry(t, 1, 0), entry(t, 0, 1), entry(t, 1, 1), entry(t, 0, 2), entry(t, 1, 2)]
    print(" ".join(repr(value) for value in values))
