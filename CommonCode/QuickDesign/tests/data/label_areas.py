# Independent 4-connected labelling of a labelled picture: prints one line
# "<value> <pixel count>" per connected area, sorted.
# Input: first line "width height", then width * height pixel values.
import sys

import numpy as np
from skimage.measure import label

with open(sys.argv[1]) as f:
    width, height = map(int, f.readline().split())
    values = np.array(f.read().split(), dtype=np.uint64).reshape(height, width)

rows = []
for value in np.unique(values):
    parts, count = label(values == value, connectivity=1, background=0, return_num=True)
    sizes = np.bincount(parts.ravel())[1:]
    rows.extend((int(value), int(s)) for s in sizes)
for value, size in sorted(rows):
    print(value, size)
