#!/usr/bin/python3
# Works out the expected corner and skew drag results of TrackerDragsTests.cpp in
# single precision, apart from the code under test: python3 TrackerExpected.py
import math
import numpy as np

f = np.float32


def corner(angle, tx, ty, sx, sy, F, H, M, proportional):
    angle, tx, ty, sx, sy = f(angle), f(tx), f(ty), f(sx), f(sy)
    s = f(math.sin(float(angle)))  # sinf and cosf round the exact value
    c = f(math.cos(float(angle)))
    fx, fy, hx, hy, mx, my = (f(v) for v in (*F, *H, *M))
    dx = hx - fx
    dx = c * c * dx + s * s * dx
    if abs(dx) < f(1e-8):
        return None
    nsx = (c * (mx - tx) + s * (my - ty) - sx * fx) / dx
    if abs(nsx) < f(1e-8):
        return None
    dy = hy - fy
    if abs(dy) < f(1e-8):
        return None
    nsy = (-s * (mx - tx) + c * (my - ty) - sy * fy) / dy
    if abs(nsy) < f(1e-8):
        return None
    if proportional:
        a = (abs(sx) + abs(sy)) / f(2)
        b = (abs(nsx) + abs(nsy)) / f(2)
        if a < f(1e-8) or b < f(1e-8):
            return None
        nsx = sx * b / a
        nsy = sy * b / a
    ntx = tx + c * fx * (sx - nsx) - s * fy * (sy - nsy)
    nty = ty + s * fx * (sx - nsx) + c * fy * (sy - nsy)
    return ntx, nty, nsx, nsy


def skew_h(rect, ops, px, offx):
    x, y, w, h = (f(v) for v in rect)
    sx, sy, tx, kx = f(ops['sx']), f(ops['sy']), f(ops['tx']), f(ops['kx'])
    cy = f(float(rect[1]) + float(rect[3]) / 2)
    r = f(float(rect[0]) + float(rect[2]))
    m = f(px) + f(offx)
    k = f(2) * (m - sx * r - kx * sy * cy - tx) / (h * sy)
    ntx = tx + kx * sy * cy - k * sy * cy
    return k, ntx


def skew_v(rect, ops, py, offy):
    x, y, w, h = (f(v) for v in rect)
    sx, sy, ty, ky = f(ops['sx']), f(ops['sy']), f(ops['ty']), f(ops['ky'])
    cx = f(float(rect[0]) + float(rect[2]) / 2)
    b = f(float(rect[1]) + float(rect[3]))
    m = f(py) + f(offy)
    k = f(2) * (m - sy * b - ky * sx * cx - ty) / (w * sx)
    nty = ty + ky * sx * cx - k * sx * cx
    return k, nty


def show(name, values):
    print(name, ', '.join('%.9g' % float(v) for v in values) if values else 'none')


show('identity free', corner(0, 0, 0, 1, 1, (10, 20), (110, 80), (130, 95), False))
show('identity option', corner(0, 0, 0, 1, 1, (60, 50), (110, 80), (130, 95), False))
show('identity shift', corner(0, 0, 0, 1, 1, (10, 20), (110, 80), (130, 95), True))
show('turned free', corner(0.5, 3, -4, 1.5, 0.8, (10, 20), (110, 80), (150, 120), False))
show('turned shift', corner(0.5, 3, -4, 1.5, 0.8, (10, 20), (110, 80), (150, 120), True))
show('turned back shift', corner(-1.1, -7, 2, 0.7, 2.5, (60, 50), (10, 20), (-30, 40), True))
show('no width', corner(0, 0, 0, 1, 1, (10, 20), (10, 80), (130, 95), False))
show('no height', corner(0, 0, 0, 1, 1, (10, 20), (110, 20), (130, 95), False))
show('mouse on the anchor line', corner(0, 0, 0, 1, 1, (10, 20), (110, 80), (10, 95), False))
# Skews of the rectangle (10, 20, 200, 100) grabbed at its handles (186, 120) and (210, 96).
k1, t1 = skew_h((10, 20, 200, 100), dict(sx=1, sy=1, tx=0, kx=0), 196, 24)
show('skew h step 1', (k1, t1))
show('skew h step 2', skew_h((10, 20, 200, 100), dict(sx=1, sy=1, tx=t1, kx=k1), 206, 24))
show('skew v step 1', skew_v((10, 20, 200, 100), dict(sx=1, sy=1, ty=0, ky=0), 100, 24))
