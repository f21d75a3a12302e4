#!/usr/bin/env python3
"""Writes a VP3 file whose root holds one embedded stitch pattern.

usage: make_vp3_with_spx.py PATTERN.spx OUT.vp3 OFFSET_X OFFSET_Y

The pattern's bytes are copied as they are; the record around them is a pattern
(class 34, version 1) with the given offset, no mirror or turn, a unit matrix of 12
fraction bits, hoop side 1 and one thread."""
import struct
import sys

FRACTION_BITS = 12


def wide(text):
    data = text.encode("utf-16-be")
    return struct.pack(">H", len(data)) + data


def narrow(text):
    data = text.encode("ascii")
    return struct.pack(">H", len(data)) + data


def record(class_id, version, body):
    return struct.pack(">HBI", class_id, version, len(body)) + body


def placement(offset_x, offset_y):
    one = 1 << FRACTION_BITS
    return (struct.pack(">iiBH", offset_x, offset_y, 0, 0)
            + struct.pack(">6i", 0, 0, 0, 0, 0, 0)
            + wide("")
            + struct.pack(">BB", 100, 100)
            + struct.pack(">4i", one, 0, 0, one)
            + struct.pack(">4B", 100, 100, 100, 100)
            + struct.pack(">B", 0))


def thread():
    # one colour (red, green, blue), its length, material and weight codes, then
    # code, name and maker
    return (struct.pack(">BB", 1, 0) + bytes([0x10, 0x80, 0xF0]) + struct.pack(">BH", 0, 0)
            + struct.pack(">BB", 5, 40) + narrow("1801") + narrow("Red") + narrow("Maker"))


def embedded_pattern(pattern, offset_x, offset_y):
    body = (placement(offset_x, offset_y)
            + struct.pack(">B", 0)  # no extra block
            + wide("")  # trailing text
            + struct.pack(">B", 1)  # hoop side
            + thread()
            + pattern)
    return record(34, 1, body)


def vp3(pattern, offset_x, offset_y):
    children = [embedded_pattern(pattern, offset_x, offset_y)]
    root = (wide("")
            + struct.pack(">4i", 0, 0, 0, 0)
            + struct.pack(">IHB", 0, 1, FRACTION_BITS)
            + struct.pack(">H", len(children))
            + b"".join(children))
    return b"%qor%" + b"\0" + wide("Produced by a test") + record(2, 0, root)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        pattern = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(vp3(pattern, int(sys.argv[3]), int(sys.argv[4])))


if __name__ == "__main__":
    main()
