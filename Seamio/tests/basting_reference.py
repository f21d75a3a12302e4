#!/usr/bin/python3
# A second reading of the basting stitch generator, on the raw integers of the
# 12-bit fixed point (raw / 4096 micrometres), step by step as the library does.
# Input (one argument, whitespace-separated integers):
#   stitchLength startStitchLength cornerMergeLength tieOffLength minSharpDistance
#   zigZagWidth (six raw values) startStitchCount startStitchRepeat bastingCut
#   tripleStitch cutAtEnd, then n and n control points "x y endPoint closed",
#   then m and m line points "x y connected" (micrometres).
# A second argument "list" leaves out the straight underlay of a zig-zag.
# Output: one line "x y command" (raw) per stitch, then "ok 1" or "ok 0".
import math
import struct
import sys

MAX_COORD = 524287
MAX_STEP = 262143


def wrap(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def fix(i):
    return wrap(i << 12)


def mul(a, b):
    return wrap((a * b) >> 12)


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def div(a, b):
    if b == 0:
        return 2147479552
    half = trunc_div(b, 2)
    n = a * 4096
    n = n + half if (a < 0) == (b < 0) else n - half
    return wrap(trunc_div(n, b))


def neg(a):
    return wrap(-a)


def vabs(a):
    return neg(a) if a < 0 else a


def half(a):
    return (a + 1) >> 1 if a >= 0 else -((1 - a) >> 1)


def sqrt64(s):
    r = math.isqrt(s)
    rem = (s - r * r) & 0xFFFFFFFF
    return r + 1 if rem > r else r


def dist(dx, dy):
    if dx == 0:
        return vabs(dy)
    if dy == 0:
        return vabs(dx)
    r = sqrt64(dx * dx + dy * dy)
    return 2147483647 if r >= 1 << 31 else r


def f32(raw):
    return struct.unpack('f', struct.pack('f', float(raw)))[0] / 4096.0


def perform(out, length, count, repeat, fit, back, in_place, st, width=0, zig=False):
    start = 0 if in_place else 1
    if length == 0 or st['d'] == 0:
        return 0
    if fit:
        n = int(math.floor(f32(div(st['d'], length))))
        required = length
    else:
        n = count
        required = wrap(length * (n - 1)) if in_place else wrap(length * count)
    if zig and n > 0 and n % 2:
        n -= 1
    if required > st['d']:
        return 0
    share = div(length, st['d'])
    cx = cy = f = 0
    for i in range(n):
        f = wrap((i + start) * share)
        x = wrap(mul(f, st['rx']) - cx)
        y = wrap(mul(f, st['ry']) - cy)
        if zig:
            p = (st['phase'] + i) & 3
            if p == 0:
                x, y = wrap(x + neg(mul(y, width))), wrap(y + mul(x, width))
            elif p == 2:
                x, y = wrap(x + mul(y, width)), wrap(y + neg(mul(x, width)))
        out.append([x, y, 0, 0])
        if back:
            out.append([neg(x), neg(y), 0, 0])
            out.append([x, y, 0, 0])
        cx, cy = wrap(cx + x), wrap(cy + y)
        for _ in range(1, repeat):
            out.append([0, 0, 0, 0])
    st['rx'] = wrap(st['rx'] - mul(f, st['rx']))
    st['ry'] = wrap(st['ry'] - mul(f, st['ry']))
    left = wrap(st['d'] - vabs(mul(f, st['d'])))
    st['d'] = left if left > 0 else 0
    if zig and n > 0:
        st['phase'] = (st['phase'] + n) & 3
    return n


def shape_ok(cps, line, cfg):
    if not cps or len(line) < 3 or not cps[0][2]:
        return False
    for p in cps:
        if abs(p[0]) > MAX_COORD or abs(p[1]) > MAX_COORD:
            return False
    px, py = cps[0][0], cps[0][1]
    for l in line:
        if abs(l[0]) > MAX_COORD or abs(l[1]) > MAX_COORD or abs(l[0] - px) > MAX_STEP or abs(l[1] - py) > MAX_STEP:
            return False
        px, py = l[0], l[1]
    rx, ry = wrap(fix(cps[0][0]) + cfg['msd']), wrap(fix(cps[0][1]) + cfg['msd'])
    for p in cps:
        if not p[2]:
            continue
        if dist(vabs(wrap(fix(p[0]) - rx)), vabs(wrap(fix(p[1]) - ry))) < cfg['msd']:
            return False
        rx, ry = fix(p[0]), fix(p[1])
    return True


def generate(cps, line, cfg, out):
    if not shape_ok(cps, line, cfg):
        return False
    first = cps[0]
    if any(p[3] for p in cps) and (cps[-1][0] != first[0] or cps[-1][1] != first[1]):
        cps = cps + [[first[0], first[1], 1, first[3]]]
    st = {'rx': 0, 'ry': 0, 'd': 0, 'phase': 0}
    px, py = first[0], first[1]
    start_done = after_corner = jump = False
    last = [0, 0, 0, 0]

    def next_sharp(k):
        if k >= len(cps):
            return k
        k += 1
        while k < len(cps) and not cps[k][2]:
            k += 1
        return k

    sharp = next_sharp(0)
    multi = len(cps) > 2
    for (lx, ly, connected) in line:
        if sharp >= len(cps):
            return True
        on_sharp = lx == cps[sharp][0] and ly == cps[sharp][1]
        jump_on_entry = jump
        if jump:
            nx, ny = wrap(fix(px) - st['rx']), wrap(fix(py) - st['ry'])
            if out:
                last = list(out[-1])
                st['rx'], st['ry'] = neg(last[0]), neg(last[1])
                st['d'] = dist(st['rx'], st['ry'])
                back = []
                perform(back, cfg['tol'], 1, 1, False, False, False, st)
                for s in back:
                    nx, ny = wrap(nx + s[0]), wrap(ny + s[1])
                out.extend(back)
            out.append([0, 0, 0, 4 if cfg['cut'] else 3])
            st['rx'], st['ry'] = wrap(fix(lx) - nx), wrap(fix(ly) - ny)
            st['d'] = dist(st['rx'], st['ry'])
            perform(out, st['d'], 0, 1, True, False, False, st)
            st['rx'] = st['ry'] = st['d'] = 0
            px, py = lx, ly
            jump = start_done = after_corner = False
            st['phase'] = 0
        if multi and on_sharp:
            sharp = next_sharp(sharp)
        st['rx'] = wrap(st['rx'] + fix(lx - px))
        st['ry'] = wrap(st['ry'] + fix(ly - py))
        st['d'] = dist(st['rx'], st['ry'])
        if not start_done:
            start_done = perform(out, cfg['ssl'], cfg['ssc'], cfg['ssr'], False, False, True, st) > 0
        if after_corner:
            after_corner = perform(out, cfg['ssl'], 1, 1, False, False, False, st) == 0
        if cfg['zzw'] == 0:
            perform(out, cfg['sl'], 0, 1, True, cfg['triple'], False, st)
        else:
            perform(out, cfg['sl'], 0, 1, True, False, False, st, cfg['zzw'], True)
        if not jump_on_entry and on_sharp:
            if st['d'] < cfg['cml'] and out:
                last = out.pop()
                last = [half(wrap(last[0] + st['rx'])), half(wrap(last[1] + st['ry'])), last[2], last[3]]
                out.append(list(last))
                out.append(list(last))
            else:
                out.append([st['rx'], st['ry'], last[2], last[3]])
            st['rx'] = st['ry'] = 0
            after_corner = True
        px, py = lx, ly
        if not connected:
            jump = True
    if len(out) > 2:
        last = out[-1]
        st['rx'], st['ry'] = neg(last[0]), neg(last[1])
        st['d'] = dist(st['rx'], st['ry'])
        perform(out, cfg['tol'], 1, 1, False, False, False, st)
    if cfg['cutAtEnd']:
        out.append([0, 0, 0, 4 if cfg['cut'] else 3])
    return True


def main():
    v = [int(t) for t in sys.argv[1].split()]
    keys = ['sl', 'ssl', 'cml', 'tol', 'msd', 'zzw', 'ssc', 'ssr', 'cut', 'triple', 'cutAtEnd']
    cfg = dict(zip(keys, v[:11]))
    k = 11
    n = v[k]
    k += 1
    cps = [v[k + 4 * i:k + 4 * i + 4] for i in range(n)]
    k += 4 * n
    m = v[k]
    k += 1
    line = [v[k + 3 * i:k + 3 * i + 3] for i in range(m)]
    out = []
    if cfg['zzw'] != 0 and sys.argv[2:] != ['list']:
        under = dict(cfg, sl=wrap(cfg['sl'] << 1), zzw=0, cutAtEnd=0)
        ok = generate(cps, line, under, out)
        if ok:
            tx = ty = 0
            for s in out:
                tx, ty = wrap(tx + s[0]), wrap(ty + s[1])
            out.append([neg(tx), neg(ty), 0, 0])
            ok = generate(cps, line, cfg, out)
    else:
        ok = generate(cps, line, cfg, out)
    for s in out:
        print(s[0], s[1], s[3])
    print('ok', 1 if ok else 0)


main()
