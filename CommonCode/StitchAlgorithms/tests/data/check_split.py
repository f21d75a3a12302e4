# Checks split results with an independent geometry library: every sewn segment of
# the inside part lies within the cut polygon and every one of the outside part off
# its interior (both up to a tolerance for runs along the cut), and together the
# parts cover every sewn segment of the source.
import sys
import warnings
from shapely.geometry import LineString, Point, Polygon
from shapely.strtree import STRtree


def segments(line):
    values = [int(v) for v in line.split()[1:]]
    return [((values[i], values[i + 1]), (values[i + 2], values[i + 3])) for i in range(0, len(values), 4)]


def check(case, tolerance):
    polygon = Polygon([(int(x), int(y)) for x, y in zip(case["poly"][0::2], case["poly"][1::2])])
    if not polygon.is_valid or polygon.area < 1:
        return None
    errors = []
    grown, shrunk = polygon.buffer(tolerance), polygon.buffer(-tolerance)
    for a, b in case["inside"]:
        if a != b and not LineString([a, b]).difference(grown).is_empty:
            errors.append("inside segment %s-%s leaves the polygon" % (a, b))
    for a, b in case["outside"]:
        if a != b and LineString([a, b]).intersection(shrunk).length > 0.5:
            errors.append("outside segment %s-%s enters the polygon" % (a, b))
    parts = [LineString([a, b]) for a, b in case["inside"] + case["outside"] if a != b]
    tree = STRtree(parts) if parts else None
    for a, b in case["source"]:
        for t in (0.2, 0.5, 0.8):
            p = Point(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
            if tree is None or tree.nearest(p).distance(p) > 2.0:
                errors.append("source segment %s-%s missing at %.2f" % (a, b, t))
    return errors


def main():
    warnings.filterwarnings("ignore")
    tolerance = float(sys.argv[2])
    failures = 0
    checked = 0
    case = None
    with open(sys.argv[1]) as f:
        for raw in f:
            line = raw.strip()
            if not line:
                continue
            key = line.split()[0]
            if key == "case":
                case = {"name": line, "inside": [], "outside": [], "source": []}
            elif key == "poly":
                case["poly"] = line.split()[1:]
            elif key in ("inside", "outside", "source"):
                case[key] = segments(line)
            elif key == "end":
                errors = check(case, tolerance)
                checked += 1 if errors is not None else 0
                for e in errors or []:
                    failures += 1
                    print(case["name"], e)
    print("%d cases checked, %d failures" % (checked, failures))
    sys.exit(1 if failures or checked == 0 else 0)


main()
