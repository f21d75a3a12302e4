#!/usr/bin/python3
# Checks the crossing parameters stated in KnifeTests.cpp with numpy's polynomial roots,
# apart from the code under test: the segment y = 1 across the cubic (0,0) (0,2) (2,2) (2,0).
import re
import sys

import numpy as np

here = sys.argv[1] if len(sys.argv) > 1 else "."
text = open(here + "/KnifeTests.cpp", encoding="utf-8").read()
stated = [float(v) for v in re.findall(r"\(\*crossings\)\[\d\]\.t, ([0-9.]+)f", text)]

p = np.array([0.0, 2.0, 2.0, 0.0])  # the y coordinates of the controls
# Bernstein form to power form, minus the line's height.
coeffs = [-p[0] + 3 * p[1] - 3 * p[2] + p[3], 3 * p[0] - 6 * p[1] + 3 * p[2], -3 * p[0] + 3 * p[1], p[0] - 1.0]
roots = sorted(r.real for r in np.roots(coeffs) if abs(r.imag) < 1e-12 and 0 <= r.real <= 1)

if len(stated) != 2 or len(roots) != 2 or any(abs(a - b) > 1e-7 for a, b in zip(stated, roots)):
    print("stated", stated, "numpy", roots)
    sys.exit(1)
print("crossings agree:", roots)
