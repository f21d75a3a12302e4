#include "Lettering/GlyphonCreation/TTFProcessing/SimpleStitchObject.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace BaseMathFns {

namespace {

constexpr int kCubicPoints = 4;
constexpr int kCurvedPoints = 8;
constexpr int kStraightPoints = 4;
// Sample values of a merged side whose first piece has no share.
constexpr double kThirdSample = 0.333;
constexpr double kTwoThirdsSample = 0.666;
constexpr double kStraightThird = 0.33;
constexpr double kStraightTwoThirds = 0.66;
// Satin columns of five to seven points take their end tangents from chords.
constexpr int kChordTangentPoints = 8;

PointI RoundPoint(const CBaseMathPoint& p) { return {Round(p.x), Round(p.y)}; }

CBaseMathPoint RoundedCopy(const CBaseMathPoint& p) { return {double(Round(p.x)), double(Round(p.y))}; }

double Distance(const CBaseMathPoint& a, const CBaseMathPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

CBaseMathVector Difference(const CBaseMathPoint& to, const CBaseMathPoint& from) { return {to.x - from.x, to.y - from.y}; }

CBaseMathPoint Lagrange(const CBaseMathPoint* four, double t)
{
    CBaseMathPoint out;
    CBaseMathClass::GetLagrange4Pt(four, t, &out);
    return out;
}

} // namespace

CSimpleStitchObject::CSimpleStitchObject()
{
    points.growBy = kPointRoom;
    points.GrowToNewSize(kPointRoom);
    pointFlags.growBy = kFlagRoom;
    pointFlags.GrowToNewSize(kFlagRoom);
}

bool CSimpleStitchObject::HasPoints(std::initializer_list<int> indexes) const
{
    for (const int i : indexes)
        if (i < 0 || i >= GetCount())
            return false;
    return true;
}

bool CSimpleStitchObject::IsFlagged(int index) const
{
    return index >= 0 && index <= pointFlags.lastIndex && pointFlags.data[index] != 0;
}

void CSimpleStitchObject::OffsetPoints(double dx, double dy)
{
    for (int i = 0; i < GetCount(); ++i) {
        points.data[i].x += dx;
        points.data[i].y += dy;
    }
}

void CSimpleStitchObject::SwapSides()
{
    if (!IsColumn())
        return;
    for (int i = 0; i + 1 < GetCount(); i += 2)
        std::swap(points.data[i], points.data[i + 1]);
    sidesSwapped = !sidesSwapped;
}

double CSimpleStitchObject::GetSideLength(int side, bool rounded) const
{
    int needed = 0;
    switch (kind) {
    case kColumnPiece:
        needed = kStraightPoints;
        break;
    case kCurvedColumnPiece:
        needed = kCurvedPoints;
        break;
    case kSatinColumn:
        needed = kStraightPoints;
        break;
    default:
        return 0;
    }
    const int count = GetCount();
    if (count < needed || side < 0 || side > 1)
        return 0;
    const int last = kind == kSatinColumn ? count : needed;
    const auto at = [&](int i) { return rounded ? RoundedCopy(points.data[i]) : points.data[i]; };
    double sum = 0;
    for (int i = side; i + 2 < last; i += 2)
        sum += Distance(at(i), at(i + 2));
    return sum;
}

void CSimpleStitchObject::GetSideCubic(int side, CBaseMathPoint* four) const
{
    if (kind == kCurvedColumnPiece && GetCount() >= kCurvedPoints) {
        for (int k = 0; k < kCubicPoints; ++k)
            four[k] = points.data[side + 2 * k];
        return;
    }
    const CBaseMathPoint a = GetCount() > side ? points.data[side] : CBaseMathPoint{};
    const CBaseMathPoint b = GetCount() > side + 2 ? points.data[side + 2] : a;
    for (int k = 0; k < kCubicPoints; ++k) {
        const double f = double(k) / (kCubicPoints - 1);
        four[k] = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    }
}

CBaseMathVector CSimpleStitchObject::GetSideVector(int side, bool atStart) const
{
    const CBaseMathVector none{1, 0};
    const int count = GetCount();
    if (side < 0 || side > 1)
        return none;
    if (kind == kColumnPiece) {
        if (count < kStraightPoints)
            return none;
        return Difference(points.data[side + 2], points.data[side]);
    }
    if (kind == kCurvedColumnPiece) {
        if (count < kCurvedPoints)
            return none;
        CBaseMathPoint four[kCubicPoints];
        GetSideCubic(side, four);
        return atStart ? Difference(Lagrange(four, kTangentStep), Lagrange(four, 0))
                       : Difference(Lagrange(four, 1), Lagrange(four, 1 - kTangentStep));
    }
    if (kind != kSatinColumn || count < kStraightPoints)
        return none;
    if (count == kStraightPoints)
        return Difference(points.data[side + 2], points.data[side]);
    // The side's own indexes: side, side + 2, ..., lastOfSide.
    const int lastOfSide = (count - 1 - side) % 2 == 0 ? count - 1 : count - 2;
    const auto chordStart = [&] { return Difference(points.data[side + 2], points.data[side]); };
    const auto chordEnd = [&] { return Difference(points.data[lastOfSide], points.data[lastOfSide - 2]); };
    if (count < kChordTangentPoints)
        return atStart ? chordStart() : chordEnd();
    CBaseMathPoint four[kCubicPoints];
    if (atStart) {
        if (IsFlagged(side + 2) || IsFlagged(side + 4))
            return chordStart();
        for (int k = 0; k < kCubicPoints; ++k)
            four[k] = points.data[side + 2 * k];
        return Difference(Lagrange(four, kTangentStep), Lagrange(four, 0));
    }
    if (IsFlagged(lastOfSide - 4) || IsFlagged(lastOfSide - 2))
        return chordEnd();
    for (int k = 0; k < kCubicPoints; ++k)
        four[k] = points.data[lastOfSide - 2 * (kCubicPoints - 1 - k)];
    return Difference(Lagrange(four, 1), Lagrange(four, 1 - kTangentStep));
}

bool CSimpleStitchObject::IsNullObject() const
{
    const int count = GetCount();
    const auto same = [&](int i, int j) { return RoundPoint(points.data[i]) == RoundPoint(points.data[j]); };
    if (kind == kColumnPiece)
        return count >= kStraightPoints && same(0, 2) && same(1, 3);
    if (kind == kCurvedColumnPiece) {
        if (count < kCurvedPoints)
            return false;
        for (int i = 2; i < kCurvedPoints; ++i)
            if (!same(i, i - 2))
                return false;
        return true;
    }
    if (kind == kSatinColumn) {
        if (count < 3)
            return false;
        for (int i = 0; i + 2 < count; ++i)
            if (!same(i, i + 2))
                return false;
        return true;
    }
    return false;
}

PointI CSimpleStitchObject::GetFirstPoint(bool otherSide) const
{
    const int i = otherSide && IsColumn() ? 1 : 0;
    if (i >= GetCount())
        return {0, 0};
    return RoundPoint(points.data[i]);
}

int CSimpleStitchObject::GetPoints(std::unique_ptr<PointI[]>& out) const
{
    const int count = GetCount();
    if (count < 1) {
        out.reset();
        return 0;
    }
    out.reset(new PointI[size_t(count)]);
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = RoundPoint(points.data[i]);
    return count;
}

double CSimpleStitchObject::GetApproxArea() const
{
    if (kind == kRunningLine)
        return -1;
    std::vector<CBaseMathPoint> ring;
    if (IsColumn()) {
        const int count = GetCount();
        const auto add = [&](int i) {
            const CBaseMathPoint& p = points.data[i];
            if (!ring.empty() && Round(p.x) == int(ring.back().x) && Round(p.y) == int(ring.back().y))
                return;
            ring.push_back(p);
        };
        for (int i = 0; i < count; i += 2)
            add(i);
        for (int i = count % 2 == 0 ? count - 1 : count - 2; i >= 1; i -= 2)
            add(i);
    }
    return CBaseMathClass::GetAreaOfPolygon(CBaseMathPolygon(ring.data(), int(ring.size())));
}

bool CSimpleStitchObject::PointInApproxObject(const CBaseMathPoint& p) const
{
    static constexpr int kStraightRing[] = {0, 2, 3, 1};
    static constexpr int kCurvedRing[] = {0, 2, 4, 6, 7, 5, 3, 1};
    std::vector<CBaseMathPoint> ring;
    const int count = GetCount();
    if (kind == kColumnPiece && count >= kStraightPoints) {
        for (const int i : kStraightRing)
            ring.push_back(points.data[i]);
    } else if (kind == kCurvedColumnPiece && count >= kCurvedPoints) {
        for (const int i : kCurvedRing)
            ring.push_back(points.data[i]);
    } else if (kind == kSatinColumn && count >= 3) {
        for (int i = 0; i < count; i += 2)
            ring.push_back(points.data[i]);
        for (int i = count % 2 == 0 ? count - 1 : count - 2; i >= 1; i -= 2)
            ring.push_back(points.data[i]);
    } else {
        return false;
    }
    return CBaseMathClass::PtInPolygon(p, CBaseMathPolygon(ring.data(), int(ring.size())));
}

CSimpleStitchObject CSimpleStitchObject::CombineObjects(const CSimpleStitchObject& a, const CSimpleStitchObject& b)
{
    CSimpleStitchObject c = a;
    if (b.kind == kCurvedColumnPiece) {
        while (c.GetCount() < kCurvedPoints)
            c.AddPoint({});
        for (int side = 0; side < 2; ++side) {
            CBaseMathPoint fa[kCubicPoints], fb[kCubicPoints];
            a.GetSideCubic(side, fa);
            b.GetSideCubic(side, fb);
            if (a.sideStraight[side] && b.sideStraight[side]) {
                const CBaseMathPoint s = fa[0], e = fb[kCubicPoints - 1];
                c.points.data[side] = s;
                c.points.data[side + 2] = {s.x + (e.x - s.x) * kStraightThird, s.y + (e.y - s.y) * kStraightThird};
                c.points.data[side + 4] = {s.x + (e.x - s.x) * kStraightTwoThirds,
                                           s.y + (e.y - s.y) * kStraightTwoThirds};
                c.points.data[side + 6] = e;
                continue;
            }
            const double la = a.GetSideLength(side, false), lb = b.GetSideLength(side, false);
            double ga = la, gb = lb;
            if (la + lb != 0) {
                ga = la / (la + lb);
                gb = lb / (la + lb);
            }
            double values[kCubicPoints];
            if (ga <= kNoShare) {
                const double fixed[kCubicPoints] = {1, 1 + kThirdSample, 1 + kTwoThirdsSample, 2};
                std::copy(fixed, fixed + kCubicPoints, values);
            } else if (gb <= kNoShare) {
                const double fixed[kCubicPoints] = {0, kThirdSample, kTwoThirdsSample, 1};
                std::copy(fixed, fixed + kCubicPoints, values);
            } else {
                for (int k = 0; k < kCubicPoints; ++k) {
                    const double x = double(k) / (kCubicPoints - 1);
                    values[k] = ga > x ? x / ga : (x - ga) / gb + 1;
                }
            }
            for (int k = 0; k < kCubicPoints; ++k)
                c.points.data[side + 2 * k] = values[k] <= 1 ? Lagrange(fa, values[k]) : Lagrange(fb, values[k] - 1);
        }
    } else if (c.GetCount() >= kStraightPoints && b.GetCount() >= kStraightPoints) {
        c.points.data[2] = b.points.data[2];
        c.points.data[3] = b.points.data[3];
    }
    c.columnFlags = b.columnFlags;
    c.columnEndPoint = b.columnEndPoint;
    for (int side = 0; side < 2; ++side)
        c.sideStraight[side] = a.sideStraight[side] && b.sideStraight[side];
    return c;
}

bool CSimpleStitchObject::CombineWithNext(const CSimpleStitchObject& next)
{
    CSimpleStitchObject c = CombineObjects(*this, next);
    if (kind == kCurvedColumnPiece) {
        const auto small = [](const CSimpleStitchObject& o) {
            return o.GetSideLength(0, false) < kSmallSide && o.GetSideLength(1, false) < kSmallSide;
        };
        if (!small(*this) && !small(next)) {
            for (int side = 0; side < 2; ++side) {
                CBaseMathPoint first[kCubicPoints], second[kCubicPoints], single[kCubicPoints];
                GetSideCubic(side, first);
                next.GetSideCubic(side, second);
                c.GetSideCubic(side, single);
                double mean = 0, max = 0;
                CBaseMathClass::GetDualLagrangeApproximationError(first, second, single, mean, max);
                if (mean > kMaxMeanDeparture && max > kMaxDeparture)
                    return false;
            }
        }
    }
    *this = c;
    return true;
}

void CSimpleStitchObject::MovePointsOnColumn(int /*unused*/, int a, int b, int c)
{
    if (!HasPoints({a, b, c}))
        return;
    const CBaseMathPoint C = points.data[c];
    CBaseMathPoint A = points.data[a], B = points.data[b];
    const double la = Distance(C, A), lb = Distance(C, B);
    const auto shorten = [&C](CBaseMathPoint& p, double from, double to) {
        p = {C.x + (p.x - C.x) * (to / from), C.y + (p.y - C.y) * (to / from)};
    };
    if (la > lb)
        shorten(A, la, lb);
    else if (lb > la)
        shorten(B, lb, la);
    const double d = Distance(A, B);
    const double s = d == 0 ? kMaxNarrowScale : std::min(1 / d, kMaxNarrowScale);
    points.data[b] = {C.x + (B.x - C.x) * s, C.y + (B.y - C.y) * s};
    points.data[c] = {C.x + (A.x - C.x) * s, C.y + (A.y - C.y) * s};
}

bool CSimpleStitchObject::AdjustColumnPoints(int i0, int i1, int i2, int i3, bool atStart)
{
    if (!HasPoints({i0, i1, i2, i3}))
        return false;
    const auto P = [&](int i) { return points.data[i]; };
    const auto parallel = [](const CBaseMathVector& u, const CBaseMathVector& v) {
        return std::fabs(u.VectorCosine(v)) > kPointedCosine;
    };
    bool moved = false;
    if (atStart) {
        const CBaseMathVector e = Difference(P(i0), P(i1));
        const bool side0 = parallel(e, Difference(P(i0), P(i2)));
        const bool side1 = parallel(e, Difference(P(i1), P(i3)));
        if (side0) {
            MovePointsOnColumn(0, i3, i0, i1);
            moved = true;
        }
        if (side1) {
            MovePointsOnColumn(0, i2, i1, i0);
            moved = true;
        }
    } else {
        const CBaseMathVector e = Difference(P(i2), P(i3));
        const bool side0 = parallel(e, Difference(P(i2), P(i0)));
        const bool side1 = parallel(e, Difference(P(i3), P(i1)));
        if (side0) {
            MovePointsOnColumn(0, i1, i2, i3);
            moved = true;
        }
        if (side1) {
            MovePointsOnColumn(0, i0, i3, i2);
            moved = true;
        }
    }
    return moved;
}

uint32_t CSimpleStitchObject::ImprovePointyEndedSatin(bool skipStart, bool skipEnd)
{
    const int count = GetCount();
    int start[kCubicPoints] = {0, 1, 2, 3};
    int end[kCubicPoints] = {0, 1, 2, 3};
    if (kind == kColumnPiece) {
        if (count < kStraightPoints)
            return 0;
    } else if (kind == kCurvedColumnPiece) {
        if (count < kCurvedPoints)
            return 0;
        for (int k = 0; k < kCubicPoints; ++k)
            end[k] = kCubicPoints + k;
    } else if (kind == kSatinColumn) {
        if (count < kStraightPoints)
            return 0;
        for (int k = 0; k < kCubicPoints; ++k)
            end[k] = count - kCubicPoints + k;
    } else {
        return 0;
    }
    const bool startMoved = !skipStart && AdjustColumnPoints(start[0], start[1], start[2], start[3], true);
    const bool endMoved = !skipEnd && AdjustColumnPoints(end[0], end[1], end[2], end[3], false);
    return endMoved || startMoved ? kind : 0;
}

// ---- the sequence ---------------------------------------------------------------

void CSimpleObjArray::RemoveAt(int i)
{
    if (i < 0 || i > lastIndex)
        return;
    for (int k = i; k < lastIndex; ++k)
        data[k] = data[k + 1];
    data[lastIndex] = CSimpleStitchObject();
    --lastIndex;
}

void CSimpleObjArray::ResizeScale(double s)
{
    for (int i = 0; i <= lastIndex; ++i)
        for (int k = 0; k < data[i].GetCount(); ++k) {
            data[i].points.data[k].x *= s;
            data[i].points.data[k].y *= s;
        }
}

void CSimpleObjArray::OffsetAll(double dx, double dy)
{
    for (int i = 0; i <= lastIndex; ++i)
        data[i].OffsetPoints(dx, dy);
}

void CSimpleObjArray::FlipAlongXAxis(double y0)
{
    for (int i = 0; i <= lastIndex; ++i)
        for (int k = 0; k < data[i].GetCount(); ++k)
            data[i].points.data[k].y = 2 * y0 - data[i].points.data[k].y;
}

void CSimpleObjArray::GetBoundingRectangle(CBaseMathPoint& min, CBaseMathPoint& max, bool skipJumps) const
{
    bool first = true;
    for (int i = 0; i <= lastIndex; ++i) {
        if (skipJumps && data[i].kind == CSimpleStitchObject::kJump)
            continue;
        for (int k = 0; k < data[i].GetCount(); ++k) {
            const CBaseMathPoint& p = data[i].points.data[k];
            if (first) {
                min = max = p;
                first = false;
                continue;
            }
            min.x = std::min(min.x, p.x);
            min.y = std::min(min.y, p.y);
            max.x = std::max(max.x, p.x);
            max.y = std::max(max.y, p.y);
        }
    }
}

} // namespace BaseMathFns
