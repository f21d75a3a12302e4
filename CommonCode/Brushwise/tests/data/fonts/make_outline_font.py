#!/usr/bin/python3
"""Builds OutlineTest.ttf, the tiny TrueType font of the text outline tests, into the
given folder (default: beside this script). 1000 units per em, ascender 800, descender
-200, no line gap. A: a 500 x 500 square, advance 600. B: a ring of quadratic arcs with
its hole, advance 700. C: a triangle whose contour returns to its start before it
closes. U+1F600: the square again. Space: advance 250, no outline."""
import os
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def square(pen):
    pen.moveTo((0, 0))
    pen.lineTo((0, 500))
    pen.lineTo((500, 500))
    pen.lineTo((500, 0))
    pen.closePath()


def ring(pen):
    for (cx, cy, r) in ((350, 350, 300), (350, 350, 150)):
        pen.moveTo((cx, cy - r))
        pen.qCurveTo((cx - r, cy - r), (cx - r, cy))
        pen.qCurveTo((cx - r, cy + r), (cx, cy + r))
        pen.qCurveTo((cx + r, cy + r), (cx + r, cy))
        pen.qCurveTo((cx + r, cy - r), (cx, cy - r))
        pen.closePath()


def triangle(pen):
    pen.moveTo((0, 0))
    pen.lineTo((250, 500))
    pen.lineTo((500, 0))
    pen.lineTo((0, 0))
    pen.closePath()


def glyph(draw):
    pen = TTGlyphPen(None)
    if draw:
        draw(pen)
    return pen.glyph()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    order = [".notdef", "space", "A", "B", "C", "smile"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x41: "A", 0x42: "B", 0x43: "C", 0x1F600: "smile"})
    fb.setupGlyf({".notdef": glyph(None), "space": glyph(None), "A": glyph(square), "B": glyph(ring),
                  "C": glyph(triangle), "smile": glyph(square)})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "space": (250, 0), "A": (600, 0), "B": (700, 50),
                               "C": (600, 0), "smile": (600, 0)})
    fb.setupHorizontalHeader(ascent=800, descent=-200, lineGap=0)
    fb.setupNameTable({"familyName": "Qor Outline Test", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(os.path.join(folder, "OutlineTest.ttf"))


if __name__ == "__main__":
    main()
