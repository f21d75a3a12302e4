#!/usr/bin/env python3
"""Checks crosshatch segments against shapely's intersection of each hatch line with
the shape.

Input lines: "outline x y x y ...", "hole x y x y ..." (any number), then per hatch line
"line sx sy ex ey" followed by its segments "seg ax ay bx by". Every hatch line must give
as many pieces of positive length as segments were listed, each end within the limit
(the second argument) of shapely's in both coordinates. Prints the mismatches and exits 1
when there is one.
"""
import sys

from shapely.geometry import LineString, Point, Polygon


def points(fields):
    values = [float(v) for v in fields]
    return list(zip(values[0::2], values[1::2]))


def pieces(geometry):
    if geometry.is_empty:
        return []
    if geometry.geom_type == "LineString":
        return [geometry] if geometry.length > 0 else []
    if hasattr(geometry, "geoms"):
        out = []
        for g in geometry.geoms:
            out.extend(pieces(g))
        return out
    return []


def main():
    limit = float(sys.argv[2])
    outline, holes, lines = None, [], []
    for row in open(sys.argv[1]):
        f = row.split()
        if not f:
            continue
        if f[0] == "outline":
            outline = points(f[1:])
        elif f[0] == "hole":
            holes.append(points(f[1:]))
        elif f[0] == "line":
            lines.append((points(f[1:]), []))
        elif f[0] == "seg":
            lines[-1][1].append(points(f[1:]))
    shape = Polygon(outline, holes).buffer(0)
    failed = 0
    for number, (ends, ours) in enumerate(lines):
        line = LineString(ends)

        def along(p, line=line):
            return line.project(Point(p))

        theirs = pieces(line.intersection(shape))
        mine = sorted([sorted(s, key=along) for s in ours], key=lambda s: along(s[0]))
        ref = []
        # Pieces that touch (the line running along the boundary's pixel steps) are one.
        for piece in sorted([sorted(list(p.coords)[::len(p.coords) - 1], key=along) for p in theirs],
                            key=lambda s: along(s[0])):
            if ref and along(piece[0]) - along(ref[-1][1]) < 1e-6:
                ref[-1][1] = piece[1]
            else:
                ref.append(list(piece))
        if len(mine) != len(ref):
            print(f"line {number}: {len(mine)} segments, shapely {len(ref)}: {mine} {ref}")
            failed += 1
            continue
        for a, b in zip(mine, ref):
            for p, q in zip(a, b):
                if abs(p[0] - q[0]) > limit or abs(p[1] - q[1]) > limit:
                    print(f"line {number}: end {p} against {q}")
                    failed += 1
    print(f"{len(lines)} lines, {failed} mismatches")
    sys.exit(1 if failed else 0)


main()
