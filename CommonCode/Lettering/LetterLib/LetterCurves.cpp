/*
 * Answers a point and a direction at an arc length along a circle or a cardinal spline, and
 * rasterises splines into pixel paths. Control points become a chain of cubics in which neighbours
 * share an endpoint, so drawing and arc-length code both step through the form three points at a
 * time. The extended spline keeps that chain and its segment lengths between look-ups and turns an
 * arc length into a curve parameter with a secant search. Splines borrow their control points
 * through a raw pointer, so the owner must keep them alive and set the count to match.
 */
#include "Lettering/LetterLib/LetterCurves.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace LetterLib {

namespace {

// The 4-point Gauss-Legendre rule with eight-decimal nodes and weights.
constexpr std::array<double, 4> kNodes{-0.86113631, -0.33998104, 0.33998104, 0.86113631};
// The weights add up to 2, the width of the interval [-1, 1] that holds the nodes; this is why
// GetPartialLength multiplies its sum by half of t.
constexpr std::array<double, 4> kWeights{0.34785485, 0.65214515, 0.65214515, 0.34785485};
// The secant search for an arc length stops when t moves less than this, or after
// this many steps.
constexpr double kSecantTolerance = 0.0001;
constexpr int kSecantSteps = 18;
// Handles this much shorter than their neighbour's are shortened in proportion.
constexpr double kShortHandleRatio = 0.2;
constexpr double kHandleLengthBias = 0.1;
// An end handle shorter than this (squared) points along x.
constexpr double kFlatEndHandle = double(0.01f);
// Control points are whole numbers, so in practice only a handle of length zero falls below this.
constexpr double kHalf = 0.5;

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2; the value must fit 32 bits.
int32_t Trunc(double v) { return int32_t(std::trunc(v)); }

std::vector<PointI> BezierForm(CCardinalSpline& spline)
{
    const int32_t n = std::max(spline.controlPointCount, 0);
    if (n < 2 || !spline.controlPoints)
        return {};
    // The buffer holds 3n points while the form is being written and then shrinks to the count
    // returned: four control points allocate 12 and keep 10. The call is virtual, so an extended
    // spline supplies its own handles here.
    std::vector<PointI> out(std::size_t(3) * std::size_t(n));
    out.resize(std::size_t(std::max(spline.GetCardinalSplinePoints(out.data()), 0)));
    return out;
}

// Segment j starts at point 3j and ends on the start of segment j + 1. The caller must make sure
// that 3j + 3 lies inside the form.
CCubicBezierCurve Segment(const std::vector<PointI>& form, std::size_t j)
{
    return CCubicBezierCurve{{form[3 * j], form[3 * j + 1], form[3 * j + 2], form[3 * j + 3]}};
}

} // namespace

// The radius is computed from the scaled members, so these must stay declared before it in the
// class.
CCircleCurve::CCircleCurve(const PointI& centre, const PointI& start, double factor, bool clockwise_,
                           bool fixedDirection_)
    : centreX(centre.x * factor), centreY(centre.y * factor), startX(start.x * factor), startY(start.y * factor),
      radius(std::hypot(startX - centreX, startY - centreY)), clockwise(clockwise_), fixedDirection(fixedDirection_)
{
}

// Turns the vector from centre to start by s / radius. With y growing downwards a positive angle
// runs clockwise: centre (0, 0), start (10, 0) and s = 15.708 give the point (0, 10) and the
// direction (-10, 0).
void CCircleCurve::GetCurveData(double s, double& x, double& y, double& dx, double& dy)
{
    // A circle without radius stays on its start.
    const double theta = radius > 0 ? s / radius : 0.0;
    double sn = std::sin(theta);
    const double cs = std::cos(theta);
    if (!clockwise)
        sn = -sn;
    const double ex = startX - centreX, ey = startY - centreY;
    x = centreX + cs * ex - sn * ey;
    y = centreY + sn * ex + cs * ey;
    // The tangent is the radius vector turned by a quarter, so its length is the radius, and it is
    // (0, 0) when the radius is zero.
    if (fixedDirection) {
        dx = 1;
        dy = 0;
    } else if (clockwise) {
        dx = centreY - y;
        dy = x - centreX;
    } else {
        dx = y - centreY;
        dy = centreX - x;
    }
}

