/*
 * Builds the pixel line midway between the two sides of a column, one segment for each two
 * neighbouring point pairs. For a segment each side gets four control points and a tension,
 * straight between two corners and curved otherwise; the side is drawn as pixels, and the length
 * estimate this returns sets the parameter step for the middle line. That line is then thinned of
 * stairs, together with its side points, and appended to the result, so centre, sideA and sideB
 * keep matching indexes.
 */
#include "CanFileManager/ColumnCentreLine.h"

#include "Maths/CardinalSpline.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware {

namespace {

using Maths::RoundHalfAwayFromZero;

constexpr int32_t kCorner = 1;
constexpr double kCurvedTension = 0.2;
constexpr double kDiagonalStep = 1.4142135623730951;
constexpr int kMaxHalvings = 64; // the advance halves to nothing well before this

bool Touching(PointI a, PointI b) { return std::abs(int64_t(a.x) - b.x) <= 1 && std::abs(int64_t(a.y) - b.y) <= 1; }

PointI Rounded(Maths::PointF p) { return {RoundHalfAwayFromZero(p.x), RoundHalfAwayFromZero(p.y)}; }

PointI Midpoint(Maths::PointF a, Maths::PointF b)
{
    return {RoundHalfAwayFromZero((double(a.x) + b.x) * 0.5), RoundHalfAwayFromZero((double(a.y) + b.y) * 0.5)};
}

// Pixels the two sides may span: Chebyshev lengths of their point chains, twice over
// for the curves' bulge.
int64_t SidesSpan(const std::vector<PointI>& p)
{
    int64_t span = 0;
    for (size_t i = 2; i < p.size(); ++i)
        span += 2 * std::max(std::abs(int64_t(p[i].x) - p[i - 2].x), std::abs(int64_t(p[i].y) - p[i - 2].y)) + 2;
    return span;
}

} // namespace

// Appends to pixels and counts and does not clear them, so one pair of vectors gathers the
// segments of a side. With tension 0 the curve is the straight line from c[1] to c[2], and the
// outer two points are not read.
double CollectCurvePixels(const PointI* c, double tension, std::vector<PointI>& pixels, std::vector<int32_t>& counts)
{
    if (tension == 0) {
        const size_t before = pixels.size();
        pixels.resize(before + size_t(Maths::GetPointsInLineCount(c[1], c[2])));
        const int written = Maths::GetPointsInLine(c[1], c[2], pixels.data() + before);
        pixels.resize(before + size_t(written));
        counts.push_back(written);
        return std::hypot(double(c[2].x) - c[1].x, double(c[2].y) - c[1].y);
    }
    Maths::CCardinalSpline spline;
    spline.m_points = c;
    spline.m_count = 4;
    std::vector<PointI> drawn(size_t(std::max(spline.DrawCurveToBuffer(nullptr, -1.0f, false), 0)));
    drawn.resize(size_t(std::max(spline.DrawCurveToBuffer(drawn.data(), -1.0f, false), 0)));
    const auto box = Maths::GetBoundingRectangle(drawn.data(), int(drawn.size()));
    size_t s = 0, e = 0;
    // s ends on the last hit of c[1] up to the first hit of c[2], so a curve that passes c[1] more
    // than once is cut to its final pass.
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] == c[1])
            s = i;
        if (drawn[i] == c[2]) {
            e = i;
            break;
        }
    }
    std::vector<PointI> kept = drawn;
    // The tail goes first: removing the front before it would shift e.
    if (e >= s && !kept.empty())
        kept.resize(e + 1);
    if (s > 0)
        kept.erase(kept.begin(), kept.begin() + int64_t(std::min(s, kept.size())));
    const size_t before = pixels.size();
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        Maths::LineToPointsArray(&pixels, kept[i], kept[i + 1]);
    if (!kept.empty())
        pixels.push_back(kept.back());
    counts.push_back(int32_t(pixels.size() - before));
    if (drawn.empty())
        return 0;
    // The perimeter of the box around the drawn curve stands in for its length: a box 30 wide and
    // 10 high gives 80, so the caller steps the parameter by 1/80 or finer.
    return 2.0 * ((double(box.right) - box.left) + (double(box.bottom) - box.top));
}

// t is the parameter reached and c the last centre pixel written. A step that rounds to c again
// only moves t on, and one that jumps over pixels is shortened until it lands beside c, so the
// centre gets neither repeats nor gaps. The lambda also leaves pa and pb at the parameter last
// tried, so the side points pushed belong to the accepted midpoint.
void CreateMiddlePixelLine(const PointI* a4, double ta, const PointI* b4, double tb, double step,
                           std::vector<PointI>& centre, std::vector<PointI>& sideA, std::vector<PointI>& sideB)
{
    centre.clear();
    sideA.clear();
    sideB.clear();
    centre.push_back(Midpoint({float(a4[1].x), float(a4[1].y)}, {float(b4[1].x), float(b4[1].y)}));
    sideA.push_back(a4[1]);
    sideB.push_back(b4[1]);
    double t = 0;
    PointI c = centre.back();
    Maths::PointF pa, pb;
    auto at = [&](double u) {
        pa = Maths::GetParametricPoint(a4, ta, u);
        pb = Maths::GetParametricPoint(b4, tb, u);
        return Midpoint(pa, pb);
    };
    for (;;) {
        double u = std::min(1.0, t + step);
        PointI m = at(u);
        if (m == c) {
            if (u < 1) {
                t = u;
                continue;
            }
            break;
        }
        if (!Touching(m, c)) {
            double d = u - t;
            // From t = 0.5 with a step of 0.1, 0.6 is tried first, then 0.55, 0.525 and so on.
            for (int k = 0; k < kMaxHalvings && !Touching(m, c); ++k) {
                d /= 2;
                u = t + d;
                m = at(u);
            }
            if (m == c || !Touching(m, c)) {
                if (u < 1 && u > t) {
                    t = u;
                    continue;
                }
                break;
            }
        }
        centre.push_back(m);
        sideA.push_back(Rounded(pa));
        sideB.push_back(Rounded(pb));
        if (u >= 1)
            break;
        c = m;
        t = u;
    }
}

