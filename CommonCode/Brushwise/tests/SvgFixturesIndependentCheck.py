#!/usr/bin/env python3
"""Reads the SVG fixtures with Debian's python3-svgelements, a separate implementation,
and checks the boxes the import tests expect (data/svg/independent_boxes.txt): every
drawn element in document order (use copies at their place), its box in tenths of a
millimetre. SvgLoad.FixtureBoxesAgreeWithAnIndependentImplementation holds the
imported nodes to the same file.
Run: python3 SvgFixturesIndependentCheck.py [--write]"""
import os
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from svgelements import SVG, Arc, Path, Shape, SVGText, Image  # noqa: E402

TENTHS_PER_PX = 254 / 96
FIXTURES = ["doctype_layers.svg", "namespace_entities.svg", "editor_layers.svg", "hand_written.svg"]
here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "data", "svg")


def rows():
    out = []
    for name in FIXTURES:
        svg = SVG.parse(os.path.join(data, name), ppi=96)
        index = 0
        for element in svg.elements():
            if not isinstance(element, Shape) or isinstance(element, (SVGText, Image)):
                continue
            box = element.bbox()
            if box is None:
                continue
            x0, y0, x1, y1 = (v * TENTHS_PER_PX for v in box)
            # Arcs: the ends lie within the half degree that whole-degree angles allow, and
            # the ellipse is cubic; other outlines within 0.01 mm.
            size = max(x1 - x0, y1 - y0)
            arcs = any(isinstance(s, Arc) for s in Path(element).segments())
            tolerance = 0.1 + (0.01 * size if arcs else 0.0)
            out.append(f"{name} {index} {x0:.4f} {y0:.4f} {x1:.4f} {y1:.4f} {tolerance:.4f}")
            index += 1
    return out


expected_path = os.path.join(data, "independent_boxes.txt")
lines = rows()
if "--write" in sys.argv:
    with open(expected_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    sys.exit(0)
with open(expected_path, encoding="utf-8") as f:
    kept = f.read().split("\n")[:-1]
if kept != lines:
    for a, b in zip(kept, lines):
        if a != b:
            print(f"kept {a}\nsvgelements {b}")
    print(f"{len(kept)} kept rows, {len(lines)} from svgelements")
    sys.exit(1)
print(f"{len(lines)} element boxes agree")
