#!/usr/bin/python3
"""Builds the fonts the font creation tests make embroidery fonts from, into the given
folder: "Qor Creation Latin" (capital A, a few letters with holes, digits, the
printable ASCII range for the benchmark and the other letters of the Western 1 set) and "Qor Creation Hebrew" (alef and bet, no
capital A)."""
import os
import sys
from fontTools.fontBuilder import FontBuilder

# The tables and metrics are written as the platform font tests' fonts are.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "Platform",
                                "Fonts", "tests", "data"))
from make_test_fonts import save_font  # noqa: E402

UPM = 1000


def poly(pen, pts):
    for i, p in enumerate(pts):
        (pen.lineTo if i else pen.moveTo)(p)
    pen.closePath()


def rect(pen, x0, y0, x1, y1, hole=False):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    poly(pen, list(reversed(pts)) if hole else pts)


def ring(pen, x0, y0, x1, y1, t):
    rect(pen, x0, y0, x1, y1)
    rect(pen, x0 + t, y0 + t, x1 - t, y1 - t, hole=True)


def cap_a(pen):
    # An A of straight strokes with its counter.
    poly(pen, [(0, 0), (250, 700), (350, 700), (600, 0), (480, 0), (420, 200), (180, 200), (120, 0)])
    poly(pen, [(220, 300), (380, 300), (300, 560)][::-1])


def bar(pen):
    rect(pen, 100, 0, 250, 700)


def small_ring(pen):
    ring(pen, 50, 0, 450, 500, 110)


def ell(pen):
    poly(pen, [(100, 0), (100, 700), (220, 700), (220, 120), (500, 120), (500, 0)])


def eight(pen):
    rect(pen, 60, 0, 460, 700)
    rect(pen, 170, 100, 350, 300, hole=True)
    rect(pen, 170, 400, 350, 600, hole=True)


def two_bars(pen):
    rect(pen, 50, 0, 170, 500)
    rect(pen, 330, 0, 450, 500)


def box(pen):
    ring(pen, 50, 0, 650, 600, 80)


def nothing(pen):
    pass


SHAPES = [bar, small_ring, ell, two_bars]

GLYPHS = {32: ("space", 250, nothing), 65: ("A", 600, cap_a), 97: ("a", 500, small_ring), 98: ("b", 550, ell),
          120: ("x", 500, two_bars), 121: ("y", 500, bar), 56: ("eight", 520, eight), 0x2610: ("ballot", 700, box)}
# The accented letters and the apostrophe the Western 1 set holds beyond ASCII.
WESTERN = [0xC4, 0xC5, 0xC6, 0xD1, 0xD6, 0xD8, 0xDC, 0xDF, 0xE0, 0xE1] + list(range(0xE4, 0xEC)) + \
    [0xED, 0xF1, 0xF3, 0xF6, 0xF8, 0xF9, 0xFA, 0xFC, 0x2019]
for code in list(range(33, 127)) + WESTERN:
    if code not in GLYPHS:
        GLYPHS[code] = ("c%d" % code, 550, SHAPES[code % len(SHAPES)])

HEBREW = {32: ("space", 250, nothing), 0x5D0: ("alef", 600, small_ring), 0x5D1: ("bet", 550, ell)}


def build(path, family, glyphs):
    fb = FontBuilder(UPM, isTTF=True)
    names = [".notdef"] + [g[0] for g in glyphs.values()]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({code: g[0] for code, g in glyphs.items()})
    drawings = {".notdef": nothing}
    advances = {".notdef": 500}
    for name, adv, draw in glyphs.values():
        drawings[name] = draw
        advances[name] = adv
    save_font(fb, path, family, names, drawings, advances)


def main():
    folder = sys.argv[1]
    build(folder + "/QorCreationLatin.ttf", "Qor Creation Latin", GLYPHS)
    build(folder + "/QorCreationHebrew.ttf", "Qor Creation Hebrew", HEBREW)


if __name__ == "__main__":
    main()