CCardinalSpline::CCardinalSpline(int32_t splits_, float tension_, bool handleShortening_)
    : tension(tension_), splits(std::min(splits_, kMaxSplits)), handleShortening(handleShortening_)
{
}

// The cap keeps every sample of a segment inside the fixed array in DrawCurveToBuffer. There is no
// lower bound here; SplitBez4 deals with values below 1.
void CCardinalSpline::SetNumberOfSplits(int32_t n) { splits = std::min(n, kMaxSplits); }

int CCardinalSpline::GetCardinalSplinePoints(PointI* out)
{
    const int32_t n = controlPointCount;
    if (n < 2 || !controlPoints)
        return 0;
    const PointI* p = controlPoints;
    // A cardinal tangent is the tension times the chord between the neighbours, and a Bézier
    // handle is a third of the tangent. With tension 1.5 and points (0, 0), (30, 0), (60, 30) the
    // middle point gets the handles (0, -15) and (60, 15), and the end handles are (15, 0) and
    // (45, 15).
    const double a = tension / 3;
    int k = 0;
    out[k++] = p[0];
    out[k++] = PointI{p[0].x + Trunc((double(p[1].x) - p[0].x) * a), p[0].y + Trunc((double(p[1].y) - p[0].y) * a)};
    for (int32_t i = 1; i + 1 < n; ++i) {
        // Widening to double before subtracting keeps far-apart coordinates from overflowing.
        const double dxh = (double(p[i + 1].x) - p[i - 1].x) * a, dyh = (double(p[i + 1].y) - p[i - 1].y) * a;
        double inScale = 1, outScale = 1;
        if (handleShortening) {
            const double lenA = std::sqrt(std::pow(double(p[i].x) - p[i - 1].x, 2) + std::pow(double(p[i].y) - p[i - 1].y, 2));
            const double lenB = std::sqrt(std::pow(double(p[i + 1].x) - p[i].x, 2) + std::pow(double(p[i + 1].y) - p[i].y, 2));
            // Only the handle on the shorter side shrinks. Distances of 100 before and 10 after
            // the point give 10.1 / 100.1, about 0.1, so the outgoing handle keeps a tenth of its
            // length; 100 and 30 give about 0.3 and change nothing.
            const double r = (std::min(lenA, lenB) + kHandleLengthBias) / (std::max(lenA, lenB) + kHandleLengthBias);
            if (r < kShortHandleRatio)
                (lenA > lenB ? outScale : inScale) = r;
        }
        out[k++] = PointI{p[i].x - Trunc(dxh * inScale), p[i].y - Trunc(dyh * inScale)};
        out[k++] = p[i];
        out[k++] = PointI{p[i].x + Trunc(dxh * outScale), p[i].y + Trunc(dyh * outScale)};
    }
    out[k++] = PointI{p[n - 1].x + Trunc((double(p[n - 2].x) - p[n - 1].x) * a),
                      p[n - 1].y + Trunc((double(p[n - 2].y) - p[n - 1].y) * a)};
    out[k++] = p[n - 1];
    return k;
}

int CCardinalSpline::SplitBez4(const PointI* bezier, PointI* out) const
{
    const CCubicBezierCurve segment{{bezier[0], bezier[1], bezier[2], bezier[3]}};
    // No splits: the segment's start alone.
    if (splits < 1) {
        out[0] = bezier[0];
        return 0;
    }
    for (int32_t i = 0; i <= splits; ++i) {
        double x = 0, y = 0;
        // The last step has t exactly 1, which yields the segment's end point itself, so
        // neighbouring segments meet without a gap.
        segment.At(double(i) / splits, x, y);
        out[i] = PointI{Trunc(x), Trunc(y)};
    }
    return splits;
}

