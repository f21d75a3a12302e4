#!/usr/bin/python3
"""Builds the test fonts into the given folder and writes reference.txt beside them:
each glyph's advance, exact bounds and enclosed area, and its outline as fonttools
records it (quadratic runs split into single segments), in font units."""
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.areaPen import AreaPen
from fontTools.pens.basePen import decomposeQuadraticSegment

UPM = 1000


def rect(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def bar(pen):
    rect(pen, 100, 0, 300, 700)


def ref(pen):
    rect(pen, 0, 0, 75, 150)


def ell(pen):
    for i, p in enumerate([(100, 0), (100, 700), (200, 700), (200, 100), (500, 100), (500, 0)]):
        (pen.lineTo if i else pen.moveTo)(p)
    pen.closePath()


def cross(pen):
    # Two bars crossing each other.
    for pts in ([(0, 0), (600, 700), (700, 700), (100, 0)], [(600, 0), (0, 700), (100, 700), (700, 0)]):
        for i, p in enumerate(pts):
            (pen.lineTo if i else pen.moveTo)(p)
        pen.closePath()


def ring_quad(pen):
    pen.moveTo((350, 0))
    pen.qCurveTo((100, 0), (100, 350))
    pen.qCurveTo((100, 700), (350, 700))
    pen.qCurveTo((600, 700), (600, 350))
    pen.qCurveTo((600, 0), (350, 0))
    pen.closePath()
    pen.moveTo((350, 100))
    pen.qCurveTo((500, 100), (500, 350))
    pen.qCurveTo((500, 600), (350, 600))
    pen.qCurveTo((200, 600), (200, 350))
    pen.qCurveTo((200, 100), (350, 100))
    pen.closePath()


def ring_cubic(pen):
    k = 0.5523
    def circle(cx, cy, r, clockwise):
        d = r * k
        if clockwise:
            segs = [((cx - d, cy - r), (cx - r, cy - d), (cx - r, cy)), ((cx - r, cy + d), (cx - d, cy + r), (cx, cy + r)),
                    ((cx + d, cy + r), (cx + r, cy + d), (cx + r, cy)), ((cx + r, cy - d), (cx + d, cy - r), (cx, cy - r))]
        else:
            segs = [((cx + d, cy - r), (cx + r, cy - d), (cx + r, cy)), ((cx + r, cy + d), (cx + d, cy + r), (cx, cy + r)),
                    ((cx - d, cy + r), (cx - r, cy + d), (cx - r, cy)), ((cx - r, cy - d), (cx - d, cy - r), (cx, cy - r))]
        pen.moveTo((cx, cy - r))
        for s in segs:
            pen.curveTo(*[(round(x), round(y)) for x, y in s])
        pen.closePath()
    circle(350, 350, 350, False)
    circle(350, 350, 250, True)


def many(pen):
    # Two thousand small squares.
    for i in range(2000):
        x, y = (i % 50) * 12, (i // 50) * 12
        rect(pen, x, y, x + 4, y + 4)


def dot(pen):
    rect(pen, 0, 0, 10, 10)


def nothing(pen):
    pass


GLYPHS = [
    # name, code, advance, drawing
    ("space", 32, 250, nothing),
    ("A", 65, 600, ref),
    ("I", 73, 400, bar),
    ("L", 76, 600, ell),
    ("O", 79, 700, None),
    ("X", 88, 700, cross),
    ("W", 87, 1000, many),
    ("period", 46, 100, dot),
    # Beyond the 16-bit range.
    ("grin", 0x1F600, 400, bar),
]


def build(path, family, cubic):
    fb = FontBuilder(UPM, isTTF=not cubic)
    names = [".notdef"] + [g[0] for g in GLYPHS]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({g[1]: g[0] for g in GLYPHS})
    drawings = {".notdef": nothing}
    for name, code, adv, draw in GLYPHS:
        drawings[name] = draw or (ring_cubic if cubic else ring_quad)
    advances = {".notdef": 500}
    advances.update({g[0]: g[2] for g in GLYPHS})
    return save_font(fb, path, family, names, drawings, advances, cubic)


def save_font(fb, path, family, names, drawings, advances, cubic=False):
    """Outlines, metrics and tables of a font whose glyph order and character map are set
    up, saved to path; also used by the font creation tests' fonts."""
    if cubic:
        charstrings = {}
        for name in names:
            pen = T2CharStringPen(advances[name], None)
            drawings[name](pen)
            charstrings[name] = pen.getCharString()
        fb.setupCFF(family.replace(" ", ""), {"FullName": family}, charstrings, {})
    else:
        glyphs = {}
        for name in names:
            pen = TTGlyphPen(None)
            drawings[name](pen)
            glyphs[name] = pen.glyph()
        fb.setupGlyf(glyphs)
    # Left side bearings equal to the outlines' left edges, so no reader shifts them.
    lsb = {}
    for name in names:
        bp = BoundsPen(None)
        drawings[name](bp)
        lsb[name] = int(bp.bounds[0]) if bp.bounds else 0
    fb.setupHorizontalMetrics({n: (advances[n], lsb[n]) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(path)
    return fb.font


def write_reference(out, label, font):
    gs = font.getGlyphSet()
    cmap = font.getBestCmap()
    for code, name in sorted(cmap.items()):
        g = gs[name]
        bp = BoundsPen(gs)
        g.draw(bp)
        ap = AreaPen(gs)
        g.draw(ap)
        b = bp.bounds or (0, 0, 0, 0)
        out.write("G %s %d %d %r %r %r %r %r\n" % (label, code, g.width, b[0], b[1], b[2], b[3], ap.value))
        rp = RecordingPen()
        g.draw(rp)
        cur = None
        for op, args in rp.value:
            if op == "moveTo":
                out.write("M %r %r\n" % args[0])
                cur = args[0]
            elif op == "lineTo":
                out.write("L %r %r\n" % args[0])
                cur = args[0]
            elif op == "qCurveTo":
                for c, e in decomposeQuadraticSegment(args):
                    out.write("Q %r %r %r %r\n" % (c + e))
                cur = args[-1]
            elif op == "curveTo":
                out.write("C %r %r %r %r %r %r\n" % (args[0] + args[1] + args[2]))
                cur = args[2]
            elif op in ("closePath", "endPath"):
                out.write("Z\n")


def main():
    folder = sys.argv[1]
    with open(folder + "/reference.txt", "w") as out:
        write_reference(out, "quad", build(folder + "/QorTestQuad.ttf", "Qor Test Quad", False))
        write_reference(out, "cubic", build(folder + "/QorTestCubic.otf", "Qor Test Cubic", True))


if __name__ == "__main__":
    main()
