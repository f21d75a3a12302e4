#!/usr/bin/env python3
"""Checks stipple and contour needle lines against shapely's geometry of their shapes.

Each case is four lines: "case NAME RADIUS", "outline x y x y ...", "holes" followed by
the holes as "x y ... ;" groups, and "line x y x y ...". A case passes when every needle
point lies within buffer(1) (or the optional fourth argument) of the shape, no stitch is
longer than 80 (or the optional third argument) and the union of buffer(RADIUS) of the
line covers at least the share of the shape given as the second argument. An outline
that crosses itself stands for the areas it encloses. Prints one line per case; exits 1
when one fails.
"""
import sys

from shapely.geometry import LineString, MultiPoint, Polygon
from shapely.validation import make_valid


def points(fields):
    values = [int(v) for v in fields]
    return list(zip(values[0::2], values[1::2]))


def main():
    share = float(sys.argv[2])
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else 80
    tolerance = float(sys.argv[4]) if len(sys.argv) > 4 else 1
    lines = open(sys.argv[1]).read().split("\n")
    failed = False
    for i in range(0, len(lines) - 3, 4):
        head = lines[i].split()
        if not head or head[0] != "case":
            continue
        name, radius = head[1], float(head[2])
        outline = points(lines[i + 1].split()[1:])
        holes = [points(h.split()) for h in " ".join(lines[i + 2].split()[1:]).split(";") if h.strip()]
        shape = Polygon(outline, holes)
        if not shape.is_valid:
            shape = make_valid(shape)
        line = points(lines[i + 3].split()[1:])
        outside = not shape.buffer(tolerance).contains(MultiPoint(line))
        longest = max(LineString(line[k:k + 2]).length for k in range(len(line) - 1))
        covered = LineString(line).buffer(radius).intersection(shape).area / shape.area
        bad = outside or longest > limit or covered < share
        failed |= bad
        print(f"{name}: outside {outside} longest {longest:.1f} covered {covered:.3f}{' FAILED' if bad else ''}")
    sys.exit(1 if failed else 0)


main()