// Writes max(|dx|, |dy|) + 1 points. From (0, 0) to (4, 2) the error term starts at 0 and the path
// is (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
int CCardinalSpline::PtsInLine(int x0, int y0, int x1, int y1, PointI* out)
{
    const int sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
    // The doubled differences need 64 bits, as two 32-bit coordinates can lie further apart than
    // 32 bits hold.
    const int64_t ax = 2 * std::llabs(int64_t(x1) - x0), ay = 2 * std::llabs(int64_t(y1) - y0);
    int64_t x = x0, y = y0;
    int count = 0;
    auto emit = [&] {
        if (out)
            out[count] = PointI{int32_t(x), int32_t(y)};
        ++count;
    };
    // Steps along the longer axis, the shorter one following the error term.
    auto walk = [&](int64_t& major, int64_t end, int stepMajor, int64_t& minor, int stepMinor, int64_t twiceMajor,
                    int64_t twiceMinor) {
        int64_t e = twiceMinor - twiceMajor / 2;
        for (;;) {
            emit();
            // Testing after the point is written makes a line of zero length produce its one
            // point.
            if (major == end)
                break;
            if (e >= 0) {
                minor += stepMinor;
                e -= twiceMajor;
            }
            major += stepMajor;
            e += twiceMinor;
        }
    };
    if (ax > ay)
        walk(x, x1, sx, y, sy, ax, ay);
    else
        walk(y, y1, sy, x, sx, ay, ax);
    return count;
}

// A first call with null yields the number of points to allocate; a second call with the same
// settings fills them. With too short a form the result is 1 and out is left untouched.
int CCardinalSpline::DrawCurveToBuffer(PointI* out)
{
    const std::vector<PointI> form = BezierForm(*this);
    if (form.size() < 4)
        return 1;
    std::array<PointI, kMaxSplits + 1> samples{};
    int count = 0;
    for (std::size_t j = 0; 3 * j + 3 < form.size(); ++j) {
        const int n = SplitBez4(&form[3 * j], samples.data());
        for (int i = 0; i < n; ++i) {
            // Each line starts on the path's last point and writes it again.
            if (count > 0)
                --count;
            // Because of the step back, lines of 5 and 3 points add up to 7. The same step joins
            // segments, since one segment's last sample is the next one's first.
            count += PtsInLine(samples[std::size_t(i)].x, samples[std::size_t(i)].y, samples[std::size_t(i) + 1].x,
                               samples[std::size_t(i) + 1].y, out ? out + count : nullptr);
        }
    }
    return count;
}

// With three points the tension and the handle shortening play no part: the outer handles run
// vertically and the middle ones horizontally, each half way to the neighbour. Points (0, 100),
// (50, 0), (100, 100) get the handles (0, 50), (25, 0), (75, 0) and (100, 50), an arch with a
// level top.
int CExtendedCardinalSpline::GetCardinalSplinePoints(PointI* out)
{
    constexpr int32_t kAxisHandlePoints = 3;
    if (controlPointCount != kAxisHandlePoints || !controlPoints)
        return CCardinalSpline::GetCardinalSplinePoints(out);
    using QorSoftware::Maths::RoundHalfAwayFromZero;
    const PointI p0 = controlPoints[0], p1 = controlPoints[1], p2 = controlPoints[2];
    out[0] = p0;
    out[1] = PointI{p0.x, p0.y + RoundHalfAwayFromZero((double(p1.y) - p0.y) * kHalf)};
    out[2] = PointI{p1.x + RoundHalfAwayFromZero((double(p0.x) - p1.x) * kHalf), p1.y};
    out[3] = p1;
    out[4] = PointI{p1.x + RoundHalfAwayFromZero((double(p2.x) - p1.x) * kHalf), p1.y};
    out[5] = PointI{p2.x, p2.y + RoundHalfAwayFromZero((double(p1.y) - p2.y) * kHalf)};
    out[6] = p2;
    return 7;
}

const std::vector<PointI>& CExtendedCardinalSpline::CachedForm()
{
    const std::size_t n = controlPoints && controlPointCount > 0 ? std::size_t(controlPointCount) : 0;
    // The points are compared by value because the owner may edit them behind an unchanged
    // pointer. The number of splits is left out, as the form doesn't depend on it.
    const bool same = m_cacheValid && m_cachedControls.size() == n && m_cachedTension == tension &&
                      m_cachedShortening == handleShortening &&
                      std::equal(m_cachedControls.begin(), m_cachedControls.end(), controlPoints,
                                 [](const PointI& a, const PointI& b) { return a.x == b.x && a.y == b.y; });
    if (!same) {
        m_cachedControls.assign(controlPoints, controlPoints + n);
        m_cachedTension = tension;
        m_cachedShortening = handleShortening;
        m_cachedForm = BezierForm(*this);
        // Entry j of the lengths belongs to segment j of the form, so the two must be rebuilt
        // together.
        m_cachedLengths.clear();
        for (std::size_t j = 0; 3 * j + 3 < m_cachedForm.size(); ++j)
            m_cachedLengths.push_back(Segment(m_cachedForm, j).GetPartialLength(1.0));
        m_cacheValid = true;
    }
    return m_cachedForm;
}

