#!/usr/bin/env python3
"""Writes the seeds of the sewing-font fuzzer into the given folder.

usage: make_sfx_seeds.py CHARACTER.spx OUT_FOLDER

CHARACTER.spx is a pattern file of one font character of font 1, 2, 3, 4 with
code 0x41 (the pattern-file fuzzer's seed class_0704_layout_1 is one); each
character of a seed is a copy of it with its code changed. Every number is
big-endian."""
import os
import struct
import sys

FONT_ID = (1, 2, 3, 4)
SEW_FONT = 0x001E


def wide(text):
    data = text.encode("utf-16-be")
    return struct.pack(">H", len(data)) + data


def record(class_id, version, body):
    return struct.pack(">HBI", class_id, version, len(body)) + body


def header(name, charset):
    units = name.encode("utf-16-be")
    return (struct.pack(">H", len(units) // 2) + units
            + struct.pack(">B", len(charset)) + charset.encode("ascii")
            + struct.pack(">HB", 12, 3)
            + struct.pack(">4I", *FONT_ID)
            + struct.pack(">HH", 5, 8))


def with_code(pattern, code):
    marker = struct.pack(">4IH", *FONT_ID, 0x41)
    at = pattern.index(marker)
    return pattern[:at] + struct.pack(">4IH", *FONT_ID, code) + pattern[at + len(marker):]


def font(characters, table=None, version=0, class_id=SEW_FONT, length=None):
    """characters: (code, pattern bytes) in file order; table: (code, offset)
    pairs to write instead of the true ones."""
    data = b""
    entries = []
    for code, pattern in characters:
        entries.append((code, len(data)))
        data += pattern
    entries = table if table is not None else entries
    body = (header("Sew", "Latin") + struct.pack(">H", len(entries))
            + b"".join(struct.pack(">HI", c, o) for c, o in entries) + data)
    root = record(class_id, version, body)
    if length is not None:
        root = root[:3] + struct.pack(">I", length) + root[7:]
    return b"%qor%" + bytes([0]) + wide("Produced with QOR_SD library") + root


def main():
    pattern = open(sys.argv[1], "rb").read()
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    a, b, c = (with_code(pattern, code) for code in (0x41, 0x42, 0x43))
    seeds = {
        "empty.sfx": font([]),
        "one.sfx": font([(0x41, a)]),
        "three.sfx": font([(0x41, a), (0x42, b), (0x43, c)]),
        # the table in another order than the data, and a code listed twice
        "unordered.sfx": font([(0x41, a), (0x42, b)], table=[(0x42, len(a)), (0x41, 0), (0x42, 0)]),
        # a character filed under another code than the table's
        "other_code.sfx": font([(0x41, b)]),
        "offset_beyond.sfx": font([(0x41, a)], table=[(0x41, 0xFFFFFFF0)]),
        "embroidery_font.sfx": font([(0x41, a)], class_id=0x001D),
        "version_1.sfx": font([(0x41, a)], version=1),
        "length_beyond.sfx": font([(0x41, a)], length=0xFFFFFFFF),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
