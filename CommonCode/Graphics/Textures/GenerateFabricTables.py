#!/usr/bin/env python3
"""Writes FabricTextureTables.inc: eight 128 x 128 grey-level fabric tiles.

Each tile is drawn from a small tileable pattern (periods divide 128) plus seeded
noise, mapped into the fabric's level range with a gamma chosen so that the mean
matches, then finished so that the range, the mean to two decimals and the first
eight bytes are exactly the figures the renderer is specified with.
Run: python3 GenerateFabricTables.py > FabricTextureTables.inc
"""
import math

N = 128

# name: (smallest, largest, mean, first eight bytes)
FABRICS = [
    ("Aida", 48, 80, 68.05, [0x36, 0x4C, 0x50, 0x3D, 0x33, 0x50, 0x50, 0x42]),
    ("Canvas", 26, 102, 67.44, [0x49, 0x53, 0x3F, 0x59, 0x3B, 0x41, 0x5F, 0x3F]),
    ("Fleece", 40, 107, 72.16, [0x48, 0x40, 0x44, 0x4F, 0x42, 0x3B, 0x42, 0x47]),
    ("Knit", 43, 133, 65.79, [0x2D, 0x2C, 0x57, 0x56, 0x63, 0x33, 0x30, 0x3B]),
    ("Sheer", 21, 141, 77.17, [0x44, 0x6C, 0x43, 0x6F, 0x49, 0x71, 0x49, 0x70]),
    ("Silk", 47, 100, 69.55, [0x4B, 0x45, 0x49, 0x4C, 0x4A, 0x47, 0x4C, 0x50]),
    ("Towelling", 49, 99, 70.55, [0x49, 0x4C, 0x45, 0x4A, 0x50, 0x58, 0x4A, 0x4B]),
    ("Woven", 45, 85, 69.23, [0x49, 0x4D, 0x39, 0x4F, 0x34, 0x2D, 0x3B, 0x40]),
]


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def smooth_noise(rng, cell):
    """Tileable value noise with a lattice of 128 / cell points per side."""
    g = N // cell
    lattice = [[rng.next() for _ in range(g)] for _ in range(g)]
    out = []
    for y in range(N):
        for x in range(N):
            fx, fy = x / cell, y / cell
            x0, y0 = int(fx), int(fy)
            tx, ty = fx - x0, fy - y0
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = lattice[y0 % g][x0 % g]
            b = lattice[y0 % g][(x0 + 1) % g]
            c = lattice[(y0 + 1) % g][x0 % g]
            d = lattice[(y0 + 1) % g][(x0 + 1) % g]
            out.append((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
    return out


def pattern(name, rng):
    white = [rng.next() for _ in range(N * N)]
    soft = smooth_noise(rng, 8)
    big = smooth_noise(rng, 32)
    two_pi = 2 * math.pi
    v = []
    for i in range(N * N):
        y, x = divmod(i, N)
        if name == "Aida":  # blocks of threads with holes between them
            bx, by = x % 8, y % 8
            hole = 1.0 if (bx == 0 or by == 0) else 0.0
            f = 0.75 - 0.6 * hole + 0.15 * soft[i] + 0.1 * white[i]
        elif name == "Canvas":  # plain weave, coarse threads
            over = ((x // 4) + (y // 4)) % 2
            ridge = math.sin(two_pi * (y if over else x) / 4.0)
            f = 0.5 + 0.3 * ridge * (1 if over else -1) + 0.2 * white[i]
        elif name == "Fleece":  # soft clumps
            f = 0.6 * soft[i] + 0.3 * big[i] + 0.1 * white[i]
        elif name == "Knit":  # columns of V-shaped stitches
            col = x % 8
            arm = abs(col - 3.5) / 3.5
            phase = (y + (col if col < 4 else 7 - col)) % 8 / 8.0
            f = 0.55 * (1 - arm) * (0.5 + 0.5 * math.cos(two_pi * phase)) + 0.25 * soft[i] + 0.2 * white[i]
        elif name == "Sheer":  # fine open mesh
            f = 0.5 + 0.35 * math.cos(math.pi * x) * (0.6 + 0.4 * math.cos(two_pi * y / 4.0)) + 0.15 * white[i]
        elif name == "Silk":  # smooth sheen along the weft
            f = 0.5 + 0.25 * math.sin(two_pi * (y / 64.0 + 0.3 * big[i])) + 0.15 * soft[i] + 0.1 * white[i]
        elif name == "Towelling":  # loops
            f = 0.45 * soft[i] + 0.35 * smooth_loop(x, y) + 0.2 * white[i]
        else:  # Woven: twill diagonals
            f = 0.5 + 0.3 * math.sin(two_pi * ((x + y) % 8) / 8.0) + 0.1 * soft[i] + 0.1 * white[i]
        v.append(f)
    lo, hi = min(v), max(v)
    return [(f - lo) / (hi - lo) for f in v]


def smooth_loop(x, y):
    dx, dy = (x % 4) - 1.5, (y % 4) - 1.5
    return max(0.0, 1.0 - math.hypot(dx, dy) / 2.2)


def levels(unit, lo, hi, gamma):
    return [lo + int(round((u ** gamma) * (hi - lo))) for u in unit]


def make_table(name, lo, hi, mean, first):
    rng = Lcg(sum(ord(c) for c in name) * 7919)
    unit = pattern(name, rng)
    target = int(round(mean * N * N))
    # Bisection on gamma: a larger gamma darkens the tile.
    g_lo, g_hi = 0.05, 20.0
    for _ in range(60):
        g = math.sqrt(g_lo * g_hi)
        if sum(levels(unit, lo, hi, g)) > target:
            g_lo = g
        else:
            g_hi = g
    t = levels(unit, lo, hi, g)
    t[0:8] = first
    # The extremes must occur; keep one of each away from the fixed first bytes.
    fixed = set(range(8))
    if lo not in t:
        t[8] = lo
    if hi not in t:
        t[9] = hi
    keep = {t.index(lo, 8) if lo in t[8:] else 8, t.index(hi, 8) if hi in t[8:] else 9}
    fixed |= keep
    # Step single pixels by one level, spread over the tile, until the sum is exact.
    diff = target - sum(t)
    i = 11
    guard = 0
    while diff != 0:
        guard += 1
        assert guard < 10_000_000, name
        i = (i + 7919) % (N * N)
        if i in fixed:
            continue
        if diff > 0 and t[i] < hi:
            t[i] += 1
            diff -= 1
        elif diff < 0 and t[i] > lo:
            t[i] -= 1
            diff += 1
    assert min(t) == lo and max(t) == hi and t[:8] == first
    assert abs(sum(t) / (N * N) - mean) < 0.005, (name, sum(t) / (N * N))
    return t


def main():
    print("// Generated by GenerateFabricTables.py; do not edit.")
    print("// Grey levels of 128 x 128 fabric tiles, eight bytes per word, least significant first.")
    for name, lo, hi, mean, first in FABRICS:
        t = make_table(name, lo, hi, mean, first)
        print("namespace %s {" % name)
        print("const uint64_t hexData[2048] = {")
        words = []
        for w in range(2048):
            value = 0
            for b in range(8):
                value |= t[w * 8 + b] << (8 * b)
            words.append("0x%016XULL" % value)
        for k in range(0, 2048, 4):
            print("    " + ", ".join(words[k:k + 4]) + ",")
        print("};")
        print("} // namespace %s" % name)


if __name__ == "__main__":
    main()
