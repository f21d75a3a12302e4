/*
 * Computes the plane geometry that outline work needs: vector angles, segment crossings, point and
 * polygon containment, quadratic curve points and turning points, cubics through four points, and
 * areas. The toolbox methods keep no state and build on one another: the crossing test of two
 * segments serves the polygon crossing test, and the point test supplies the votes for polygon
 * containment. Polygons own a heap array, and their constructors and assignment share one
 * allocation step. Methods that can have no result report it by a return code, a flag or a
 * sentinel, so callers must check that before they read the outputs.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"

#include <algorithm>
#include <cmath>

namespace BaseMathFns {

namespace {

// PolygonInsidePolygon decides early from this vertex on, at this ratio of votes.
constexpr int kEarlyVoteIndex = 10;
constexpr int kEarlyVoteRatio = 10;

// Samples of GetDualLagrangeApproximationError.
constexpr int kSingleSamples = 25;
constexpr int kJoinedSampleSteps = 100;
constexpr int kJoinedSampleStride = 2;

// True when the edge meets the height of p to the right of p. One end of the height range is
// excluded, so a vertex shared by two rising edges counts once. A horizontal edge fails both range
// tests, which keeps the division from meeting a zero. For an edge from (0,0) to (4,4) and p =
// (1,2) the edge is at x = 2, right of p.
bool EdgeCrossesHeight(const CBaseMathPoint& p, const CBaseMathPoint& vi, const CBaseMathPoint& vj)
{
    return ((vi.y <= p.y && p.y < vj.y) || (vj.y <= p.y && p.y < vi.y)) &&
           vi.x + (p.y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y) > p.x;
}

double Distance(const CBaseMathPoint& a, const CBaseMathPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

// The cast cuts towards zero, so the half is added with the sign of v: -2.5 becomes -3.0 and then
// -3. The result must fit an int.
int Round(double v) { return v >= 0 ? int(v + 0.5) : int(v - 0.5); }

int GetTriArraySize(int n) { return n * (n + 1) / 2; }

// Solves n(n+1)/2 = size for n: size 10 gives sqrt(81) = 9 and (9-1)/2 = 4. A size between two
// triangular numbers yields the smaller n.
int GetInvTriArraySize(int size) { return (int(std::sqrt(8.0 * size + 1)) - 1) / 2; }

// Ordering the pair makes (1,3) and (3,1) share one cell: 3*4/2 + 1 = 7. Rows are stored by the
// larger index, so adding an item appends a row and leaves earlier indices unchanged.
int GetTriArrayIndex(int i, int j)
{
    const int m = std::max(i, j);
    const int k = std::min(i, j);
    return m * (m + 1) / 2 + k;
}

double CBaseMathVector::VectorCosine(const CBaseMathVector& v) const
{
    const double dot = x * v.x + y * v.y;
    const double lengths = std::sqrt(x * x + y * y) * std::sqrt(v.x * v.x + v.y * v.y);
    // Rounding can push the quotient just past 1, where acos would return NaN, so it is clamped
    // here. Both vectors need a length, as the quotient is 0/0 otherwise.
    if (std::fabs(dot) > lengths)
        return dot > 0 ? 1.0 : -1.0;
    return dot / lengths;
}

// The arc cosine gives the size of the angle but not its side, so this vector is turned both ways
// and the turn that lands nearer to v sets the sign. From (1,0) to (0,1) the positive turn hits v
// exactly, giving +pi/2. The lengths of the two vectors may differ, since both turned copies have
// the same length.
double CBaseMathVector::GetAngleBetweenVector(const CBaseMathVector& v) const
{
    const double angle = std::acos(VectorCosine(v));
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const CBaseMathVector plus = RotateVector(s, c);
    const CBaseMathVector minus = RotateVector(-s, c);
    const double dPlus = (plus.x - v.x) * (plus.x - v.x) + (plus.y - v.y) * (plus.y - v.y);
    const double dMinus = (minus.x - v.x) * (minus.x - v.x) + (minus.y - v.y) * (minus.y - v.y);
    return dPlus < dMinus ? angle : -angle;
}

CBaseMathVector CBaseMathVector::RotateVector(double sine, double cosine) const
{
    return {x * cosine - y * sine, x * sine + y * cosine};
}

CBaseMathVector CBaseMathVector::RotateVector(int degrees) const
{
    const double a = degrees * CBaseMathClass::TO_RADIANS;
    return RotateVector(std::sin(a), std::cos(a));
}

// Turns the difference of the two unit vectors by -90 degrees, so the sign depends on the order:
// (0,1) with (1,0) gives about (0.707, 0.707), while the swapped pair gives the negative of that.
void CBaseMathVector::GetMidVector(CBaseMathVector other, CBaseMathVector& out) const
{
    CBaseMathVector a = *this;
    a.Normalize();
    other.Normalize();
    const double dx = a.x - other.x;
    const double dy = a.y - other.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        out = {a.y, -a.x};
        return;
    }
    out = {(a.y - other.y) / length, (other.x - a.x) / length};
}

void CBaseMathVector::Normalize()
{
    const double length = std::sqrt(x * x + y * y);
    if (length != 0) {
        x /= length;
        y /= length;
    }
}

CBaseMathPolygon::CBaseMathPolygon(const PointI* pts, int n)
{
    Assign(n);
    for (int i = 0; i < n; ++i)
        points[i] = {double(pts[i].x), double(pts[i].y)};
}

CBaseMathPolygon::CBaseMathPolygon(const CBaseMathPoint* pts, int n)
{
    Assign(n);
    std::copy(pts, pts + std::max(n, 0), points);
}

CBaseMathPolygon::CBaseMathPolygon(const double* xs, const double* ys, int n)
{
    Assign(n);
    for (int i = 0; i < n; ++i)
        points[i] = {xs[i], ys[i]};
}

// The member initialisers have already set points to null, so the assignment can free the old
// array without harm.
CBaseMathPolygon::CBaseMathPolygon(const CBaseMathPolygon& other) { *this = other; }

CBaseMathPolygon& CBaseMathPolygon::operator=(const CBaseMathPolygon& other)
{
    // Without this test a self-assignment would free the points it is about to copy.
    if (this == &other)
        return *this;
    FreeMemory();
    Assign(other.count);
    std::copy(other.points, other.points + std::max(other.count, 0), points);
    count = other.count;
    return *this;
}

CBaseMathPolygon::~CBaseMathPolygon() { FreeMemory(); }

// Does not free an earlier array, so points must own nothing when this is called. A negative n is
// kept in count while an empty array is allocated, so copies of an empty polygon stay empty.
void CBaseMathPolygon::Assign(int n)
{
    points = new CBaseMathPoint[std::max(n, 0)];
    count = n;
}

void CBaseMathPolygon::FreeMemory()
{
    delete[] points;
    points = nullptr;
    count = -1;
}

void CBaseMathPolygon::GetBoundingBox(CBaseMathPoint& min, CBaseMathPoint& max) const
{
    if (count <= 0)
        return;
    min = max = points[0];
    for (int i = 1; i < count; ++i) {
        min.x = std::min(min.x, points[i].x);
        min.y = std::min(min.y, points[i].y);
        max.x = std::max(max.x, points[i].x);
        max.y = std::max(max.y, points[i].y);
    }
}

// Rounds and merges into a scratch array first, because the size to allocate is known only after
// the merge. Just neighbouring repeats go, so the first and last points may still be equal.
int CBaseMathPolygon::ConvertToCPoints(PointI** out, int capacity, int dx, int dy) const
{
    PointI* kept = new PointI[std::max(count, 0)];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const PointI p{Round(points[i].x), Round(points[i].y)};
        if (n == 0 || !(kept[n - 1] == p))
            kept[n++] = p;
    }
    if (capacity <= 0 || *out == nullptr) {
        *out = new PointI[n];
        capacity = n;
    }
    // A caller's array that is too small receives the leading points, and the rest are dropped.
    const int written = std::min(capacity, n);
    for (int i = 0; i < written; ++i)
        (*out)[i] = {kept[i].x + dx, kept[i].y + dy};
    delete[] kept;
    return written;
}

// The control points are held by pointer, so they must outlive the calculator.
double CBaseMathClass::CBezierLengthCalculator::operator()(double t) { return Details::BezierSpeed(m_points, t); }

// Toggles at each edge to the right of p, so an odd number of crossings means inside. Starting j
// at the last vertex closes the outline, and an empty polygon contains nothing.
bool CBaseMathClass::PtInPolygon(const CBaseMathPoint& p, const CBaseMathPolygon& polygon)
{
    bool inside = false;
    for (int i = 0, j = polygon.count - 1; i < polygon.count; j = i++) {
        if (EdgeCrossesHeight(p, polygon.points[i], polygon.points[j]))
            inside = !inside;
    }
    return inside;
}

int CBaseMathClass::LineIntersect(const CBaseMathPoint& a1, const CBaseMathPoint& a2, const CBaseMathPoint& b1,
                                  const CBaseMathPoint& b2, CBaseMathPoint* crossing, double* ta, double* tb)
{
    const CBaseMathVector da{a2.x - a1.x, a2.y - a1.y};
    const CBaseMathVector db{b2.x - b1.x, b2.y - b1.y};
    if (da.x * da.x + da.y * da.y < kDegenerateSegment || db.x * db.x + db.y * db.y < kDegenerateSegment)
        return 0;
    // For (0,0)-(4,0) and (1,-1)-(1,1) det is 8, s is 2/8 = 0.25 along the first segment and u is
    // 4/8 = 0.5 along the second, which puts the crossing at (1,0).
    const double det = da.x * db.y - db.x * da.y;
    if (det == 0)
        return 0;
    const double u = (da.x * (a1.y - b1.y) + (b1.x - a1.x) * da.y) / det;
    const double s = ((a1.y - b1.y) * db.x - (a1.x - b1.x) * db.y) / det;
    if (crossing)
        *crossing = {b1.x + u * db.x, b1.y + u * db.y};
    if (ta)
        *ta = s;
    if (tb)
        *tb = u;
    // Touching at an end counts as a crossing. The outputs are filled for result 2 as well, so
    // callers must test the code before treating them as a point on both segments.
    return s >= 0 && s <= 1 && u >= 0 && u <= 1 ? 1 : 2;
}

bool CBaseMathClass::PolygonInsidePolygon(const CBaseMathPolygon& inner, const CBaseMathPolygon& outer)
{
    if (inner.count < 1 || outer.count < 1)
        return false;
    int inside = 0;
    int outside = 0;
    for (int v = 0; v < inner.count; ++v) {
        if (PtInPolygon(inner.points[v], outer))
            ++inside;
        else
            ++outside;
        // The index is zero-based, so the first early decision follows the twelfth vote. The added
        // 1 prevents a division by zero: twelve votes inside and none outside give 12/1 = 12,
        // above the ratio, while eleven to one gives 11/2 = 5 and voting goes on.
        if (v > kEarlyVoteIndex) {
            if (outside / (inside + 1) > kEarlyVoteRatio)
                return false;
            if (inside / (outside + 1) > kEarlyVoteRatio)
                return true;
        }
    }
    return inside > outside;
}

CBaseMathPoint CBaseMathClass::GetBezier3Pt(const CBaseMathPoint* p, double t)
{
    const double u = 1 - t;
    return {u * u * p[0].x + 2 * t * u * p[1].x + t * t * p[2].x, u * u * p[0].y + 2 * t * u * p[1].y + t * t * p[2].y};
}

CBaseMathVector CBaseMathClass::GetBezier3PtDerivative(const CBaseMathPoint* p, double t)
{
    return {2 * (p[1].x - p[0].x) + 2 * t * (p[0].x - 2 * p[1].x + p[2].x),
            2 * (p[1].y - p[0].y) + 2 * t * (p[0].y - 2 * p[1].y + p[2].y)};
}

// A coordinate turns where its derivative is zero, at t = (p0 - p1) / (p0 - 2 p1 + p2). For x
// values 0, 2, 0 that is -2/-4 = 0.5, where x is 1. A zero denominator means the coordinate
// changes linearly and has no turn. The points stay untouched unless their flag is 1.
void CBaseMathClass::FindBezier3PtTurningPoints(const CBaseMathPoint* p, CBaseMathPoint& xTurn,
                                                CBaseMathPoint& yTurn, int& xFound, int& yFound)
{
    xFound = 0;
    yFound = 0;
    const double dx = p[0].x - 2 * p[1].x + p[2].x;
    if (dx != 0) {
        const double t = (p[0].x - p[1].x) / dx;
        if (t >= 0 && t <= 1) {
            xTurn = GetBezier3Pt(p, t);
            xFound = 1;
        }
    }
    const double dy = p[0].y - 2 * p[1].y + p[2].y;
    if (dy != 0) {
        const double t = (p[0].y - p[1].y) / dy;
        if (t >= 0 && t <= 1) {
            yTurn = GetBezier3Pt(p, t);
            yFound = 1;
        }
    }
}

double CBaseMathClass::GetAreaOfPolygon(const CBaseMathPolygon& polygon)
{
    if (polygon.count < 1)
        return 0;
    double sum = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const CBaseMathPoint& a = polygon.points[i];
        const CBaseMathPoint& b = polygon.points[(i + 1) % polygon.count];
        sum += a.x * b.y - a.y * b.x;
    }
    // An outline that runs over itself adds the same region repeatedly, so the box limits the sum:
    // a unit square traced twice sums to 2 but returns 1.
    CBaseMathPoint min, max;
    polygon.GetBoundingBox(min, max);
    return std::min(std::fabs(0.5 * sum), (max.x - min.x) * (max.y - min.y));
}

double CBaseMathClass::GaussianLegendreQuadrature4Pt(IntegrationFn& f, double a, double b)
{
    return Details::GaussLegendre4(f, a, b);
}

// Orders angles as the cosine does without taking a root: 45 degrees gives 0.5 and 135 degrees
// gives -0.5. Both vectors need a length.
double CBaseMathClass::VectorAngleMeasure(const CBaseMathVector& u, const CBaseMathVector& v)
{
    const double dot = u.x * v.x + u.y * v.y;
    return dot * std::fabs(dot) / ((u.x * u.x + u.y * u.y) * (v.x * v.x + v.y * v.y));
}

bool CBaseMathClass::LineCrossesPolygon(const CBaseMathPoint& a, const CBaseMathPoint& b,
                                        const CBaseMathPolygon& polygon, CBaseMathPoint* nearest)
{
    bool found = false;
    double best = 0;
    for (int i = 0; i < polygon.count; ++i) {
        CBaseMathPoint crossing;
        if (LineIntersect(a, b, polygon.points[i], polygon.points[(i + 1) % polygon.count], &crossing, nullptr,
                          nullptr) != 1)
            continue;
        // Without an output point the first hit settles the answer. Otherwise squared distances
        // suffice for comparing the hits.
        if (!nearest)
            return true;
        const double d = (crossing.x - a.x) * (crossing.x - a.x) + (crossing.y - a.y) * (crossing.y - a.y);
        if (!found || d < best) {
            best = d;
            *nearest = crossing;
        }
        found = true;
    }
    return found;
}

// Each weight is 1 at its own node and 0 at the other three, the divisors being -2/9, 2/27, -2/27
// and 2/9. At t = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625, which add up to 1.
void CBaseMathClass::GetLagrange4Pt(const CBaseMathPoint* p, double t, CBaseMathPoint* out)
{
    const double third = 1.0 / 3.0;
    const double twoThirds = 2.0 / 3.0;
    const double l0 = (t - third) * (t - twoThirds) * (t - 1) / -0.2222222222222222;
    const double l1 = t * (t - twoThirds) * (t - 1) / 0.07407407407407408;
    const double l2 = t * (t - third) * (t - 1) / -0.07407407407407408;
    const double l3 = t * (t - third) * (t - twoThirds) / 0.22222222222222227;
    out->x = l0 * p[0].x + l1 * p[1].x + l2 * p[2].x + l3 * p[3].x;
    out->y = l0 * p[0].y + l1 * p[1].y + l2 * p[2].y + l3 * p[3].y;
}

// The centroid lies two thirds of the way from a corner to the middle of the opposite side: (0,0),
// (3,3), (6,0) gives (3,1).
CBaseMathPoint CBaseMathClass::GetTriangleMidPoint(const CBaseMathPoint* p)
{
    const double k = 0.6666666666666666;
    return {p[1].x + ((p[0].x + p[2].x) / 2 - p[1].x) * k, p[1].y + ((p[0].y + p[2].y) / 2 - p[1].y) * k};
}

void CBaseMathClass::GetDualLagrangeApproximationError(const CBaseMathPoint* first, const CBaseMathPoint* second,
                                                       const CBaseMathPoint* single, double& mean, double& max)
{
    CBaseMathPoint joined[kJoinedSampleSteps / kJoinedSampleStride + 1];
    int n = 0;
    for (int j = 0; j <= kJoinedSampleSteps; j += kJoinedSampleStride) {
        // Maps the steps to 0..2, one unit per curve. At step 50 u is 1 and the second curve
        // supplies the joint, so the joint is sampled once and the 51 points fill the array
        // exactly.
        const double u = double(j) / (kJoinedSampleSteps / 2);
        if (u < 1)
            GetLagrange4Pt(first, u, &joined[n++]);
        else
            GetLagrange4Pt(second, u - 1, &joined[n++]);
    }
    max = -1;
    double sum = 0;
    for (int i = 0; i <= kSingleSamples; ++i) {
        CBaseMathPoint s;
        GetLagrange4Pt(single, double(i) / kSingleSamples, &s);
        // Compares with sample points rather than the curve between them, so even a perfect fit
        // can show a small distance.
        double nearest = Distance(s, joined[0]);
        for (int j = 1; j < n; ++j)
            nearest = std::min(nearest, Distance(s, joined[j]));
        if (nearest > max)
            max = nearest;
        sum += nearest;
    }
    mean = sum / kSingleSamples;
}

void CBaseMathClass::RotatePoint(CBaseMathPoint& p, const CBaseMathPoint& c, double sine, double cosine)
{
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    p = {c.x + dx * cosine - dy * sine, c.y + dx * sine + dy * cosine};
}

void CBaseMathClass::DistanceOfPointFromLine(const CBaseMathPoint& a, const CBaseMathPoint& b, const CBaseMathPoint& p,
                                             double* along, double* across, bool fraction)
{
    const double lengthSq = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    // Written as a negation so that a NaN length also takes this exit.
    if (!(lengthSq > 0)) {
        if (along)
            *along = kNoLineDistance;
        if (across)
            *across = kNoLineDistance;
        return;
    }
    const double length = std::sqrt(lengthSq);
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    if (along) {
        *along = ux * (p.x - a.x) + uy * (p.y - a.y);
        if (fraction)
            *along /= length;
    }
    // Stays a distance even when along is a fraction. For the line (0,0)-(4,0) and p = (1,-2),
    // across is 2 and along is 1, or 0.25 as a fraction.
    if (across)
        *across = (p.x - a.x) * uy - (p.y - a.y) * ux;
}

} // namespace BaseMathFns
