#!/usr/bin/env python3
"""Writes the bead geometry files of the bead model's tests into the folder given: one
good mesh and the damaged ones the model must refuse."""
import os
import struct
import sys

HEADER = b"TESTBEAD\0\0"


def bead(triangles, box, positions, normals, tri_count=None, vert_count=None):
    out = bytearray(HEADER)
    out += struct.pack("<HH", 0, len(triangles) if tri_count is None else tri_count)
    for t in triangles:
        out += struct.pack("<3H", *t)
    out += struct.pack("<6f", *box)
    out += struct.pack("<H", len(positions) if vert_count is None else vert_count)
    for p in positions:
        out += struct.pack("<3H", *p)
    for n in normals:
        out += struct.pack("<3h", *n)
    return bytes(out)


BOX = (-1.0, 1.0, 0.0, 2.0, -2.0, 2.0)
POSITIONS = [(0, 65535, 0), (65535, 0, 65535), (32768, 32768, 32768)]
NORMALS = [(0, 32767, -32767), (32767, 0, 0), (0, 0, 32767)]
GOOD = bead([(0, 1, 2)], BOX, POSITIONS, NORMALS)

FILES = {
    "good": GOOD,
    "empty": b"",
    "header-only": GOOD[:14],
    "short": GOOD[:-5],
    "odd-length": GOOD + b"\0",
    "bad-index": bead([(0, 1, 3)], BOX, POSITIONS, NORMALS),
    "huge-triangle-count": bead([(0, 1, 2)], BOX, POSITIONS, NORMALS, tri_count=65535),
    "huge-vertex-count": bead([(0, 1, 2)], BOX, POSITIONS, NORMALS, vert_count=65535),
    "no-triangles": bead([], BOX, POSITIONS, NORMALS),
    "no-vertices": bead([], BOX, [], []),
    "infinite-box": bead([(0, 1, 2)], (-1.0, float("inf"), 0.0, 2.0, -2.0, 2.0), POSITIONS, NORMALS),
    "nan-box": bead([(0, 1, 2)], (-1.0, 1.0, float("nan"), 2.0, -2.0, 2.0), POSITIONS, NORMALS),
    "zero-normal": bead([(0, 1, 2)], BOX, POSITIONS, [(0, 0, 0)] + NORMALS[1:]),
}

for name, data in FILES.items():
    with open(os.path.join(sys.argv[1], name + ".bin"), "wb") as f:
        f.write(data)
