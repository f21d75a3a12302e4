#!/usr/bin/env python3
"""Reference encoder of stitch moves into SDC001 chunks, written from the format's
rules alone, to check the library's chunk writer.

Input: one stitch per line, "x y z command", x, y and z as raw 12-bit fixed-point
values (micrometres times 4096). Output: the chunk as lowercase hex on one line."""
import sys

RESOLUTION = 100
CODES = {8: 1, 1: 2, 2: 3, 4: 4}
EXTENSIONS = {5: 0x01, 7: 0x02, 9: 0x04, 10: 0x08, 11: 0x10}


def divide(raw, d):
    # Rounded to nearest in raw units, halves away from zero; C division truncates.
    n = raw + d // 2 if raw >= 0 else raw - d // 2
    q = abs(n) // d
    return q if n >= 0 else -q


def to_int(raw):
    # floor(value + 0.5)
    return (raw >> 12) + (1 if raw & 0x800 else 0)


def byte(v):
    return v & 0xFF


def move(x, y, extension):
    fits_x = -127 <= x <= 127
    fits_y = -127 <= y <= 127
    flags = (0x10 if extension else 0) | (0 if fits_x else 0x08) | (0 if fits_y else 0x04)
    if not flags:
        return [byte(x), byte(y)]
    flags |= 0x21
    out = [0x80, flags]
    if extension:
        out.append(extension)
    out += [byte(x >> 8), byte(x)] if not fits_x else [byte(x)]
    out += [byte(y >> 8), byte(y)] if not fits_y else [byte(y)]
    return out + [0x80, flags & ~0x20]


def encode(stitches):
    out = []
    carry_x = carry_y = 0
    for x, y, z, command in stitches:
        ax = x + z + carry_x
        ay = y + carry_y
        sx = to_int(divide(ax, RESOLUTION))
        sy = to_int(divide(ay, RESOLUTION))
        carry_x = ax - (sx * RESOLUTION << 12)
        carry_y = ay - (sy * RESOLUTION << 12)
        code = CODES.get(command)
        if code:
            # The move of a command goes first, as a stitch of its own.
            if sx or sy:
                out += move(sx, sy, 0)
            out += [0x80, code * 2]
        else:
            out += move(sx, sy, EXTENSIONS.get(command, 0))
    return out


def main():
    stitches = [tuple(int(v) for v in line.split()) for line in open(sys.argv[1]) if line.strip()]
    sys.stdout.write(bytes(encode(stitches)).hex() + "\n")


if __name__ == "__main__":
    main()