double CExtendedCardinalSpline::GetCurveLength()
{
    CachedForm();
    double length = 0;
    for (const double r : m_cachedLengths)
        length += r;
    return length;
}

// Walks the segments and takes each length off s until the rest falls inside one: with lengths 40
// and 60, s = 70 lands 30 into the second. A negative s skips the loop and extends from the start,
// where the direction returned points away from the curve.
void CExtendedCardinalSpline::GetCurveData(double s, double& x, double& y, double& dx, double& dy)
{
    const std::vector<PointI>& form = CachedForm();
    if (form.size() < 4) {
        const PointI start = controlPoints && controlPointCount > 0 ? controlPoints[0] : PointI{};
        x = start.x;
        y = start.y;
        dx = 1;
        dy = 0;
        return;
    }
    PointI end = form[0], handle = form[1];
    for (std::size_t j = 0; 3 * j + 3 < form.size() && s >= 0; ++j) {
        const CCubicBezierCurve segment = Segment(form, j);
        const double r = m_cachedLengths[j];
        if (s < r) {
            // The search starts from the known errors at t = 0 and t = 1, so its first guess is s
            // / r: for r = 50 and s = 20 it is 1 - 30 / 50 = 0.4.
            double tPrev = 0, rPrev = -s, tCur = 1, rCur = r - s;
            std::optional<double> found;
            for (int k = 0; k < kSecantSteps && !found; ++k) {
                const double tNext = tCur - (tCur - tPrev) / (rCur - rPrev) * rCur;
                if (std::fabs(tNext - tCur) < kSecantTolerance) {
                    found = tNext;
                    break;
                }
                tPrev = tCur;
                rPrev = rCur;
                tCur = tNext;
                rCur = segment.GetPartialLength(tCur) - s;
            }
            // A search that hasn't settled falls back to the proportional guess.
            const double t = found ? *found : (r > 0 ? s / r : 0.0);
            segment.At(t, x, y);
            segment.Derivative(t, dx, dy);
            return;
        }
        s -= r;
        end = segment.p[3];
        handle = segment.p[2];
    }
    const double d = std::fabs(s);
    dx = double(end.x) - handle.x;
    dy = double(end.y) - handle.y;
    // Replacing the direction here also keeps the division by its length below from dividing by
    // zero.
    if (dx * dx + dy * dy < kFlatEndHandle) {
        dx = 1;
        dy = 0;
    }
    const double norm = std::hypot(dx, dy);
    dx /= norm;
    dy /= norm;
    x = end.x + dx * d;
    y = end.y + dy * d;
}

void CCardinalSplineCurve::GetCurveData(double s, double& x, double& y, double& dx, double& dy)
{
    spline.GetCurveData(s, x, y, dx, dy);
    if (stepped) {
        dx = stepX;
        dy = stepY;
    }
}

void CCubicBezierCurve::At(double t, double& x, double& y) const
{
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    x = b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x;
    y = b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y;
}

void CCubicBezierCurve::Derivative(double t, double& dx, double& dy) const
{
    // Differentiates the power form of the cubic, whose coefficients for t, t² and t³ are e, k and
    // g.
    auto axis = [t](double p0, double p1, double p2, double p3) {
        const double e = 3 * (p1 - p0), k = 3 * (p0 - 2 * p1 + p2), g = 3 * (p1 - p2) - p0 + p3;
        return e + 2 * t * k + 3 * t * t * g;
    };
    dx = axis(p[0].x, p[1].x, p[2].x, p[3].x);
    dy = axis(p[0].y, p[1].y, p[2].y, p[3].y);
}

// Maps the nodes from [-1, 1] onto [0, t] and sums the speed there. Evenly spaced points 0, 10,
// 20, 30 on a line have speed 30, so t = 0.5 gives 0.25 * 60 = 15. A negative t gives a negative
// length, so a secant step below 0 still gets an error of the right sign.
double CCubicBezierCurve::GetPartialLength(double t) const
{
    const double half = t / 2;
    double sum = 0;
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
        double dx = 0, dy = 0;
        Derivative(half + half * kNodes[i], dx, dy);
        sum += kWeights[i] * std::hypot(dx, dy);
    }
    return half * sum;
}

} // namespace LetterLib