void RemoveStairs(std::vector<PointI>& centre, std::vector<PointI>* sideA, std::vector<PointI>* sideB)
{
    // (0,0), (1,0), (1,1) loses its middle point and becomes one diagonal step. The side lists
    // must lose the same index, or their points would no longer belong to the centre points.
    for (size_t j = 0; j + 2 < centre.size(); ++j) {
        if (!Touching(centre[j + 2], centre[j]))
            continue;
        centre.erase(centre.begin() + int64_t(j + 1));
        if (sideA && j + 1 < sideA->size())
            sideA->erase(sideA->begin() + int64_t(j + 1));
        if (sideB && j + 1 < sideB->size())
            sideB->erase(sideB->begin() + int64_t(j + 1));
    }
}

double CalculateCentreLineLength(const PointI* line, size_t count)
{
    double length = 0;
    for (size_t i = 1; i < count; ++i) {
        const int64_t dx = std::abs(int64_t(line[i].x) - line[i - 1].x), dy = std::abs(int64_t(line[i].y) - line[i - 1].y);
        // (0,0), (1,1), (2,1), (2,1) gives 1.414 + 1 + 0 = 2.414.
        length += dx == 0 && dy == 0 ? 0.0 : dx == 1 && dy == 1 ? kDiagonalStep : 1.0;
    }
    return length;
}

double CalculateCentreLineLength(const std::vector<PointI>& centre, const std::vector<int32_t>& counts,
                                 std::vector<double>& lengths)
{
    double total = 0;
    size_t at = 0;
    for (int32_t n : counts) {
        // Clamped to the points left, so counts that run past the centre add nothing. The step
        // joining two segments is not counted: a straight run of 7 points with counts 4 and 3
        // gives 3 + 2 = 5.
        const size_t k = std::min(size_t(std::max(n, 0)), centre.size() - at);
        const double l = CalculateCentreLineLength(centre.data() + at, k);
        lengths.push_back(l);
        total += l;
        at += k;
    }
    return total;
}

void MakeCardinalCentreCurve(const std::vector<PointI>& p, std::vector<int32_t>& f, ColumnCentreLine& out)
{
    out = ColumnCentreLine{};
    const size_t n = p.size();
    if (n <= 2 || n % 2 != 0 || SidesSpan(p) > kMaxColumnPixels)
        return;
    f.resize(n, 0);
    f[0] = f[1] = f[n - 2] = f[n - 1] = kCorner;
    // A column of three pairs has corners at both ends, so its middle pair turns into corners too
    // and both sides are straight.
    for (size_t i = 0; i + 4 < n; i += 2) {
        if (f[i] == kCorner && f[i + 4] == kCorner)
            f[i + 2] = kCorner;
        if (f[i + 1] == kCorner && f[i + 5] == kCorner)
            f[i + 3] = kCorner;
    }
    std::vector<PointI> segment, segA, segB;
    for (size_t k = 0; k + 1 < n / 2; ++k) {
        PointI control[2][4];
        double tension[2], length[2];
        for (size_t s = 0; s < 2; ++s) {
            auto P = [&](size_t j) { return p[2 * j + s]; };
            auto corner = [&](size_t j) { return f[2 * j + s] == kCorner; };
            PointI* c = control[s];
            c[1] = P(k);
            c[2] = P(k + 1);
            if (corner(k) && corner(k + 1)) {
                tension[s] = 0;
                c[0] = c[1];
                c[3] = c[2];
            } else {
                tension[s] = kCurvedTension;
                // The corners forced at both ends make every neighbour used here exist.
                if (corner(k)) {
                    const PointI before[3] = {P(k + 2), P(k + 1), P(k)};
                    c[0] = Maths::CCardinalSpline::ExtrapolatePoint(before);
                } else {
                    c[0] = P(k - 1);
                }
                if (corner(k + 1)) {
                    const PointI after[3] = {P(k - 1), P(k), P(k + 1)};
                    c[3] = Maths::CCardinalSpline::ExtrapolatePoint(after);
                } else {
                    c[3] = P(k + 2);
                }
            }
            length[s] = s == 0 ? CollectCurvePixels(c, tension[s], out.sideAPixels, out.sideACounts)
                               : CollectCurvePixels(c, tension[s], out.sideBPixels, out.sideBCounts);
        }
        // The longer side sets the step. When both lengths are 0 the division gives infinity, and
        // the first step goes straight to parameter 1.
        CreateMiddlePixelLine(control[0], tension[0], control[1], tension[1], 1.0 / std::max(length[0], length[1]),
                              segment, segA, segB);
        RemoveStairs(segment, &segA, &segB);
        if (segment.empty())
            continue;
        out.centre.insert(out.centre.end(), segment.begin(), segment.end());
        out.sideA.insert(out.sideA.end(), segA.begin(), segA.end());
        out.sideB.insert(out.sideB.end(), segB.begin(), segB.end());
        out.centreCounts.push_back(int32_t(segment.size()));
    }
}

} // namespace QorSoftware
