/*
 * Builds a running line between two points that follows the middle of the shape instead of cutting
 * straight across. Both points are turned into a cut coordinate, a fractional index into the
 * paired positions of crossPointsA and crossPointsB, and way points are sampled between the two
 * coordinates. GetCutCoordinate goes from a point to that index and GetCutMidPoint goes from the
 * index back to a point. In zigzag mode the inner points are then pushed alternately to either
 * side, as far as the shape allows.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <cmath>

namespace BaseMathFns {

namespace {

double Distance2(const CBaseMathPoint& a, const CBaseMathPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

// For k = 2.25 both sides are asked for their position at index 2 and fraction 0.25, and the
// result lies halfway between the two points.
CBaseMathPoint CContourPairing::GetCutMidPoint(double k) const
{
    const int n = OutlineSectionCount();
    const int index = int(std::floor(k));
    const double fraction = k - index;
    const CBaseMathPoint p = GetPoint(CPositionDef(0, crossPointsA.GetCalculatedPosition(n, index, fraction)), true);
    const CBaseMathPoint q = GetPoint(CPositionDef(0, crossPointsB.GetCalculatedPosition(n, index, fraction)), true);
    return {(p.x + q.x) / 2, (p.y + q.y) / 2};
}

double CContourPairing::GetCutCoordinate(const CBaseMathPoint& point) const
{
    const int n = OutlineSectionCount();
    const CPositionDef closest = GetClosestToPoint(point);
    double t = closest.t;
    const CCrossPointArray& a = crossPointsA;
    const CCrossPointArray& b = crossPointsB;
    if (closest.contourIndex == 0) {
        // Positions on the end stretches between the two sides belong to no cut, so they are moved
        // to where side A starts or ends.
        if (IsInTRange(b.startT, a.startT, t, n, a.ascending))
            t = a.startT;
        else if (IsInTRange(a.endT, b.endT, t, n, a.ascending))
            t = a.endT;
        int ia = -1, ib = -1;
        double fa = 0, fb = 0;
        a.FindPosition(t, n, ia, fa);
        b.FindPosition(t, n, ib, fb);
        // Side A takes precedence; side B decides only when A has no place for t.
        if (ia >= 0)
            return ia + fa;
        if (ib >= 0)
            return ib + fb;
    }
    // Closest to a hole (or to no side): the nearest cut.
    int best = 0;
    double bestDistance = -1;
    for (int k = 0; k <= a.positions.lastIndex; ++k) {
        const double d = Distance2(GetCutMidPoint(k), point);
        if (bestDistance < 0 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

bool CContourPairing::DoRunFromPointToPoint(CSimpleObjArray* out, const CBaseMathPoint& from, const CBaseMathPoint& to,
                                            bool zigZag) const
{
    if (!out)
        return true;
    CSimpleStitchObject run;
    run.kind = CSimpleStitchObject::kRunningLine;
    run.AddPoint(from);
    // Without cuts on both sides there is nothing to follow, and the run is just from and to.
    if (OutlineSectionCount() > 0 && crossPointsA.positions.lastIndex >= 0 && crossPointsB.positions.lastIndex >= 0) {
        const double s = GetCutCoordinate(from), e = GetCutCoordinate(to);
        const int last = crossPointsA.positions.lastIndex;
        CBaseMathPoint lastAdded = from;
        const auto sample = [&](double k) {
            const CBaseMathPoint mid = GetCutMidPoint(k);
            const CBaseMathPoint M{double(Round(mid.x)), double(Round(mid.y))};
            // Spacing is measured from the last point kept, not the last one sampled, so close
            // samples are dropped until the distance has built up.
            if (!(Distance2(M, lastAdded) > kMinWayPointSpacing2))
                return;
            // Way points already covered by an earlier object in out are left out. The new run is
            // added only at the end, so it is never compared with itself.
            for (int i = 0; i <= out->lastIndex; ++i)
                if (out->data[i].PointInApproxObject(M))
                    return;
            run.AddPoint(M);
            lastAdded = M;
        };
        // Going forward, sampling may include one step at or past e but stops before the last cut.
        // Going backward, it ends while still more than a step short of e. Coordinates that are
        // equal give no way points.
        if (e > s) {
            double k = s;
            do {
                if (!(k < last))
                    break;
                sample(k);
                k += kWayPointStep;
            } while (k < e + kWayPointStep);
        } else if (s > e + kWayPointStep && s > 0) {
            for (double k = s; k > e + kWayPointStep && k > 0; k -= kWayPointStep)
                sample(k);
        }
    }
    run.AddPoint(to);
    const int count = run.GetCount();
    if (zigZag && count >= 3) {
        // All directions are taken from the unmoved points before any point moves; otherwise a
        // shifted point would bend the direction of its successor. Odd points turn by 90 degrees
        // and even ones by 270, which puts them on opposite sides.
        COptimizedArray<CBaseMathVector> directions;
        for (int i = 1; i < count - 1; ++i) {
            const CBaseMathPoint& p = run.points.data[i - 1];
            const CBaseMathPoint& q = run.points.data[i + 1];
            CBaseMathVector v = CBaseMathVector{q.x - p.x, q.y - p.y}.RotateVector(i % 2 == 1 ? 90 : 270);
            v.Normalize();
            directions.Add(v);
        }
        for (int i = 1; i < count - 1; ++i) {
            CBaseMathPoint moved;
            BinaryGetPointInsidePolygon(run.points.data[i], directions.data[i - 1],
                                        widthPercentiles[kZigZagPercentile], kZigZagHalvings, &moved);
            run.points.data[i] = moved;
        }
    }
    out->Add(run);
    return true;
}

void CContourPairing::BinaryGetPointInsidePolygon(const CBaseMathPoint& p, const CBaseMathVector& v, double maxDistance,
                                                  int halvings, CBaseMathPoint* result) const
{
    if (!result)
        return;
    const auto at = [&](double d) { return CBaseMathPoint{p.x + d * v.x, p.y + d * v.y}; };
    if (v.x * v.x + v.y * v.y < kZeroDirection2 || halvings == 0) {
        *result = p;
        return;
    }
    // The line from p is tested as well as the point, so a spot that lies inside but across a gap
    // is refused.
    const auto acceptable = [&](double d) {
        const CBaseMathPoint q = at(d);
        return PtInContourPairing(q) && LineInContourPairing(p, q, true);
    };
    if (acceptable(maxDistance)) {
        *result = at(maxDistance);
        return;
    }
    // The full distance has failed by now. lo is either 0 or a distance that passed, and hi is one
    // that failed. With a maximum of 8, three halvings and a limit at 5.5, the tries 4, 6 and 5
    // leave lo at 5, within 8 / 2^3 = 1 of the failed 6.
    double lo = 0, hi = maxDistance;
    for (int i = 0; i < halvings; ++i) {
        const double mid = (lo + hi) / 2;
        if (acceptable(mid))
            lo = mid;
        else
            hi = mid;
    }
    *result = at(lo);
}

} // namespace BaseMathFns
