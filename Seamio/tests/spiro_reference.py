#!/usr/bin/env python3
"""Spirograph figure on raw 12-bit fixed-point integers, written apart from the
library's code: the pen point of a wheel rolling inside a ring, 1300 points a
turn. Arguments: stator rotor pen rotations, then the 91 raw sine values of
0..90 degrees. Prints one "x y" line per point."""
import sys


def wrap(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def fix(i):
    return wrap(i << 12)


def mul(a, b):
    return wrap((a * b) >> 12)


def trunc_div(n, d):
    q = abs(n) // abs(d)
    return q if (n >= 0) == (d > 0) else -q


def div(a, d):
    if d == 0:
        return wrap(0x7FFFF << 12)
    h = trunc_div(d, 2)
    n = a * 4096 + h if (a > 0 and d > 0) or (a < 0 and d < 0) else a * 4096 - h
    return wrap(trunc_div(n, d))


def whole(v):
    return (v >> 12) + (1 if v & 0x800 else 0)


def short(v):
    s = whole(v) & 0xFFFF
    return s - 0x10000 if s >= 0x8000 else s


def sincos(deg, table):
    i = deg
    while i > 90:
        i -= 90
    while i < 0:
        i += 90
    a = deg
    while a < 0:
        a += 360
    while a > 359:
        a -= 360
    one = 4096
    if a == 0:
        return table[0], table[90]
    if a == 90:
        return one, 0
    if a == 180:
        return 0, -one
    if a == 270:
        return -one, 0
    if a < 90:
        return table[i], table[90 - i]
    if a < 180:
        return table[90 - i], -table[i]
    if a < 270:
        return -table[i], -table[90 - i]
    return -table[90 - i], table[i]


def main():
    stator, rotor, pen, rotations = (int(v) for v in sys.argv[1:5])
    table = [int(v) for v in sys.argv[5:96]]
    stator, rotor, pen = fix(stator), fix(rotor), fix(pen)
    centre = wrap(stator - rotor)
    ratio = div(centre, rotor)
    orbit_step = div(fix(360), fix(1300))
    spin_step = mul(orbit_step, ratio)
    orbit = spin = 0
    for _ in range(rotations * 1300):
        sa, ca = sincos(short(orbit), table)
        sb, cb = sincos(short(spin), table)
        x = wrap(mul(centre, ca) + mul(pen, cb))
        y = wrap(mul(centre, sa) - mul(pen, sb))
        print(whole(x), whole(y))
        orbit = wrap(orbit + orbit_step)
        spin = wrap(spin + spin_step)
    print("ratio", ratio, "step", spin_step)


main()
