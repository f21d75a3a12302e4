/*
 * Replaces a pixel line by a few control points. The public call cuts the line at flagged corners
 * and fits each section: evenly spread points are tried, their curve is drawn and the pixels'
 * distances from it are measured, and points are added or the stretch is split until both error
 * limits hold. Short stretches are accepted undrawn, and a work budget can end the refining early.
 * The chosen pixel indices are then sorted, evened out and appended to the result.
 */
#include "Maths/OptimizeControlPoint.h"

#include "Maths/CurveToPixels.h"
#include "Maths/FastPixelLookup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QorSoftware::Maths {

namespace {

// The fitting of one section may draw this many test-curve pixels per section pixel
// (plus the floor) before it stops refining: an ordinary section needs a few dozen
// per pixel; a section near the coordinate limits would otherwise draw billions.
constexpr int64_t kFitWorkPerPixel = 128;
constexpr int64_t kFitWorkFloor = int64_t(1) << 20;

// An inclusive range of section pixels; neighbouring stretches share an end.
struct Stretch {
    int lo;
    int hi;
};

// Picks the j-th of k evenly spaced indices, rounded down: 0 to 100 with k = 4 gives 0, 33, 66,
// 100. The factor is exactly 1 for the last, so both ends are hit; k must be at least 2.
int Spread(int j, int k, int lo, int hi)
{
    const double f = double(j) / double(k - 1);
    return int(f * hi + (1.0 - f) * lo);
}

} // namespace

void COptimizeControlPoint::PrepareSortedPixels()
{
    m_sortedPixels.assign(m_pixelLine, m_pixelLine + std::max(0, m_numberOfPoints));
    std::sort(m_sortedPixels.begin(), m_sortedPixels.end(), CommonTypes::LessYX());
    m_acceptedCurvePixels = std::make_unique<std::vector<PointI>>();
}

bool COptimizeControlPoint::FourPointsInOneLine(PointI p0, PointI p1, PointI p2, PointI p3) const
{
    // With the default limits this is min(3.0, 2.4) = 2.4, so between (0,0) and (100,0) an inner
    // point (30,2) passes.
    const double tolerance = std::min(m_maximumError, 2.0 * m_averageError);
    for (const PointI& q : {p1, p2}) {
        if (q == p0 || q == p3)
            continue;
        if (p0 == p3)
            return false;
        const double dx = double(p3.x) - p0.x, dy = double(p3.y) - p0.y;
        const double qx = double(q.x) - p0.x, qy = double(q.y) - p0.y;
        const double r = (qx * dx + qy * dy) / (dx * dx + dy * dy);
        if (r < 0.0 || r > 1.0)
            return false;
        if (std::hypot(r * dx - qx, r * dy - qy) >= tolerance)
            return false;
    }
    return true;
}

