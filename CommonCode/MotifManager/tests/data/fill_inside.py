#!/usr/bin/env python3
"""Checks motif fill needle lines against shapely's geometry of their areas.

Each case is four lines: "case NAME", "outline x y x y ...", "holes" followed by the
holes as "x y ... ;" groups, and "line x y x y ...". A case passes when every needle
point and every stitch between two of them lies within buffer(TOLERANCE) of the area
(outline minus holes); TOLERANCE is the second argument. Prints one line per case;
exits 1 when one fails.
"""
import sys

from shapely.geometry import LineString, Point, Polygon


def points(fields):
    values = [int(v) for v in fields]
    return list(zip(values[0::2], values[1::2]))


def main():
    tolerance = float(sys.argv[2])
    lines = open(sys.argv[1]).read().split("\n")
    failed = False
    for i in range(0, len(lines) - 3, 4):
        head = lines[i].split()
        if not head or head[0] != "case":
            continue
        name = head[1]
        outline = points(lines[i + 1].split()[1:])
        holes = [points(h.split()) for h in " ".join(lines[i + 2].split()[1:]).split(";") if h.strip()]
        area = Polygon(outline, holes).buffer(tolerance)
        line = points(lines[i + 3].split()[1:])
        outside = [p for p in line if not area.contains(Point(p))]
        leaving = [k for k in range(len(line) - 1)
                   if line[k] != line[k + 1] and not area.contains(LineString(line[k:k + 2]))]
        bad = len(line) < 2 or bool(outside) or bool(leaving)
        failed |= bad
        print(f"{name}: {len(line)} points, {len(outside)} outside, {len(leaving)} stitches leaving"
              f"{' FAILED at ' + str(outside[:3] + [line[k] for k in leaving[:3]]) if bad else ''}")
    sys.exit(1 if failed else 0)


main()
