#!/usr/bin/env python3
"""Checks echo rings against shapely's buffer of the same shape.

Each case is three lines: "case JOIN DISTANCE", "shape x y x y ...", "ring x y x y ...".
Prints one line per case: its number and the Hausdorff distance between the ring and
the boundary of the buffered shape; exits 1 when a case exceeds the limit given as the
second argument.
"""
import sys

from shapely.geometry import LineString, Polygon

JOINS = {"round": 1, "mitre": 2, "bevel": 3}


def points(fields):
    values = [int(v) for v in fields]
    return list(zip(values[0::2], values[1::2]))


def hausdorff(a, b, step=0.5):
    """Both ways, over the points of each line taken every `step` along it."""
    def one_way(x, y):
        n = max(1, int(x.length / step))
        return max(y.distance(x.interpolate(k * x.length / n)) for k in range(n + 1))
    return max(one_way(a, b), one_way(b, a))


def main():
    limit = float(sys.argv[2])
    lines = open(sys.argv[1]).read().split("\n")
    failed = False
    number = 0
    for i in range(0, len(lines) - 2, 3):
        head = lines[i].split()
        if not head or head[0] != "case":
            continue
        join, distance = head[1], float(head[2])
        shape = Polygon(points(lines[i + 1].split()[1:]))
        ring = LineString(points(lines[i + 2].split()[1:]))
        target = shape.buffer(distance, join_style=JOINS[join], mitre_limit=2.0, resolution=64)
        d = hausdorff(ring, target.exterior)
        number += 1
        print(number, join, distance, round(d, 3))
        if d > limit:
            failed = True
    return 1 if failed or number == 0 else 0



if __name__ == "__main__":
    sys.exit(main())