void COptimizeControlPoint::FitCurvedSection(const PointI* s, int m, std::vector<PointI>& points,
                                             std::vector<int>& types) const
{
    std::vector<Stretch> stretches{{0, m}};
    std::vector<int> chosen;
    std::vector<PointI> control;
    std::vector<int32_t> controlTypes;
    std::vector<PointI> test;
    std::vector<int> index;
    int64_t work = kFitWorkFloor + kFitWorkPerPixel * (int64_t(std::max(m, 0)) + 1);
    for (size_t si = 0; si < stretches.size(); ++si) {
        // Copied out, because the list grows while it is walked and push_back may move its
        // elements.
        const int lo = stretches[si].lo, hi = stretches[si].hi;
        const int span = hi - lo;
        if (work < 0) {
            // Out of work: the stretch keeps its ends.
            chosen.push_back(lo);
            chosen.push_back(hi);
            continue;
        }
        // Long stretches and the undivided section start with 4 points; shorter parts start with 3
        // after one split and with 2 after more.
        int k = span > 119 ? 4 : stretches.size() == 1 ? 4 : stretches.size() <= 4 ? 3 : 2;
        for (;;) {
            index.clear();
            control.clear();
            controlTypes.clear();
            for (int j = 0; j < k; ++j) {
                index.push_back(Spread(j, k, lo, hi));
                control.push_back(s[index.back()]);
                controlTypes.push_back(j == 0 || j == k - 1 ? 1 : 0);
            }
            // Under 30 steps the spread points are taken without drawing a curve, which also
            // brings the splitting to an end.
            bool accepted = span < 30;
            if (!accepted) {
                work -= CardinalCurvePixelCount(control.data(), k, false);
                if (work < 0) {
                    // Returns to the same stretch: the loop's increment undoes this step, even
                    // from 0, and the branch above then keeps only its ends.
                    --si;
                    break;
                }
                test.clear();
                QorCurveToPixels2(test, control.data(), controlTypes.data(), k, nullptr);
                CFastPixelLookup lookup;
                lookup.SetPoints(test.data(), int(test.size()));
                float sum = 0, largest = 0;
                int position = 0;
                bool failed = false;
                // Each query costs the rows it looks at: points far from the curve
                // (coordinates no design has) look at all of them.
                int64_t rows = 0;
                for (int o = 1; o <= span && rows <= work; ++o) {
                    const PointI p = s[lo + o];
                    const PointI q = test[size_t(lookup.GetNearestPoint(p, &rows))];
                    const float dx = float(int64_t(q.x) - p.x), dy = float(int64_t(q.y) - p.y);
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // With fewer than 7 points one pixel beyond the limit settles the failure; at
                    // 7 the scan goes on, as the split needs the place of the largest error.
                    if (k < 7 && d > m_maximumError) {
                        failed = true;
                        break;
                    }
                    sum += d;
                    if (d > largest) {
                        largest = d;
                        position = 1 + o;
                    }
                }
                work -= rows;
                if (work < 0) {
                    --si;
                    break;
                }
                const double mean = double(sum) / double(span + 1);
                accepted = !failed && mean <= m_averageError && largest <= m_maximumError;
                if (!accepted && k == 7) {
                    // Splits into three with the middle part around t: for lo = 0, span 600 and
                    // position 450, t is 0.75 and the cuts fall at 337 and 487. Below a span of
                    // 480 they lie at 3/8 and 5/8.
                    const double t = span < 480 ? 0.5 : std::clamp(double(position) / span, 0.25, 0.75);
                    const int s1 = int(0.75 * t * hi + (1.0 - 0.75 * t) * lo);
                    const double u = t + (1.0 - t) * 0.25;
                    const int s2 = int(u * hi + (1.0 - u) * lo);
                    stretches.push_back({lo, s1});
                    stretches.push_back({s1, s2});
                    stretches.push_back({s2, hi});
                    break;
                }
            }
            if (accepted) {
                chosen.insert(chosen.end(), index.begin(), index.end());
                break;
            }
            ++k;
        }
    }

    // Stretches are finished out of order and share ends, so the indices are sorted and repeats
    // dropped.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // No gap more than twice as long as its neighbour.
    for (size_t u = 1; u + 1 < chosen.size();) {
        const int a = chosen[u - 1], b = chosen[u], c = chosen[u + 1];
        // The triples before the changed one all held and stay as they were, so
        // the scan goes on from there rather than from the start.
        if (2 * (b - a) < c - b) {
            chosen.insert(chosen.begin() + ptrdiff_t(u) + 1, (b + c) / 2);
        } else if (2 * (c - b) < b - a) {
            chosen.insert(chosen.begin() + ptrdiff_t(u), (a + b) / 2);
            // Halving the gap before b can upset the triple before it, so the scan steps back one.
            u = std::max<size_t>(u - 1, 1);
        } else {
            ++u;
        }
    }
    // Four points almost in line are reduced to the two ends, giving a straight piece.
    if (chosen.size() == 4 && FourPointsInOneLine(s[chosen[0]], s[chosen[1]], s[chosen[2]], s[chosen[3]]))
        chosen = {chosen.front(), chosen.back()};
    for (size_t i = 0; i < chosen.size(); ++i) {
        const PointI p = s[chosen[i]];
        // A section begins at the corner that ended the one before, which is already written.
        if (!points.empty() && points.back() == p)
            continue;
        points.push_back(p);
        types.push_back(i == 0 || i + 1 == chosen.size() ? 1 : 0);
    }
}

int COptimizeControlPoint::GetOptimizedControlPoints(PointI* outPoints, int* outTypes)
{
    const int n = m_pixelLine ? m_numberOfPoints : 0;
    PrepareSortedPixels();
    if (n <= 0)
        return 0;
    std::vector<PointI> points{m_pixelLine[0]};
    std::vector<int> types{1};
    int f = 1;
    while (f < n) {
        // Pixel f - 1 is the last corner taken, and without a further flag the line's last pixel
        // ends the section. With n = 20 and flags at 5 and 9 the sections are 0 to 5, 5 to 9 and 9
        // to 19.
        int l = n - 1;
        for (int i = f; i < n - 1; ++i)
            if (m_cornerFlags && m_cornerFlags[i] == 1) {
                l = i;
                break;
            }
        if (l == f) {
            points.push_back(m_pixelLine[l]);
            types.push_back(1);
        } else {
            FitCurvedSection(m_pixelLine + (f - 1), l - (f - 1), points, types);
        }
        f = l + 1;
    }
    // Written only now: the outputs may be the input arrays.
    const int k = int(std::min<size_t>(points.size(), size_t(n)));
    std::copy(points.begin(), points.begin() + k, outPoints);
    std::copy(types.begin(), types.begin() + k, outTypes);
    return k;
}

} // namespace QorSoftware::Maths
