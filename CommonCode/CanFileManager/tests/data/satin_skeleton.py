# Compares skeletons with scikit-image's skeletons of the same bitmaps.
# Arguments: pairs of a bitmap file and a skeleton file, each "W H" then H rows of 0 and 1.
# Prints a line per pair: our ends, our junctions, their ends, their junctions, the
# Hausdorff distance, and the two directed distances (ours to theirs, theirs to ours).
import sys

import numpy as np
from scipy import ndimage
from skimage.metrics import hausdorff_distance
from skimage.morphology import skeletonize


def read(path):
    with open(path) as f:
        w, h = map(int, f.readline().split())
        rows = [f.readline().strip() for _ in range(h)]
    return np.array([[c == "1" for c in row[:w]] for row in rows], dtype=bool)


def ends_and_junctions(skeleton):
    s = skeleton.astype(np.uint8)
    counts = ndimage.convolve(s, np.ones((3, 3), dtype=np.uint8), mode="constant") - s
    ends = int(np.sum((s == 1) & (counts == 1)))
    _, junctions = ndimage.label((s == 1) & (counts >= 3), structure=np.ones((3, 3)))
    return ends, int(junctions)


def directed(a, b):
    # The farthest pixel of a from the nearest pixel of b.
    if not a.any() or not b.any():
        return float("inf")
    return float(ndimage.distance_transform_edt(~b)[a].max())


for bitmap_path, skeleton_path in zip(sys.argv[1::2], sys.argv[2::2]):
    bitmap = read(bitmap_path)
    ours = read(skeleton_path)
    theirs = skeletonize(bitmap)
    e0, j0 = ends_and_junctions(ours)
    e1, j1 = ends_and_junctions(theirs)
    print(e0, j0, e1, j1, hausdorff_distance(ours, theirs), directed(ours, theirs), directed(theirs, ours))

