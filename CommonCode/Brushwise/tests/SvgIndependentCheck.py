#!/usr/bin/env python3
"""Checks the SVG import's numbers against Debian's python3-svgelements, a separate
implementation: the lengths, the transform matrices and the arc centres that the tests
expect, and every name and value of the colour keyword table in Style.cpp.
Run: python3 SvgIndependentCheck.py (exit 0 when all agree)."""
import math
import os
import re
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from svgelements import Arc, Color, Length, Matrix  # noqa: E402

TENTHS_PER_PX = 254 / 96
failures = []


def check(what, ours, theirs, tolerance=1e-6):
    if abs(ours - theirs) > tolerance * max(1.0, abs(theirs)):
        failures.append(f"{what}: ours {ours}, svgelements {theirs}")


# Lengths (SvgLength.UnitsConvertToTenthsOfAMillimetre); "em" and "ex" are fixed at
# 12 points here, so svgelements gets a 16 px font.
for text, tenths in [("10", 26.458333333333336), ("10px", 26.458333333333336), ("1in", 254), ("2.5mm", 25),
                     ("1cm", 100), ("12pt", 42.33333333333333), ("1pc", 42.33333333333333),
                     ("1em", 42.33333333333333), ("1e2mm", 1000), ("-.5mm", -5)]:
    check(f"length {text}", tenths, Length(text).value(ppi=96, font_size=16) * TENTHS_PER_PX)

# Transform rows with whole-degree angles: our matrices hold translations in tenths of
# a millimetre, svgelements' in pixels.
for text, (a, b, c, d, e, f) in [
    ("translate(10)", (1, 0, 0, 1, 10 * TENTHS_PER_PX, 0)),
    ("translate(10) scale(2)", (2, 0, 0, 2, 10 * TENTHS_PER_PX, 0)),
    ("scale(2) rotate(90)", (0, 2, -2, 0, 0, 0)),
    ("rotate(90 10 20)", (0, 1, -1, 0, 30 * TENTHS_PER_PX, 10 * TENTHS_PER_PX)),
    ("rotate(45)", (math.sqrt(0.5), math.sqrt(0.5), -math.sqrt(0.5), math.sqrt(0.5), 0, 0)),
    ("matrix(1 2 3 4 5 6)", (1, 2, 3, 4, 5 * TENTHS_PER_PX, 6 * TENTHS_PER_PX)),
    ("skewX(45)", (1, 0, 1, 1, 0, 0)),
    ("skewY(45)", (1, 1, 0, 1, 0, 0)),
]:
    m = Matrix(text)
    for name, ours, theirs, scale in [("a", a, m.a, 1), ("b", b, m.b, 1), ("c", c, m.c, 1), ("d", d, m.d, 1),
                                      ("e", e, m.e * TENTHS_PER_PX, 1), ("f", f, m.f * TENTHS_PER_PX, 1)]:
        check(f"{text} {name}", ours, theirs * scale, 1e-9)

# Arc centres (SvgArc.EndpointsBecomeTheCentreFormWithWholeDegrees).
for start, end, r, large, sweep, cx, cy in [((0, 0), (100, 0), 50, 0, 1, 50, 0), ((0, 0), (100, 0), 10, 0, 1, 50, 0),
                                            ((0, 0), (100, 0), 100, 0, 1, 50, 86.60254),
                                            ((0, 0), (100, 0), 100, 1, 1, 50, -86.60254)]:
    arc = Arc(start, r, r, 0, large, sweep, end)
    check(f"arc {start}-{end} r {r} centre x", cx, arc.center.x, 1e-6)
    check(f"arc {start}-{end} r {r} centre y", cy, arc.center.y, 1e-6)

# The keyword table: each of our names is one of svgelements', with the same value.
# svgelements 1.7.2 spells aliceblue #faf8ff; SVG 1.1 and CSS give #f0f8ff (240, 248, 255).
KNOWN_DIFFERENCES = {"aliceblue": "#faf8ff"}
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "Draw", "IO", "Style.cpp"), encoding="utf-8") as f:
    table = re.findall(r'\{L"([a-z]+)", L"(#[0-9a-f]{6})"\}', f.read())
if len(table) != 147:
    failures.append(f"{len(table)} keywords in the table, not 147")
for name, value in table:
    theirs = Color(name).value
    theirs_hex = None if theirs is None else "#%06x" % ((theirs >> 8) & 0xFFFFFF)
    if theirs_hex != value and KNOWN_DIFFERENCES.get(name) != theirs_hex:
        failures.append(f"colour {name}: ours {value}, svgelements {theirs_hex}")

for line in failures:
    print(line)
print("svgelements disagrees" if failures else "svgelements agrees")
sys.exit(1 if failures else 0)
